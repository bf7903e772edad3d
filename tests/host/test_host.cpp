// The stand-in host against a real cluster: the plug-in exports exactly its three entry
// points, and the host runs them in order, leaves a picture of the list and, asked to, starts
// the weighing station from a list line, on the demo data with its simulated devices.
#include "db/Query.h"
#include "tests/support/DbFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

class HostTest : public testsupport::DbTest {
protected:
    struct Run {
        int exitCode = -1;
        QString output;
    };

    // Runs the host on the test database as the plant login, in Portuguese unless told.
    Run runHost(const QStringList& args, const QProcessEnvironment& extra = {})
    {
        const db::ConnectParams p = params(QStringLiteral("postgres"), QStringLiteral("postgres"));
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), p.password);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(extra);
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QStringLiteral(DESOSSA_HOST_BIN), QStringList{QStringLiteral("--host"), p.host,
                                                                 QStringLiteral("--port"), p.port,
                                                                 QStringLiteral("--dbname"), p.database,
                                                                 QStringLiteral("--user"), p.user} +
                                                         args);
        Run r;
        if (!host.waitForFinished(60000)) {
            host.kill();
            host.waitForFinished();
            r.output = QStringLiteral("(timed out) ");
        }
        r.exitCode = host.exitCode();
        r.output += QString::fromUtf8(host.readAll());
        return r;
    }
};

TEST(Plugin, ExportsExactlyTheThreeEntryPoints)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(DESOSSA_PLUGIN)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList symbols;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 3)
            symbols << QString::fromLatin1(parts[2]);
    }
    symbols.sort();
    EXPECT_EQ(symbols, (QStringList{"DBSync", "Ex_F_PesagemDesossa", "LibExit"}));
}

TEST_F(HostTest, RunsTheEntryPointsAndSavesAPictureOfTheList)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("list.png"));
    const Run r = runHost({QStringLiteral("--language"), QStringLiteral("2"), QStringLiteral("--screenshot"), shot,
                           QStringLiteral("--exit-after-ms"), QStringLiteral("800")});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    QImage image(shot);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);
    // The host's rows were consumed by the module in the host's session and are gone.
    db::Query left(testsupport::PgCluster::instance().connect(dbName),
                   QStringLiteral("select count(*) from korvo.korvo_session_data"));
    left.open();
    EXPECT_EQ(left.field(0).asInteger(), 0);
}

// The demo data loaded as the demo script loads it, for the workstation kStation, with the
// scale simulator putting boxes on the scale and the reader simulator on the ports it names.
class HostDemoTest : public HostTest {
protected:
    static constexpr const char* kStation = "ESTACAO-DEMO";

    void SetUp() override
    {
        HostTest::SetUp();
        ASSERT_TRUE(devices.isValid());
        const QDir demo(QStringLiteral(DESOSSA_SERVER_DIR "/demo"));
        for (const QString& file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            const db::ConnectParams p = params(QString::fromLatin1(testsupport::PgCluster::kAdminUser),
                                               QString::fromLatin1(testsupport::PgCluster::kAdminUser));
            QProcess psql;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PGPASSWORD"), p.password);
            env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c desossa.demo_station=") + kStation);
            psql.setProcessEnvironment(env);
            psql.setProcessChannelMode(QProcess::MergedChannels);
            QStringList args{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), p.host,
                             QStringLiteral("-p"), p.port, QStringLiteral("-U"), p.user, QStringLiteral("-d"),
                             p.database};
            for (const QString& v : {QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("demo_user=postgres"),
                                     QStringLiteral("demo_password=postgres"),
                                     QStringLiteral("demo_dir=") + devices.path()})
                args << QStringLiteral("-v") << v;
            psql.start(QStringLiteral("psql"), args << QStringLiteral("-f") << demo.filePath(file));
            ASSERT_TRUE(psql.waitForFinished(60000)) << file.toStdString();
            ASSERT_EQ(psql.exitCode(), 0) << file.toStdString() << psql.readAll().constData();
        }
        scale.start(QStringLiteral(DESOSSA_SCALE_SIM),
                    {QStringLiteral("--pty"), QStringLiteral("--link"), devices.filePath(QStringLiteral("balanca")),
                     QStringLiteral("--demo-boxes"), QStringLiteral("1"), QStringLiteral("--interval"),
                     QStringLiteral("50")});
        reader.start(QStringLiteral(DESOSSA_READER_SIM),
                     {QStringLiteral("--link"), devices.filePath(QStringLiteral("leitor"))});
        QDeadlineTimer deadline(10000);
        while (!(QFileInfo::exists(devices.filePath(QStringLiteral("balanca"))) &&
                 QFileInfo::exists(devices.filePath(QStringLiteral("leitor")))) &&
               !deadline.hasExpired())
            QThread::msleep(20);
    }
    void TearDown() override
    {
        for (QProcess* sim : {&scale, &reader}) {
            sim->terminate();
            sim->waitForFinished(5000);
        }
        HostTest::TearDown();
    }

    Run runDemoHost(const QStringList& args)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ClientName"), QString::fromLatin1(kStation));
        return runHost(args, env);
    }

    QTemporaryDir devices;
    QProcess scale;
    QProcess reader;
};

// Titles of the windows the host says it saved in its picture, sorted.
QStringList savedWindows(const QString& output)
{
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("desossa-host: saved "))) {
            QStringList titles = line.section(QStringLiteral(": "), 2).split(QStringLiteral(" | "));
            titles.sort();
            return titles;
        }
    }
    return {};
}

TEST_F(HostDemoTest, StartStationPressesIniciarOnTheGivenListLineAndTheGivenKeys)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("station.png"));
    const QString list = QStringLiteral("Entrada Produção");
    const QString station = QStringLiteral("Detalhes Entrada Produção");
    const struct {
        QString row;
        QStringList keys; // pressed in the station
        int exitCode;
        QStringList saved; // windows in the picture, sorted
        QString message;
    } cases[] = {
        // The first line of the demo list is a started order: the station opens over the list,
        // with its devices there and nothing to warn about.
        {QStringLiteral("0"), {}, 0, {station, list}, QString()},
        // The fourth is an item of an order not started yet: the list refuses it in a message box
        // (titled with the program's name).
        {QStringLiteral("3"), {}, 0, {list, QStringLiteral("desossa-host")}, QString()},
        // The fifth has no slaughter date: the station opens in "Balança"; automatic weighing
        // unticked (Alt+P) and F1 open the weighing on the simulated scale, with nothing to warn.
        {QStringLiteral("4"), {QStringLiteral("Alt+P"), QStringLiteral("F1")}, 0, {station, list}, QString()},
        {QStringLiteral("40"), {}, 1, {list}, QStringLiteral("the list shows no line 40 to start")},
        {QStringLiteral("first"), {}, 1, {}, QStringLiteral("--start-station needs a list line number")},
        {QStringLiteral("0"), {QStringLiteral("Fx")}, 1, {},
         QStringLiteral("--press-key needs a key name such as F1")},
    };
    for (const auto& c : cases) {
        QStringList args{QStringLiteral("--start-station"), c.row, QStringLiteral("--screenshot"), shot,
                         QStringLiteral("--exit-after-ms"), QStringLiteral("1500")};
        for (const QString& key : c.keys)
            args << QStringLiteral("--press-key") << key;
        const Run r = runDemoHost(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.row.toStdString() << r.output.toStdString();
        EXPECT_EQ(savedWindows(r.output), c.saved) << r.output.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(r.output.contains(c.message)) << r.output.toStdString();
        }
    }
}

TEST(Host, RefusesAnUnreachableDatabaseWithAClearMessage)
{
    QProcess host;
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QStringLiteral(DESOSSA_HOST_BIN),
               {QStringLiteral("--host"), QStringLiteral("/nonexistent"), QStringLiteral("--exit-after-ms"),
                QStringLiteral("100")});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(host.readAll().contains("cannot connect to the database"));
}
