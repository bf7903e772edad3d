// The stand-in host against a real cluster: the plug-in exports exactly its three entry
// points, and the host runs them in order and leaves a picture of the list.
#include "db/Query.h"
#include "tests/support/DbFixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

class HostTest : public testsupport::DbTest {};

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
    const db::ConnectParams p = params(QStringLiteral("postgres"), QStringLiteral("postgres"));
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QStringLiteral(DESOSSA_HOST_BIN),
               {QStringLiteral("--host"), p.host, QStringLiteral("--port"), p.port, QStringLiteral("--dbname"), p.database,
                QStringLiteral("--user"), p.user, QStringLiteral("--language"), QStringLiteral("2"),
                QStringLiteral("--screenshot"), shot, QStringLiteral("--exit-after-ms"), QStringLiteral("800")});
    ASSERT_TRUE(host.waitForFinished(60000)) << host.readAll().constData();
    EXPECT_EQ(host.exitCode(), 0) << host.readAll().constData();
    QImage image(shot);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);
    // The host's rows were consumed by the module in the host's session and are gone.
    EXPECT_EQ(db::selectValue(QStringLiteral("select count(*) from korvo.korvo_session_data")).asInteger(), 0);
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
