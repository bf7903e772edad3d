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
#include <functional>
#include <memory>
#include <utility>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using OpenListFn = void (*)(void*, bool);
using LibExitFn = void (*)();

int fail(const QString& text) {
    std::fprintf(stderr, "desossa-host: %s\n", qPrintable(text));
    return 1;
}

// Runs a statement with bound text parameters; false (with the message printed) on error.
bool execParams(PGconn* conn, const char* sql, const QList<QByteArray>& params) {
    std::vector<const char*> values;
    for (const QByteArray& p : params)
        values.push_back(p.constData());
    PGresult* res =
        PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    if (!ok)
        fail(QString::fromUtf8(PQresultErrorMessage(res)).trimmed());
    PQclear(res);
    return ok;
}

// Saves every visible top-level window of the module into one PNG, side by side, and names
// them on standard output.
bool saveScreenshot(const QString& file) {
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
QAbstractButton* selectListLine(int row) {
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
QWidget* visibleStation() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_PesagemDesossaDetalhe") && w->isVisible())
            return w;
    return nullptr;
}

// One step of a played session: a key pressed and released, text typed, or a pause.
struct Step {
    QKeyCombination key;
    QString text; // typed character by character
    int waitMs = 0;
};

// A step as written: a key name (F1, Alt+P, Return), "type:TEXT" or "wait:MS"; false when it is
// none of them.
bool parseStep(const QString& word, Step& step) {
    if (word.startsWith(QLatin1String("wait:"))) {
        bool ok = false;
        step.waitMs = word.mid(5).toInt(&ok);
        return ok && step.waitMs >= 0;
    }
    if (word.startsWith(QLatin1String("type:"))) {
        step.text = word.mid(5);
        return !step.text.isEmpty();
    }
    const QKeySequence key = QKeySequence::fromString(word, QKeySequence::PortableText);
    if (key.count() != 1 || key[0].key() == Qt::Key_unknown)
        return false;
    step.key = key[0];
    return true;
}

// The enabled button of `window` whose mnemonic (the letter after & in its text) is `key`, as
// Alt+letter finds it through the window system's shortcuts; null when none.
QAbstractButton* mnemonicButton(QWidget* window, QKeyCombination key) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == QKeySequence(key))
            return b;
    }
    return nullptr;
}

// Presses and releases a key where a keyboard would send it, typing `text`: at the focused
// control of the window on top (a message box over the station takes the keys meant for it).
// An Alt+letter of a button's mnemonic clicks that button, as the window system would.
void pressKey(QWidget* station, QKeyCombination combination, const QString& text) {
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = station;
    if (combination.keyboardModifiers() == Qt::AltModifier) {
        if (QAbstractButton* b = mnemonicButton(top, combination)) {
            b->click();
            return;
        }
    }
    QWidget* target = top->focusWidget() ? top->focusWidget() : top;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, combination.key(), combination.keyboardModifiers(), text);
        QCoreApplication::sendEvent(target, &event);
    }
}

// A key of a printable character without Ctrl, Alt or Meta also types it, as a keyboard does.
QString typedText(QKeyCombination combination) {
    const Qt::Key key = combination.key();
    const bool plain =
        !(combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return plain && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde ? QString(QChar(key)) : QString();
}

// Plays steps[next] and the following ones, 300 ms apart (a pause step waits its time instead);
// `done` runs after the last. The next step is timed before a key goes out, since a key may open
// a modal window that returns only when a later step closes it.
void playSteps(QWidget* station, const QList<Step>& steps, const std::function<void()>& done, int next = 0) {
    if (next >= steps.size()) {
        done();
        return;
    }
    const Step step = steps[next];
    QTimer::singleShot(step.waitMs ? step.waitMs : 300, station,
                       [station, steps, done, next] { playSteps(station, steps, done, next + 1); });
    if (!step.text.isEmpty()) {
        for (QChar c : step.text)
            pressKey(station, QKeyCombination(Qt::Key(c.toUpper().unicode())), QString(c));
    } else if (!step.waitMs) {
        pressKey(station, step.key, typedText(step.key));
    }
}

// The steps of a session file: one a line; blank lines and lines starting with # are skipped.
bool readSteps(const QString& file, QStringList& words) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty() && !word.startsWith(QLatin1Char('#')))
            words << word;
    }
    return true;
}

// What the command line asks for.
struct Options {
    QByteArray host, port, dbname, user, language, company;
    QString plugin, screenshot;
    bool modal = true;
    bool exitLater = false;
    int exitMs = 1500;
    int startRow = -1;
    QList<Step> steps;
};

// Reads the command line without a display, so that --help and a wrong option need none; prints
// help or the error and returns the exit code, or -1 to go on.
int parseOptions(int argc, char** argv, Options& o) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("desossa-host"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Stand-in plant application: loads the deboning production-entry module and opens its "
        "production-entry list.\nThe database connection is taken from the options below and the "
        "standard PostgreSQL environment (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD or "
        "~/.pgpass); passwords are never given on the command line.\nA session played in the "
        "weighing station (--press-key, --steps) is a list of steps: a key name (F1, F5, Alt+P, "
        "Return, Tab, 7, ...), type:TEXT (types TEXT) or wait:MS (waits MS milliseconds); keys "
        "go 300 ms apart, to the focused control of the window on top, as from a keyboard."));
    cli.addHelpOption();
    const QCommandLineOption hostOpt(QStringLiteral("host"),
                                     QStringLiteral("Database server host or socket folder."),
                                     QStringLiteral("host"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Database server port."),
                                     QStringLiteral("port"));
    const QCommandLineOption dbOpt(QStringLiteral("dbname"), QStringLiteral("Database name."),
                                   QStringLiteral("name"));
    const QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("Database user."),
                                     QStringLiteral("user"));
    const QCommandLineOption langOpt(
        QStringLiteral("language"), QStringLiteral("Language: 1 Portuguese (default), 2 Spanish, 3 English."),
        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption companyOpt(QStringLiteral("company"),
                                        QStringLiteral("Company code (default 1)."), QStringLiteral("code"),
                                        QStringLiteral("1"));
    const QCommandLineOption pluginOpt(
        QStringLiteral("plugin"),
        QStringLiteral("Path of the module (default: libdesossa.so beside this "
                       "program, or in ../lib/desossa from its folder)."),
        QStringLiteral("path"));
    const QCommandLineOption nonModalOpt(
        QStringLiteral("non-modal"),
        QStringLiteral("Open the list without waiting (the list is modal by default)."));
    const QCommandLineOption shotOpt(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG of the module's windows to FILE, then close them "
                       "(after --exit-after-ms)."),
        QStringLiteral("file"));
    const QCommandLineOption exitOpt(
        QStringLiteral("exit-after-ms"),
        QStringLiteral("Close the module's windows and exit after N milliseconds "
                       "(counted from the press of --start-station when given, or "
                       "from the last step of a session)."),
        QStringLiteral("n"));
    const QCommandLineOption startOpt(
        QStringLiteral("start-station"),
        QStringLiteral("Press \"Iniciar\" on line ROW of the list (0 the first) once "
                       "it shows, opening the weighing station."),
        QStringLiteral("row"));
    const QCommandLineOption keyOpt(
        QStringLiteral("press-key"),
        QStringLiteral("A step played in the weighing station once it shows (with "
                       "--start-station): a key, type:TEXT or wait:MS; given several "
                       "times, the steps are played in order."),
        QStringLiteral("step"));
    const QCommandLineOption stepsOpt(
        QStringLiteral("steps"),
        QStringLiteral("Steps read from FILE, one a line (# starts a comment line), "
                       "played before those of --press-key."),
        QStringLiteral("file"));
    cli.addOptions({hostOpt, portOpt, dbOpt, userOpt, langOpt, companyOpt, pluginOpt, nonModalOpt, shotOpt,
                    exitOpt, startOpt, keyOpt, stepsOpt});
    cli.process(app);

    bool rowOk = true;
    o.startRow = cli.isSet(startOpt) ? cli.value(startOpt).toInt(&rowOk) : -1;
    if (!rowOk || (cli.isSet(startOpt) && o.startRow < 0))
        return fail(QStringLiteral("--start-station needs a list line number (0 the first)"));
    QStringList words;
    if (cli.isSet(stepsOpt) && !readSteps(cli.value(stepsOpt), words))
        return fail(QStringLiteral("cannot read the steps in %1").arg(cli.value(stepsOpt)));
    words << cli.values(keyOpt);
    for (const QString& word : words) {
        Step step;
        if (!parseStep(word, step))
            return fail(
                QStringLiteral("--press-key needs a key name such as F1, type:TEXT or wait:MS, not \"%1\"")
                    .arg(word));
        o.steps << step;
    }
    if (!o.steps.isEmpty() && o.startRow < 0)
        return fail(QStringLiteral("--press-key and --steps need --start-station"));

    o.host = cli.value(hostOpt).toUtf8();
    o.port = cli.value(portOpt).toUtf8();
    o.dbname = cli.value(dbOpt).toUtf8();
    o.user = cli.value(userOpt).toUtf8();
    o.language = cli.value(langOpt).toUtf8();
    o.company = cli.value(companyOpt).toUtf8();
    o.plugin = cli.value(pluginOpt);
    if (o.plugin.isEmpty()) {
        const QDir dir(QCoreApplication::applicationDirPath());
        o.plugin = dir.filePath(QStringLiteral("libdesossa.so"));
        if (!QFileInfo::exists(o.plugin))
            o.plugin = QDir::cleanPath(dir.filePath(QStringLiteral("../lib/desossa/libdesossa.so")));
    }
    o.modal = !cli.isSet(nonModalOpt);
    o.screenshot = cli.value(shotOpt);
    o.exitLater = cli.isSet(exitOpt) || cli.isSet(shotOpt);
    if (cli.isSet(exitOpt))
        o.exitMs = cli.value(exitOpt).toInt();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int rc = parseOptions(argc, argv, o); rc >= 0)
        return rc;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("desossa-host"));

    // Keyword/value pairs; empty ones are left to libpq's environment defaults.
    std::vector<const char*> keys, values;
    auto add = [&](const char* k, const QByteArray& v) {
        if (!v.isEmpty()) {
            keys.push_back(k);
            values.push_back(v.constData());
        }
    };
    add("host", o.host);
    add("port", o.port);
    add("dbname", o.dbname);
    add("user", o.user);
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
    if (!execParams(conn, "select korvo_pkg_korvo.set_empresa($1::numeric)", {o.company}) ||
        !execParams(conn,
                    "insert into korvo.korvo_session (name, c_value, n_value) values "
                    "('*BDE*LANGUAGE', $1, 1), ('*BDE*DEFAULT COMPANY', $2, 2)",
                    {o.language, o.company})) {
        PQfinish(conn);
        return 1;
    }

    void* lib = dlopen(QFile::encodeName(o.plugin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        PQfinish(conn);
        return fail(QStringLiteral("cannot load %1: %2").arg(o.plugin, QString::fromLocal8Bit(dlerror())));
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto openList = reinterpret_cast<OpenListFn>(dlsym(lib, "Ex_F_PesagemDesossa"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    if (!dbSync || !openList || !libExit) {
        dlclose(lib);
        PQfinish(conn);
        return fail(
            QStringLiteral("%1 does not export DBSync, Ex_F_PesagemDesossa and LibExit").arg(o.plugin));
    }

    int rc = 0;
    const QString shot = o.screenshot;
    auto armExit = [&rc, &app, exitMs = o.exitMs, shot] {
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
    if (o.exitLater && o.startRow < 0)
        armExit();

    if (o.startRow >= 0) {
        const int startRow = o.startRow;
        const bool exitLater = o.exitLater;
        const QList<Step> steps = o.steps;
        // The list loads its lines when it shows; look for the line until it is there.
        auto* poll = new QTimer(&app);
        auto* giveUp = new QTimer(&app);
        giveUp->setSingleShot(true);
        // The session is played in the station once it shows and its opening has settled; the exit
        // delay then counts from its last step (or from the station's closing, if it comes first).
        auto* waitStation = new QTimer(&app);
        QObject::connect(waitStation, &QTimer::timeout, &app, [=] {
            QWidget* station = visibleStation();
            if (!station)
                return;
            waitStation->stop();
            auto ended = std::make_shared<bool>(false);
            const std::function<void()> done = [ended, exitLater, armExit] {
                if (!std::exchange(*ended, true) && exitLater)
                    armExit();
            };
            QObject::connect(station, &QObject::destroyed, waitStation, done);
            QTimer::singleShot(300, station, [station, steps, done] { playSteps(station, steps, done); });
        });
        // Without a session the exit delay counts from the press, so that a picture shows the station.
        QObject::connect(poll, &QTimer::timeout, &app, [=] {
            QAbstractButton* start = selectListLine(startRow);
            if (!start)
                return;
            poll->stop();
            giveUp->stop();
            if (steps.isEmpty() && exitLater)
                armExit();
            if (!steps.isEmpty())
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
    openList(nullptr, o.modal);
    if (!o.modal)
        app.exec();
    libExit();
    dlclose(lib);
    PQfinish(conn);
    return rc;
}
