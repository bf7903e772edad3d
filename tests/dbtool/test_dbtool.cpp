// The numbered schema changes on a real cluster: install into a database without the module,
// upgrades that apply each newer change once in its own transaction, the refusals, and the
// program desossa-db over them.
#include "db/DbError.h"
#include "db/Query.h"
#include "dbtool/SchemaChanges.h"
#include "tests/support/PgCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

using testsupport::PgCluster;

// Each test gets an empty database (not the template: the module is not in it) and a folder of
// changes of its own.
class SchemaChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        dbName = QStringLiteral("vazia_%1").arg(++counter);
        PgCluster::instance()
            .connect(QStringLiteral("postgres"))
            ->execute(QStringLiteral("CREATE DATABASE ") + dbName);
        conn = PgCluster::instance().connect(dbName);
        conn->execute(QStringLiteral("SET client_min_messages = warning"));
    }
    void TearDown() override {
        conn.reset();
        PgCluster::instance().dropDatabase(dbName);
    }

    void writeChange(const QString& name, const QByteArray& sql) {
        QFile f(folder.filePath(name + QStringLiteral(".sql")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sql);
    }
    QList<dbtool::Change> changes() const { return dbtool::changesIn(folder.path()); }
    // Applies with the given routine and returns the versions it applied, in order.
    QStringList run(int (*routine)(db::Connection&, const QList<dbtool::Change>&, const dbtool::Progress&)) {
        QStringList applied;
        const int n = routine(*conn, changes(), [&](const dbtool::Change& c) { applied << c.version; });
        EXPECT_EQ(n, applied.size());
        return applied;
    }
    QString value(const QString& sql) {
        db::Query q(conn, sql);
        q.open();
        return q.eof() ? QString() : q.field(0).asString();
    }

    // The versions recorded, in order; "none" without the version table.
    QString recorded() {
        if (value(QStringLiteral("SELECT to_regclass('desossa_db.schema_version')::text")).isEmpty())
            return QStringLiteral("none");
        return value(QStringLiteral(
            "SELECT string_agg(version, ',' ORDER BY version) FROM desossa_db.schema_version"));
    }

    static inline int counter = 0;
    QTemporaryDir folder;
    QString dbName;
    std::shared_ptr<db::Connection> conn;
};

TEST_F(SchemaChangesTest, InstallAppliesEveryChangeAndUpgradeOnlyTheNewOnesKeepingTheData) {
    writeChange(QStringLiteral("000_base"),
                "CREATE SCHEMA teste; CREATE TABLE teste.caixa (id integer PRIMARY KEY);");
    writeChange(QStringLiteral("010_peso"), "ALTER TABLE teste.caixa ADD COLUMN IF NOT EXISTS peso numeric;");
    EXPECT_EQ(run(dbtool::install), (QStringList{"000_base", "010_peso"}));
    conn->execute(QStringLiteral("INSERT INTO teste.caixa VALUES (1, 12.345), (2, 20.5)"));

    // A release adds changes, one of them numbered between landed ones; each goes once, in name order.
    writeChange(QStringLiteral("020_total"), "CREATE FUNCTION teste.total() RETURNS numeric LANGUAGE sql AS "
                                             "$$ SELECT sum(peso) FROM teste.caixa $$;");
    writeChange(QStringLiteral("015_tara"), "ALTER TABLE teste.caixa ADD COLUMN tara numeric DEFAULT 0;");
    EXPECT_EQ(run(dbtool::upgrade), (QStringList{"015_tara", "020_total"}));
    EXPECT_EQ(run(dbtool::upgrade), QStringList());
    EXPECT_EQ(value(QStringLiteral("SELECT teste.total()::text")), QStringLiteral("32.845"));

    const dbtool::Status s = dbtool::status(*conn, changes());
    EXPECT_TRUE(s.installed);
    EXPECT_EQ(s.version, QStringLiteral("020_total"));
    EXPECT_EQ(s.applied, (QStringList{"000_base", "010_peso", "015_tara", "020_total"}));
    EXPECT_TRUE(s.pending.isEmpty());
    EXPECT_TRUE(s.modified.isEmpty());
    EXPECT_EQ(
        value(QStringLiteral("SELECT applied_by FROM desossa_db.schema_version WHERE version = '015_tara'")),
        QString::fromLatin1(PgCluster::kAdminUser));

    // A landed file edited afterwards is told, not applied again.
    writeChange(QStringLiteral("010_peso"), "ALTER TABLE teste.caixa ADD COLUMN peso numeric; -- edited");
    EXPECT_EQ(dbtool::status(*conn, changes()).modified, QStringList{"010_peso"});
    EXPECT_EQ(run(dbtool::upgrade), QStringList());
}

TEST_F(SchemaChangesTest, AFailingChangeIsUndoneWholeAndTheNextUpgradeAppliesItOnce) {
    writeChange(QStringLiteral("000_base"), "CREATE SCHEMA teste;");
    run(dbtool::install);
    writeChange(QStringLiteral("010_caixa"), "CREATE TABLE teste.caixa (id integer);");
    writeChange(QStringLiteral("020_lote"), "CREATE TABLE teste.lote (id integer); SELECT 1 / 0;");
    writeChange(QStringLiteral("030_fim"), "CREATE TABLE teste.fim (id integer);");
    try {
        run(dbtool::upgrade);
        FAIL() << "the failing change was taken";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("020_lote: "))) << e.message().toStdString();
    }
    // The change before it stays, the failing one left nothing, the one after it did not run.
    const dbtool::Status s = dbtool::status(*conn, changes());
    EXPECT_EQ(s.applied, (QStringList{"000_base", "010_caixa"}));
    EXPECT_EQ(s.pending, (QStringList{"020_lote", "030_fim"}));
    EXPECT_EQ(value(QStringLiteral("SELECT to_regclass('teste.lote')::text")), QString());

    writeChange(QStringLiteral("020_lote"), "CREATE TABLE teste.lote (id integer);");
    EXPECT_EQ(run(dbtool::upgrade), (QStringList{"020_lote", "030_fim"}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM desossa_db.schema_version")), QStringLiteral("4"));
}

TEST_F(SchemaChangesTest, RefusesWhatWouldDamageOrMisleadAndChangesNothing) {
    writeChange(QStringLiteral("000_base"), "CREATE SCHEMA teste;");
    const struct {
        const char* name;
        const char* before; // statements run first ("install": the tool's install)
        int (*routine)(db::Connection&, const QList<dbtool::Change>&, const dbtool::Progress&);
        const char* refusal;
    } cases[] = {
        {"upgrade without the module", "", dbtool::upgrade, "not installed in this database; use install"},
        {"install over the module", "install", dbtool::install,
         "installed in this database already (version 000_base)"},
        // A newer release recorded a change this program does not have: nothing is applied.
        {"upgrade of a newer database",
         "install;INSERT INTO desossa_db.schema_version (version, checksum) "
         "VALUES ('090_futuro', 'x')",
         dbtool::upgrade, "newer than this program: it holds the changes 090_futuro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const QString& step : QString::fromUtf8(c.before).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("install"))
                run(dbtool::install);
            else
                conn->execute(step);
        }
        writeChange(QStringLiteral("010_caixa"), "CREATE TABLE teste.caixa (id integer);");
        const QString before = recorded();
        try {
            run(c.routine);
            ADD_FAILURE() << "not refused";
        } catch (const dbtool::Refused& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.refusal))) << e.what();
        }
        EXPECT_EQ(value(QStringLiteral("SELECT to_regclass('teste.caixa')::text")), QString());
        EXPECT_EQ(recorded(), before);
        QFile::remove(folder.filePath(QStringLiteral("010_caixa.sql")));
    }
}

// Two upgrades started at once (two workstations updated together): the second waits for the
// first's change and skips it, so each change is applied and recorded once and neither fails.
TEST_F(SchemaChangesTest, TwoUpgradesAtOnceApplyEachChangeOnce) {
    writeChange(QStringLiteral("000_base"), "CREATE SCHEMA teste;");
    run(dbtool::install);
    writeChange(QStringLiteral("010_lenta"), "SELECT pg_sleep(1); CREATE TABLE teste.lenta (id integer);");
    const QList<dbtool::Change> all = changes();
    std::atomic<int> applied{0};
    std::mutex mutex;
    QStringList errors;
    const auto upgradeOnItsOwnConnection = [&] {
        try {
            auto own = PgCluster::instance().connect(dbName);
            applied += dbtool::upgrade(*own, all);
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex);
            errors << QString::fromUtf8(e.what());
        }
    };
    std::thread first(upgradeOnItsOwnConnection), second(upgradeOnItsOwnConnection);
    first.join();
    second.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(recorded(), QStringLiteral("000_base,010_lenta"));
}

// The module installed, as the program does it, into a database that already holds the plant's
// tables with rows and the plant role (which belongs to the whole cluster): a database loaded by
// hand before the tool recorded versions. Rows and rights are kept.
TEST_F(SchemaChangesTest, InstallsTheModuleIntoADatabaseThatHoldsPlantTables) {
    const QDir schemaDir(QStringLiteral(DESOSSA_SERVER_DIR "/schema"));
    for (const QString& file : schemaDir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        testsupport::runSqlFile(*conn, schemaDir.filePath(file));
    conn->execute(
        QStringLiteral("INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
                       "tipo_processo) "
                       "VALUES (7, 1, 'DESOSSA DA PLANTA', 'D')"));
    const db::ConnectParams admin = PgCluster::instance().params(
        dbName, QString::fromLatin1(PgCluster::kAdminUser), QString::fromLatin1(PgCluster::kAdminUser));
    const auto program = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGHOST"), admin.host);
        env.insert(QStringLiteral("PGPORT"), admin.port);
        env.insert(QStringLiteral("PGUSER"), admin.user);
        env.insert(QStringLiteral("PGPASSWORD"), admin.password);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(DESOSSA_DB_BIN), QStringList{QStringLiteral("--dbname"), dbName} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAll()));
    };
    const QList<dbtool::Change> schema = dbtool::changesIn(QStringLiteral(DESOSSA_SERVER_DIR "/schema"));
    const QString last = schema.last().version;

    EXPECT_EQ(program({QStringLiteral("status")}), std::make_pair(0, QStringLiteral("not installed\n")));
    const auto [rc, out] = program({QStringLiteral("install")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("applying 000_base\n"))) << out.toStdString();
    EXPECT_TRUE(out.endsWith(
        QStringLiteral("%1: version %2 (%3 changes applied now)\n").arg(dbName, last).arg(schema.size())))
        << out.toStdString();
    EXPECT_EQ(program({QStringLiteral("status")}),
              std::make_pair(0, QStringLiteral("version: %1 (%2 changes applied)\npending: none\n")
                                    .arg(last)
                                    .arg(schema.size())));
    EXPECT_EQ(program({QStringLiteral("upgrade")}),
              std::make_pair(0, QStringLiteral("%1: version %2, up to date\n").arg(dbName, last)));
    const auto refused = program({QStringLiteral("install")});
    EXPECT_EQ(refused.first, 1);
    EXPECT_TRUE(refused.second.contains(QStringLiteral("use upgrade"))) << refused.second.toStdString();
    EXPECT_EQ(program({QStringLiteral("drop")}).first, 2);

    EXPECT_EQ(
        value(QStringLiteral("SELECT descricao FROM korvo_pcp.linha_producao WHERE id_linha_producao = 7")),
        QStringLiteral("DESOSSA DA PLANTA"));
    // The plant role may read what the module's statements read.
    EXPECT_EQ(value(QStringLiteral(
                  "SELECT has_table_privilege('korvo_user', 'korvo_pcp.linha_producao', 'SELECT')::text")),
              QStringLiteral("true"));
}

} // namespace
