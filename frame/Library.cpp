/*
 * Keeps the module's one Library object and carries out the work of its entry points. The first
 * call of instance() builds the owner widget, the registered global windows, the error window and
 * the data module, in that order. DBSync then puts the given connection behind the data module,
 * reads the session parameters through it and rebuilds the global windows if the language changed.
 * Ex_F_PesagemDesossa opens the list window from the supplied factory, and destroy() takes
 * everything down, after which instance() would start afresh.
 */
#include "frame/Library.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_Erro.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>

namespace desossa {

namespace {

Library* g_library = nullptr;

// A function-local static exists from its first use, so registering works even during the static
// initialisation of another source file.
std::vector<std::pair<QString, Library::GlobalFactory>>& registeredGlobals()
{
    static std::vector<std::pair<QString, Library::GlobalFactory>> r;
    return r;
}

Library::WindowFactory& listFactory()
{
    static Library::WindowFactory f;
    return f;
}

// Three hours: the largest difference between server and local clock that still opens the list.
constexpr qint64 kMaxClockDifferenceMs = 3LL * 60 * 60 * 1000;

} // namespace

// Takes effect at the next createGlobals; a Library that already exists does not gain the window
// until its globals are rebuilt.
void Library::registerGlobal(const QString& name, GlobalFactory factory)
{
    registeredGlobals().emplace_back(name, std::move(factory));
}

void Library::setListWindowFactory(WindowFactory factory)
{
    listFactory() = std::move(factory);
}

Library& Library::instance()
{
    if (!g_library)
        g_library = new Library();
    return *g_library;
}

bool Library::exists()
{
    return g_library != nullptr;
}

void Library::destroy()
{
    delete g_library;
    g_library = nullptr;
}

Library::Library()
{
    owner_ = std::make_unique<QWidget>();
    owner_->setObjectName(QStringLiteral("LibraryApplication"));
    createGlobals();
    dataModule_ = std::make_unique<TDataModule_Library>();
    // A query before DBSync makes "Data_Base" log in with the module's own parameters.
    db::registry::setOpener([this](const QString& name) -> std::shared_ptr<db::Connection> {
        // Only "Data_Base" can be opened on demand, in any letter case; other names get no
        // connection.
        if (name.compare(QLatin1String(db::registry::kDataBase), Qt::CaseInsensitive) != 0)
            return nullptr;
        return dataModule_->connectOwn();
    });
}

Library::~Library()
{
    // The error handler and the opener both capture this, so they are removed before the members
    // they use are destroyed.
    setErrorHandler(nullptr);
    db::registry::setOpener(nullptr);
    destroyGlobals();
    dataModule_.reset();
    // Non-modal list windows still open go with the application object.
    owner_.reset();
}

void Library::createGlobals()
{
    for (const auto& [name, factory] : registeredGlobals())
        globals_.emplace_back(name, QPointer<QObject>(factory(owner_.get())));
    fErro_ = new TF_Erro(owner_.get());
}

void Library::destroyGlobals()
{
    for (auto& [name, ref] : globals_) {
        // The reference is cleared before the delete, so global() returns null for a window that
        // is being destroyed. A window already deleted elsewhere reads as null here, and deleting
        // null does nothing.
        QObject* obj = ref.data();
        ref.clear();
        delete obj;
    }
    globals_.clear();
    TF_Erro* erro = fErro_;
    fErro_ = nullptr;
    delete erro;
}

QObject* Library::global(const QString& name) const
{
    for (const auto& [n, ref] : globals_) {
        if (n == name)
            return ref.data();
    }
    return nullptr;
}

void Library::DBSync(PGconn* handle)
{
    // Installed first, so that an error in the steps below already reaches the error window.
    setErrorHandler([this](QObject* sender, const QString& text) {
        if (fErro_)
            fErro_->Translate(sender, text);
    });
    dataModule_->closeDatabase();
    auto adopted = db::Connection::adopt(handle);
    // Must precede CodigoEmpresa and the queries below, which run on the shared connection.
    dataModule_->attach(adopted);
    // A session that replaces the host's lost one works for the host's company.
    const int empresa = CodigoEmpresa();
    adopted->setSessionSetup([empresa](db::Connection& c) {
        db::Query q(c.shared_from_this(), QStringLiteral("select korvo_pkg_korvo.set_empresa(:empresa)"));
        q.bind(QStringLiteral("empresa"), empresa);
        q.exec();
    });

    // Each row becomes a "name=value" line with the marker removed: "*BDE*LANGUAGE" with c_value
    // "2" gives "LANGUAGE=2".
    db::Query q(QStringLiteral("select * from korvo.korvo_session where name like '*BDE*%' order by n_value"));
    q.open();
    QStringList lines;
    for (; !q.eof(); q.next()) {
        QString name = q.field(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"));
        lines << name + QLatin1Char('=') + q.field(QStringLiteral("c_value")).asString();
    }
    db::execSql(QStringLiteral("delete from korvo.korvo_session where name like '*BDE*%'"));

    dataModule_->setParams(lines);
    bool ok = false;
    const int language = dataModule_->param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    const int previous = dataModule_->activeLanguage();
    // A missing or non-numeric LANGUAGE selects language 1.
    dataModule_->setActiveLanguage(ok ? language : 1);
    // The global windows were built at load with the texts of the previous language.
    if (dataModule_->activeLanguage() != previous) {
        // Pointers taken earlier from F_Erro() or global() are invalid after this and must be
        // fetched again.
        destroyGlobals();
        createGlobals();
    }
}

void Library::Ex_F_PesagemDesossa(bool modal)
{
    if (!listFactory())
        throw db::DbError(QStringLiteral("The production-entry list is not available."));
    // The non-modal path returns before the clock check. The owner widget keeps the window, and
    // lists_ merely tracks it.
    if (!modal) {
        QDialog* list = listFactory()(owner_.get());
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        lists_.emplace_back(list);
        list->show();
        return;
    }
    std::unique_ptr<QDialog> list(listFactory()(owner_.get()));
    const QDateTime server = DataServidor();
    const QDateTime local = localClock_ ? localClock_() : QDateTime::currentDateTime();
    // Positive when the server is ahead. Both directions are tested, and a difference of exactly
    // three hours still passes.
    const qint64 serverAheadMs = local.msecsTo(server);
    if (serverAheadMs > kMaxClockDifferenceMs || serverAheadMs < -kMaxClockDifferenceMs) {
        messageBox(MessageIcon::Warning, QString(),
                   QCoreApplication::translate("desossa::Library",
                                               "Data/hora do servidor é muito diferente do computador local."),
                   QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    seam().execWindow(*list);
}

// Entries whose window was destroyed have turned null and are skipped; they are not removed from
// lists_.
std::vector<QDialog*> Library::openLists() const
{
    std::vector<QDialog*> out;
    for (const auto& l : lists_) {
        if (l)
            out.push_back(l.data());
    }
    return out;
}

} // namespace desossa
