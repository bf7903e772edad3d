// desossa-db: installs the module's server objects into a plant database, upgrades them to this
// release and tells the version a database holds.
#include "db/Connection.h"
#include "db/DbError.h"
#include "dbtool/SchemaChanges.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// The schema of an installed program lives in ../share/desossa/schema beside its bin folder;
// one run from the build tree takes the source tree's.
QString defaultSchemaFolder() {
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/desossa/schema"));
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    return QStringLiteral(DESOSSA_SOURCE_SCHEMA_DIR);
}

QString listOrNone(const QStringList& items) {
    return items.isEmpty() ? QStringLiteral("none") : items.join(QStringLiteral(", "));
}

void printStatus(const dbtool::Status& s) {
    if (!s.installed) {
        say(QStringLiteral("not installed"));
        return;
    }
    say(QStringLiteral("version: %1 (%2 changes applied)").arg(s.version).arg(s.applied.size()));
    say(QStringLiteral("pending: %1").arg(listOrNone(s.pending)));
    if (!s.unknown.isEmpty())
        say(QStringLiteral("newer than this program: %1").arg(s.unknown.join(QStringLiteral(", "))));
    if (!s.modified.isEmpty())
        say(QStringLiteral("changed since applied: %1").arg(s.modified.join(QStringLiteral(", "))));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("desossa-db"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Installs and upgrades the deboning module's server objects (schemas, tables, functions, rights and "
        "roles) in a PostgreSQL database.\n"
        "  install   into a database that does not hold the module yet (plant tables may be there)\n"
        "  upgrade   applies, each in its own transaction, the changes of this release the database lacks\n"
        "  status    prints the database's version and the changes still to apply\n"
        "Run it as a login that may create schemas and roles (a superuser). The connection is taken from the "
        "options below and the standard PostgreSQL environment (PGHOST, PGPORT, PGDATABASE, PGUSER, "
        "PGPASSWORD or ~/.pgpass); passwords are never given on the command line."));
    cli.addHelpOption();
    cli.addPositionalArgument(QStringLiteral("command"), QStringLiteral("install, upgrade or status"));
    const QCommandLineOption hostOpt(QStringLiteral("host"),
                                     QStringLiteral("Database server host or socket folder."),
                                     QStringLiteral("host"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Database server port."),
                                     QStringLiteral("port"));
    const QCommandLineOption dbOpt(QStringLiteral("dbname"), QStringLiteral("Database name."),
                                   QStringLiteral("name"));
    const QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("Database user."),
                                     QStringLiteral("user"));
    const QCommandLineOption schemaOpt(
        QStringLiteral("schema"),
        QStringLiteral("Folder of the numbered changes (default: %1).").arg(defaultSchemaFolder()),
        QStringLiteral("dir"), defaultSchemaFolder());
    cli.addOptions({hostOpt, portOpt, dbOpt, userOpt, schemaOpt});
    cli.process(app);

    const QStringList args = cli.positionalArguments();
    const QString command = args.value(0);
    if (args.size() != 1 || !QStringList{"install", "upgrade", "status"}.contains(command)) {
        std::fprintf(stderr, "desossa-db: give one command: install, upgrade or status (see --help)\n");
        return 2;
    }
    try {
        const QList<dbtool::Change> changes = dbtool::changesIn(cli.value(schemaOpt));
        db::ConnectParams p;
        p.host = cli.value(hostOpt);
        p.port = cli.value(portOpt);
        p.database = cli.value(dbOpt);
        p.user = cli.value(userOpt);
        p.applicationName = QStringLiteral("desossa-db");
        auto conn = db::Connection::open(p);
        conn->execute(QStringLiteral("SET client_min_messages = warning"));
        const QString database = conn->params().database;
        const auto progress = [](const dbtool::Change& c) {
            say(QStringLiteral("applying %1").arg(c.version));
        };
        if (command == QLatin1String("status")) {
            printStatus(dbtool::status(*conn, changes));
            return 0;
        }
        const int applied = command == QLatin1String("install") ? dbtool::install(*conn, changes, progress)
                                                                : dbtool::upgrade(*conn, changes, progress);
        const dbtool::Status s = dbtool::status(*conn, changes);
        if (!s.modified.isEmpty())
            std::fprintf(stderr, "desossa-db: warning: changed since applied (not applied again): %s\n",
                         qPrintable(s.modified.join(QStringLiteral(", "))));
        say(applied ? QStringLiteral("%1: version %2 (%3 changes applied now)")
                          .arg(database, s.version)
                          .arg(applied)
                    : QStringLiteral("%1: version %2, up to date").arg(database, s.version));
        return 0;
    } catch (const dbtool::Refused& e) {
        std::fprintf(stderr, "desossa-db: %s\n", e.what());
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "desossa-db: %s\n", qPrintable(e.message()));
    }
    return 1;
}
