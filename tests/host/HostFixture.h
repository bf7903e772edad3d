#pragma once

// The stand-in host run as a program on a test database, and the demo as the demo script sets it
// up: its data loaded with psql, the scale and reader simulators on the ports it names.
#include "tests/support/DbFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

class HostTest : public testsupport::DbTest {
  protected:
    struct Run {
        int exitCode = -1;
        QString output;
    };

    // Runs the host on a database (the test's by default) as the plant login, in Portuguese
    // unless told.
    Run runHost(const QStringList& args, const QProcessEnvironment& extra = {},
                const QString& database = {}) {
        const db::ConnectParams p =
            testsupport::PgCluster::instance().params(database.isEmpty() ? dbName : database);
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), p.password);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(extra);
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QStringLiteral(DESOSSA_HOST_BIN),
                   QStringList{QStringLiteral("--host"), p.host, QStringLiteral("--port"), p.port,
                               QStringLiteral("--dbname"), p.database, QStringLiteral("--user"), p.user} +
                       args);
        Run r;
        if (!host.waitForFinished(120000)) {
            host.kill();
            host.waitForFinished();
            r.output = QStringLiteral("(timed out) ");
        }
        r.exitCode = host.exitCode();
        r.output += QString::fromUtf8(host.readAll());
        return r;
    }
};

// The demo data loaded as the demo script loads it, for the workstation kStation, with the
// scale simulator putting boxes on the scale and the reader simulator on the ports it names.
class HostDemoTest : public HostTest {
  protected:
    static constexpr const char* kStation = "ESTACAO-DEMO";

    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(devices.isValid());
        loadDemo(dbName, QStringLiteral(DESOSSA_SERVER_DIR "/demo"));
        startDevices({QStringLiteral("--demo-boxes"), QStringLiteral("1"), QStringLiteral("--interval"),
                      QStringLiteral("50")});
    }
    void TearDown() override {
        stopDevices();
        HostTest::TearDown();
    }

    // Runs every demo data file of a folder on a database, as the demo script does.
    void loadDemo(const QString& database, const QString& folder) {
        const QDir demo(folder);
        const db::ConnectParams p = testsupport::PgCluster::instance().params(
            database, QString::fromLatin1(testsupport::PgCluster::kAdminUser),
            QString::fromLatin1(testsupport::PgCluster::kAdminUser));
        for (const QString& file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QProcess psql;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PGPASSWORD"), p.password);
            env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c desossa.demo_station=") + kStation);
            psql.setProcessEnvironment(env);
            psql.setProcessChannelMode(QProcess::MergedChannels);
            QStringList args{QStringLiteral("-X"), QStringLiteral("-q"),
                             QStringLiteral("-h"), p.host,
                             QStringLiteral("-p"), p.port,
                             QStringLiteral("-U"), p.user,
                             QStringLiteral("-d"), p.database};
            for (const QString& v :
                 {QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("demo_user=postgres"),
                  QStringLiteral("demo_password=postgres"), QStringLiteral("demo_dir=") + devices.path()})
                args << QStringLiteral("-v") << v;
            psql.start(QStringLiteral("psql"), args << QStringLiteral("-f") << demo.filePath(file));
            ASSERT_TRUE(psql.waitForFinished(60000)) << file.toStdString();
            ASSERT_EQ(psql.exitCode(), 0) << file.toStdString() << psql.readAll().constData();
        }
    }

    // The simulators on the demo ports; scaleArgs say how the scale puts boxes on.
    void startDevices(const QStringList& scaleArgs) {
        stopDevices();
        scale.start(QStringLiteral(DESOSSA_SCALE_SIM),
                    QStringList{QStringLiteral("--pty"), QStringLiteral("--link"),
                                devices.filePath(QStringLiteral("balanca"))} +
                        scaleArgs);
        reader.start(QStringLiteral(DESOSSA_READER_SIM),
                     {QStringLiteral("--link"), devices.filePath(QStringLiteral("leitor"))});
        QDeadlineTimer deadline(10000);
        while (!(QFileInfo::exists(devices.filePath(QStringLiteral("balanca"))) &&
                 QFileInfo::exists(devices.filePath(QStringLiteral("leitor")))) &&
               !deadline.hasExpired())
            QThread::msleep(20);
    }
    void stopDevices() {
        for (QProcess* sim : {&scale, &reader}) {
            if (sim->state() == QProcess::NotRunning)
                continue;
            sim->terminate();
            sim->waitForFinished(5000);
        }
    }

    Run runDemoHost(const QStringList& args, const QProcessEnvironment& extra = {},
                    const QString& database = {}) {
        QProcessEnvironment env = extra;
        env.insert(QStringLiteral("ClientName"), QString::fromLatin1(kStation));
        return runHost(args, env, database);
    }

    QTemporaryDir devices;
    QProcess scale;
    QProcess reader;
};
