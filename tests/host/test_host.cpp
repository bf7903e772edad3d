// The stand-in host against a real cluster: the plug-in exports exactly its three entry
// points, and the host runs them in order, leaves a picture of the list and, asked to, starts
// the weighing station from a list line, on the demo data with its simulated devices.
#include "db/Query.h"
#include "tests/host/HostFixture.h"

#include <QImage>

TEST(Plugin, ExportsExactlyTheThreeEntryPoints) {
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(DESOSSA_PLUGIN)});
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

TEST_F(HostTest, RunsTheEntryPointsAndSavesAPictureOfTheList) {
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("list.png"));
    const Run r = runHost({QStringLiteral("--language"), QStringLiteral("2"), QStringLiteral("--screenshot"),
                           shot, QStringLiteral("--exit-after-ms"), QStringLiteral("800")});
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

// Titles of the windows the host says it saved in its picture, sorted.
QStringList savedWindows(const QString& output) {
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("desossa-host: saved "))) {
            QStringList titles = line.section(QStringLiteral(": "), 2).split(QStringLiteral(" | "));
            titles.sort();
            return titles;
        }
    }
    return {};
}

TEST_F(HostDemoTest, StartStationPressesIniciarOnTheGivenListLineAndTheGivenKeys) {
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
        {QStringLiteral("0"),
         {QStringLiteral("Fx")},
         1,
         {},
         QStringLiteral("--press-key needs a key name such as F1")},
    };
    for (const auto& c : cases) {
        QStringList args{QStringLiteral("--start-station"), c.row,
                         QStringLiteral("--screenshot"),    shot,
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

TEST(Host, RefusesAnUnreachableDatabaseWithAClearMessage) {
    QProcess host;
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QStringLiteral(DESOSSA_HOST_BIN), {QStringLiteral("--host"), QStringLiteral("/nonexistent"),
                                                  QStringLiteral("--exit-after-ms"), QStringLiteral("100")});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(host.readAll().contains("cannot connect to the database"));
}

// Help and a wrong option need no display: they are answered before the window system starts.
TEST(Host, AnswersHelpAndWrongOptionsWithoutADisplay) {
    const struct {
        QStringList args;
        int exitCode;
        const char* text;
    } cases[] = {
        {{QStringLiteral("--help")}, 0, "--steps <file>"},
        {{QStringLiteral("--no-such-option")}, 1, "Unknown option 'no-such-option'"},
        {{QStringLiteral("--start-station"), QStringLiteral("0"), QStringLiteral("--press-key"),
          QStringLiteral("wait:soon")},
         1,
         "not \"wait:soon\""},
        {{QStringLiteral("--press-key"), QStringLiteral("F1")},
         1,
         "--press-key and --steps need --start-station"},
        {{QStringLiteral("--start-station"), QStringLiteral("0"), QStringLiteral("--steps"),
          QStringLiteral("/nonexistent/steps")},
         1,
         "cannot read the steps in /nonexistent/steps"},
    };
    for (const auto& c : cases) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(var));
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QStringLiteral(DESOSSA_HOST_BIN), c.args);
        ASSERT_TRUE(host.waitForFinished(30000));
        const QString output = QString::fromUtf8(host.readAll());
        EXPECT_EQ(host.exitCode(), c.exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String(c.text))) << output.toStdString();
    }
}
