/*
 * Holds the login parameters of the database, prepares the sessions opened with them and switches
 * the interface language. The constructor fills params_ from the settings, setParams can replace
 * the list, and connectOwn reads it through param at login. attach and closeDatabase work on the
 * shared registry entry instead, and connectOwn leaves that entry alone and hands its connection
 * to the caller.
 */
#include "frame/U_Datamodule_Library.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "frame/Settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace desossa {

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    // Own-login parameters come from the deployment settings, never from the code.
    params_ = {
        QStringLiteral("SERVER NAME=") + setting(QStringLiteral("db/server")).toString(),
        QStringLiteral("PORT=") + setting(QStringLiteral("db/port")).toString(),
        QStringLiteral("DATABASE NAME=") + setting(QStringLiteral("db/database")).toString(),
        QStringLiteral("USER NAME=") + setting(QStringLiteral("db/user")).toString(),
        QStringLiteral("PASSWORD=") + setting(QStringLiteral("db/password")).toString(),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

TDataModule_Library::~TDataModule_Library()
{
    closeDatabase();
}

void TDataModule_Library::attach(std::shared_ptr<db::Connection> adopted)
{
    // The pointer is handed on to the registry; the module itself remembers just the attached_
    // flag.
    db::registry::set(QString::fromLatin1(db::registry::kDataBase), std::move(adopted));
    attached_ = true;
}

void TDataModule_Library::closeDatabase()
{
    db::registry::remove(QString::fromLatin1(db::registry::kDataBase));
    attached_ = false;
}

// Returns the value of the first line whose name matches, ignoring case, or a null string if there
// is none. The '=' belongs to the prefix, so a longer name that starts alike does not match. The
// rest of the line is returned untouched: "PASSWORD=a=b" gives "a=b".
QString TDataModule_Library::param(const QString& name) const
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : params_) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return QString();
}

// Opens a connection and prepares its session before the caller sees it. The callback stored in
// the connection refers to this module, so the module must still exist whenever the callback runs.
// It works on the connection passed to it instead of capturing conn, which would make the
// connection own itself.
std::shared_ptr<db::Connection> TDataModule_Library::connectOwn()
{
    db::ConnectParams p;
    p.host = param(QStringLiteral("SERVER NAME"));
    p.port = param(QStringLiteral("PORT"));
    p.database = param(QStringLiteral("DATABASE NAME"));
    p.user = param(QStringLiteral("USER NAME"));
    p.password = param(QStringLiteral("PASSWORD"));
    auto conn = db::Connection::open(p);
    Database1AfterConnect(conn);
    // A session that replaces a lost one is set up the same way.
    conn->setSessionSetup([this](db::Connection& c) { Database1AfterConnect(c.shared_from_this()); });
    return conn;
}

void TDataModule_Library::Database1AfterConnect(const std::shared_ptr<db::Connection>& conn)
{
    // The server checks the role membership of the user that logged in.
    conn->execute(QStringLiteral("SET ROLE korvo_user"));
    // Comes after SET ROLE, so this call and the next run with the rights of that role.
    conn->execute(QStringLiteral("select korvo.set_nls_parameters()"));
    bool ok = false;
    double empresa = param(QStringLiteral("DEFAULT COMPANY")).toDouble(&ok);
    // A missing or non-numeric DEFAULT COMPANY selects company 1.
    if (!ok)
        empresa = 1;
    // The query names conn explicitly because this connection need not be the one in the registry.
    db::Query q(conn, QStringLiteral("select korvo_pkg_korvo.set_empresa(:empresa)"));
    q.bind(QStringLiteral("empresa"), empresa);
    q.exec();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    db::Query q(QStringLiteral("select korvo_pkg_korvo.set_empresa(:empresa)"));
    q.bind(QStringLiteral("empresa"), codigoEmpresa);
    q.exec();
}

namespace {
// A translator that is installed only when its file loads; destroying it uninstalls it.
std::unique_ptr<QTranslator> installTranslator(const QString& file, const QString& folder = QString())
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, folder))
        return nullptr;
    // Qt does not take ownership of an installed translator, so the caller must keep the returned
    // pointer for as long as the texts are needed.
    QCoreApplication::installTranslator(translator.get());
    return translator;
}
} // namespace

void TDataModule_Library::setActiveLanguage(int language)
{
    // A value outside 1 to 3, such as 0 or 4, falls back to Portuguese, which also keeps the array
    // index below in range.
    if (language < 1 || language > 3)
        language = 1;
    // The old translators go first. Portuguese installs no translator for the program's own texts,
    // so a Spanish one left in place would go on translating them.
    translator_.reset();
    qtTranslator_.reset();
    language_ = language;
    // Qt's own texts (standard buttons of message boxes, print and input dialogs) follow the language too.
    const char* const qtLocales[] = {"pt_BR", "es", "en"};
    // Languages count from 1 and the array from 0: language 2 picks "es" and loads qtbase_es.
    qtTranslator_ = installTranslator(QStringLiteral("qtbase_") + QLatin1String(qtLocales[language - 1]),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (language == 1)
        return; // Portuguese is the source language
    // Only 2 and 3 get here. If the file does not load, translator_ stays null and the source
    // texts are shown, though language_ keeps the chosen number.
    translator_ = installTranslator(language == 2 ? QStringLiteral(":/i18n/desossa_es.qm")
                                                  : QStringLiteral(":/i18n/desossa_en.qm"));
}

} // namespace desossa
