// The README's first weighing, played headless by the host on the demo as the demo script sets
// it up (its scale putting a box on every few seconds, its label printer a file): the weighing
// row and the label's bytes. Then the same on a database of the previous release, with its
// weighings, upgraded with the database tool.
#include "db/Query.h"
#include "dbtool/SchemaChanges.h"
#include "tests/host/HostFixture.h"

#include <QFile>

namespace {

const QString kSteps = QStringLiteral(DESOSSA_SERVER_DIR "/demo/primeira-caixa.steps");
// The weighing of the first demo box (18.420 kg on the scale, less the 12 kg trolley of the
// product's container): order item, product, mode "Balança", workstation, piece 1, today, net.
const QString kFirstBox = QStringLiteral("5041 1003 B ESTACAO-DEMO 1 t 6.420");

class FirstBoxTest : public HostDemoTest {
  protected:
    void SetUp() override {
        HostDemoTest::SetUp();
        ASSERT_TRUE(out.isValid());
        QFile label(labelPort());
        ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    }

    QString labelPort() const { return out.filePath(QStringLiteral("etiqueta.prn")); }

    // Plays the README's steps on a database; the host must end well.
    void weighFirstBox(const QString& database) {
        // The demo's scale started with the host, with a slower cycle than its default (6 s): the
        // first box settles only 12 s after the start and the next one 30 s later, so the steps
        // meet exactly one box however long the host takes to open the station (and however long
        // the database took to prepare).
        startDevices({QStringLiteral("--demo-boxes"), QStringLiteral("30")});
        QProcessEnvironment env;
        env.insert(QStringLiteral("DESOSSA_PRINTER_LPT1"), labelPort());
        const Run r =
            runDemoHost({QStringLiteral("--start-station"), QStringLiteral("4"), QStringLiteral("--steps"),
                         kSteps, QStringLiteral("--exit-after-ms"), QStringLiteral("500")},
                        env, database);
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    }

    // The weighings of the demo's order item weighed on the scale (order 504), as text rows.
    std::string weighings(const QString& database) {
        db::Query q(
            testsupport::PgCluster::instance().connect(database),
            QStringLiteral("SELECT concat_ws(' ', id_ordem_producao, sequencial_produto, forma_entrada, "
                           "nome_terminal, numero, data_movimento::date = current_date, peso) "
                           "FROM korvo_pec.pesagem_desossa WHERE id_ordem_producao = 5041 "
                           "ORDER BY id_pesagem_desossa"));
        QStringList rows;
        for (q.open(); !q.eof(); q.next())
            rows << q.field(0).asString();
        return rows.join(QLatin1Char('|')).toStdString();
    }

    // The demo's box label of the domestic market (layout 902: "LOTE ", the lot, the production
    // date) for a box weighed on the scale, which has no lot or date of its own to print.
    static QByteArray expectedLabel() { return "LOTE\r\n"; }
    QByteArray printedLabel() const {
        QFile f(labelPort());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }

    QTemporaryDir out;
};

TEST_F(FirstBoxTest, TheReadmeStepsRecordTheWeighingAndPrintItsLabel) {
    weighFirstBox(dbName);
    EXPECT_EQ(weighings(dbName), kFirstBox.toStdString());
    EXPECT_EQ(printedLabel(), expectedLabel());
}

// A database of the previous release, with the demo's weighings of that release, upgraded to this
// one: its rows are kept, and the station weighs on it as on a new one.
TEST_F(FirstBoxTest, ADatabaseOfThePreviousReleaseUpgradedKeepsItsWeighingsAndWeighs) {
    const QString previous = QStringLiteral(DESOSSA_PREVIOUS_SERVER_DIR);
    ASSERT_TRUE(QFileInfo::exists(previous + QStringLiteral("/schema/000_base.sql")))
        << "the previous release's schema was not extracted from the git history";
    testsupport::PgCluster& cluster = testsupport::PgCluster::instance();
    const QString database = dbName + QStringLiteral("_anterior");
    cluster.connect(QStringLiteral("postgres"))->execute(QStringLiteral("CREATE DATABASE ") + database);
    {
        auto conn = cluster.connect(database);
        conn->execute(QStringLiteral("SET client_min_messages = warning"));
        const QList<dbtool::Change> before = dbtool::changesIn(previous + QStringLiteral("/schema"));
        dbtool::install(*conn, before);
        loadDemo(database, previous + QStringLiteral("/demo"));
        const QString kept = QStringLiteral(
            "SELECT count(*) || ' ' || md5(string_agg(concat_ws(' ', w.id_pesagem_desossa, "
            "w.id_ordem_producao, "
            "w.peso, w.nome_terminal, w.numero, w.data_movimento::date), ',' ORDER BY w.id_pesagem_desossa)) "
            "|| ' ' || (SELECT md5(string_agg(concat_ws(' ', l.id_lote_entrada, l.numero_caixa, l.peso), ',' "
            "ORDER BY l.id_lote_entrada)) FROM korvo_pcp.lote_entrada l) FROM korvo_pec.pesagem_desossa w");
        const auto snapshot = [&] {
            db::Query q(conn, kept);
            q.open();
            return q.field(0).asString();
        };
        const QString rows = snapshot();
        ASSERT_TRUE(rows.startsWith(QLatin1String("8 "))) << rows.toStdString();

        const QList<dbtool::Change> now = dbtool::changesIn(QStringLiteral(DESOSSA_SERVER_DIR "/schema"));
        QStringList applied;
        dbtool::upgrade(*conn, now, [&](const dbtool::Change& c) { applied << c.version; });
        QStringList added;
        for (const dbtool::Change& c : now) {
            if (std::none_of(before.begin(), before.end(),
                             [&](const dbtool::Change& b) { return b.version == c.version; }))
                added << c.version;
        }
        EXPECT_EQ(applied, added);
        const dbtool::Status s = dbtool::status(*conn, now);
        EXPECT_TRUE(s.pending.isEmpty());
        EXPECT_EQ(s.version, now.last().version);
        EXPECT_EQ(snapshot(), rows);
    }
    // The demo script loads this release's demo rows over the kept ones.
    loadDemo(database, QStringLiteral(DESOSSA_SERVER_DIR "/demo"));
    weighFirstBox(database);
    EXPECT_EQ(weighings(database), kFirstBox.toStdString());
    EXPECT_EQ(printedLabel(), expectedLabel());
    cluster.dropDatabase(database);
}

} // namespace
