// Stand-in host: connects to the plant database, publishes its session parameters, loads
// the plug-in and calls its three entry points in order, as the plant application does.
#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <libpq-fe.h>

#include <dlfcn.h>

#include <cstdio>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using OpenListFn = void (*)(void*, bool);
using LibExitFn = void (*)();

int fail(const QString& text)
{
    std::fprintf(stderr, "desossa-host: %s\n", qPrintable(text));
    return 1;
}

// Runs a statement with bound text parameters; false (with the message printed) on error.
bool execParams(PGconn* conn, const char* sql, const QList<QByteArray>& params)
{
    std::vector<const char*> values;
    for (const QByteArray& p : params)
        values.push_back(p.constData());
    PGresult* res = PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    if (!ok)
        fail(QString::fromUtf8(PQresultErrorMessage(res)).trimmed());
    PQclear(res);
    return ok;
}

// Saves every visible top-level window of the module into one PNG, side by side, and names
// them on standard output.
bool saveScreenshot(const QString& file)
{
    QList<QImage> shots;
    QStringList titles;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->width() > 1) {
            shots << w->grab().toImage();
            titles << w->windowTitle();
        }
    }
    if (shots.isEmpty())
        return false;
    int width = 0, height = 0;
    for (const QImage& s : shots) {
        width += s.width();
        height = std::max(height, s.height());
    }
    QImage out(width, height, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    int x = 0;
    for (const QImage& s : shots) {
        p.drawImage(x, 0, s);
        x += s.width();
    }
    p.end();
    if (!out.save(file, "PNG"))
        return false;
    std::printf("desossa-host: saved %s: %s\n", qPrintable(file),
                qPrintable(titles.join(QStringLiteral(" | "))));
    std::fflush(stdout);
    return true;
}

// Selects data line `row` (0 the first) of the production-entry list and returns its enabled
// "Iniciar" button; null while the list does not show that line yet. The host knows the list
// only by its widgets, as an operator does: the window F_PesagemDesossa, its grid (a tree whose
// leaves are the data lines, under the group lines) and the button btnIniciar.
QAbstractButton* selectListLine(int row)
{
    for (QWidget* list : QApplication::topLevelWidgets()) {
        if (list->objectName() != QLatin1String("F_PesagemDesossa") || !list->isVisible())
            continue;
        auto* start = list->findChild<QAbstractButton*>(QStringLiteral("btnIniciar"));
        for (QTreeWidget* grid : list->findChildren<QTreeWidget*>()) {
            if (grid->window() != list || !grid->isVisible())
                continue;
            int line = 0;
            for (QTreeWidgetItemIterator it(grid, QTreeWidgetItemIterator::NoChildren); *it; ++it) {
                if (line++ != row)
                    continue;
                grid->setCurrentItem(*it);
                return start && start->isEnabled() ? start : nullptr;
            }
        }
    }
    return nullptr;
}

// The weighing station's window once it shows; null before.
QWidget* visibleStation()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_PesagemDesossaDetalhe") && w->isVisible())
            return w;
    return nullptr;
}

// Presses and releases `keys[next]` and the following ones, one every 300 ms, in the station: at
// its focused control, as a keyboard would, or at the window when no control of it has the focus.
void pressKeys(QWidget* station, const QList<QKeyCombination>& keys, int next = 0)
{
    if (next >= keys.size())
        return;
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != station)
        target = station;
    // A key of a printable character also types it, as an operator's keyboard does.
    const Qt::Key key = keys[next].key();
    const QString text = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde ? QString(QChar(key)) : QString();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, keys[next].keyboardModifiers(), text);
        QCoreApplication::sendEvent(target, &event);
    }
    QTimer::singleShot(300, station, [station, keys, next] { pressKeys(station, keys, next + 1); });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("desossa-host"));

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Stand-in plant application: loads the deboning production-entry module and opens its "
                       "production-entry list.\nThe database connection is taken from the options below and the "
                       "standard PostgreSQL environment (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD or "
                       "~/.pgpass); passwords are never given on the command line."));
    cli.addHelpOption();
    const QCommandLineOption hostOpt(QStringLiteral("host"), QStringLiteral("Database server host or socket folder."),
                                     QStringLiteral("host"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Database server port."),
                                     QStringLiteral("port"));
    const QCommandLineOption dbOpt(QStringLiteral("dbname"), QStringLiteral("Database name."), QStringLiteral("name"));
    const QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("Database user."), QStringLiteral("user"));
    const QCommandLineOption langOpt(QStringLiteral("language"),
                                     QStringLiteral("Language: 1 Portuguese (default), 2 Spanish, 3 English."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("Company code (default 1)."),
                                        QStringLiteral("code"), QStringLiteral("1"));
    const QCommandLineOption pluginOpt(
        QStringLiteral("plugin"), QStringLiteral("Path of the module (default: libdesossa.so beside this program)."),
        QStringLiteral("path"));
    const QCommandLineOption nonModalOpt(QStringLiteral("non-modal"),
                                         QStringLiteral("Open the list without waiting (the list is modal by default)."));
    const QCommandLineOption shotOpt(QStringLiteral("screenshot"),
                                     QStringLiteral("Save a PNG of the module's windows to FILE, then close them "
                                                    "(after --exit-after-ms)."),
                                     QStringLiteral("file"));
    const QCommandLineOption exitOpt(QStringLiteral("exit-after-ms"),
                                     QStringLiteral("Close the module's windows and exit after N milliseconds "
                                                    "(counted from the press of --start-station when given)."),
                                     QStringLiteral("n"));
    const QCommandLineOption startOpt(QStringLiteral("start-station"),
                                      QStringLiteral("Press \"Iniciar\" on line ROW of the list (0 the first) once "
                                                     "it shows, opening the weighing station."),
                                      QStringLiteral("row"));
    const QCommandLineOption keyOpt(QStringLiteral("press-key"),
                                    QStringLiteral("Press KEY (F1, F5, Return, Tab, 7, ...) in the weighing station "
                                                   "once it shows (with --start-station); given several times, the "
                                                   "keys are pressed in order."),
                                    QStringLiteral("key"));
    cli.addOptions({hostOpt, portOpt, dbOpt, userOpt, langOpt, companyOpt, pluginOpt, nonModalOpt, shotOpt, exitOpt,
                    startOpt, keyOpt});
    cli.process(app);
    bool rowOk = true;
    const int startRow = cli.isSet(startOpt) ? cli.value(startOpt).toInt(&rowOk) : -1;
    if (!rowOk || (cli.isSet(startOpt) && startRow < 0))
        return fail(QStringLiteral("--start-station needs a list line number (0 the first)"));
    QList<QKeyCombination> pressedKeys;
    for (const QString& name : cli.values(keyOpt)) {
        const QKeySequence key = QKeySequence::fromString(name, QKeySequence::PortableText);
        if (key.count() != 1 || key[0].key() == Qt::Key_unknown)
            return fail(QStringLiteral("--press-key needs a key name such as F1, not \"%1\"").arg(name));
        pressedKeys << key[0];
    }
    if (!pressedKeys.isEmpty() && startRow < 0)
        return fail(QStringLiteral("--press-key needs --start-station"));

    // Keyword/value pairs; empty ones are left to libpq's environment defaults.
    const QByteArray host = cli.value(hostOpt).toUtf8(), port = cli.value(portOpt).toUtf8(),
                     dbname = cli.value(dbOpt).toUtf8(), user = cli.value(userOpt).toUtf8();
    std::vector<const char*> keys, values;
    auto add = [&](const char* k, const QByteArray& v) {
        if (!v.isEmpty()) {
            keys.push_back(k);
            values.push_back(v.constData());
        }
    };
    add("host", host);
    add("port", port);
    add("dbname", dbname);
    add("user", user);
    keys.push_back("application_name");
    values.push_back("desossa-host");
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        return fail(QStringLiteral("cannot connect to the database: ") + msg);
    }

    // The host's session: its company and the parameter rows the module takes over.
    const QByteArray company = cli.value(companyOpt).toUtf8();
    if (!execParams(conn, "select korvo_pkg_korvo.set_empresa($1::numeric)", {company}) ||
        !execParams(conn,
                    "insert into korvo.korvo_session (name, c_value, n_value) values "
                    "('*BDE*LANGUAGE', $1, 1), ('*BDE*DEFAULT COMPANY', $2, 2)",
                    {cli.value(langOpt).toUtf8(), company})) {
        PQfinish(conn);
        return 1;
    }

    const QString plugin = cli.isSet(pluginOpt) ? cli.value(pluginOpt)
                                                : QDir(QCoreApplication::applicationDirPath())
                                                      .filePath(QStringLiteral("libdesossa.so"));
    void* lib = dlopen(QFile::encodeName(plugin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        PQfinish(conn);
        return fail(QStringLiteral("cannot load %1: %2").arg(plugin, QString::fromLocal8Bit(dlerror())));
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto openList = reinterpret_cast<OpenListFn>(dlsym(lib, "Ex_F_PesagemDesossa"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    if (!dbSync || !openList || !libExit) {
        dlclose(lib);
        PQfinish(conn);
        return fail(QStringLiteral("%1 does not export DBSync, Ex_F_PesagemDesossa and LibExit").arg(plugin));
    }

    int rc = 0;
    const bool exitLater = cli.isSet(exitOpt) || cli.isSet(shotOpt);
    const int exitMs = cli.isSet(exitOpt) ? cli.value(exitOpt).toInt() : 1500;
    const QString shot = cli.value(shotOpt);
    auto armExit = [&rc, &app, exitMs, shot] {
        QTimer::singleShot(exitMs, &app, [&rc, &app, shot] {
            if (!shot.isEmpty() && !saveScreenshot(shot)) {
                fail(QStringLiteral("no window to save in %1").arg(shot));
                rc = 1;
            }
            // Closing the windows ends a modal list; keep closing, since a window may still be
            // opening (an error box inside the list's own start-up).
            auto* closer = new QTimer(&app);
            QObject::connect(closer, &QTimer::timeout, &app, [] { QApplication::closeAllWindows(); });
            closer->start(100);
            QApplication::closeAllWindows();
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        });
    };
    if (exitLater && startRow < 0)
        armExit();

    if (startRow >= 0) {
        // The list loads its lines when it shows; look for the line until it is there.
        auto* poll = new QTimer(&app);
        auto* giveUp = new QTimer(&app);
        giveUp->setSingleShot(true);
        // The keys go to the station once it shows and its opening has settled.
        auto* waitStation = new QTimer(&app);
        QObject::connect(waitStation, &QTimer::timeout, &app, [=] {
            if (QWidget* station = visibleStation()) {
                waitStation->stop();
                QTimer::singleShot(300, station, [station, pressedKeys] { pressKeys(station, pressedKeys); });
            }
        });
        // The exit delay counts from the press, so that a picture shows the station.
        QObject::connect(poll, &QTimer::timeout, &app, [=] {
            QAbstractButton* start = selectListLine(startRow);
            if (!start)
                return;
            poll->stop();
            giveUp->stop();
            if (exitLater)
                armExit();
            if (!pressedKeys.isEmpty())
                waitStation->start(100);
            start->click(); // the station opens modally inside
        });
        QObject::connect(giveUp, &QTimer::timeout, &app, [=, &rc] {
            poll->stop();
            fail(QStringLiteral("the list shows no line %1 to start").arg(startRow));
            rc = 1;
            if (exitLater)
                armExit();
        });
        poll->start(100);
        giveUp->start(5000);
    }

    dbSync(nullptr, conn, nullptr);
    const bool modal = !cli.isSet(nonModalOpt);
    openList(nullptr, modal);
    if (!modal)
        app.exec();
    libExit();
    dlclose(lib);
    PQfinish(conn);
    return rc;
}
