#include "devices/ComPort.h"
#include "devices/ComSetupDialog.h"
#include "devices/PortIni.h"
#include "devices/Rotinas.h"
#include "tests/devices/PtyPair.h"
#include "tests/support/RecordingSeam.h"
#include "tests/support/Esperar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <functional>

using namespace desossa::devices;
using testsupport::recorder;

namespace {

// Runs events until the condition holds or 5 s have passed.
bool esperarAte(const std::function<bool()>& condicao)
{
    return testsupport::esperarAte(condicao, 5000);
}

// Always uses up the full time, unlike esperarAte, which stops once its condition holds. That
// makes it the tool for showing that something does not happen.
void rodarEventos(int ms)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Every line setting here differs from the TComSettings defaults of 9600 baud, 8 data bits, 1 stop
// bit and no parity, so a field lost on the way to the port is noticed.
TParametrizacaoPeriferico balancaSerial(const QString& porta)
{
    TParametrizacaoPeriferico r;
    r.Parametrizado = true;
    r.PortaComunicacao = porta;
    r.BitsSegundos = 4800;
    r.BitsDados = 7;
    r.BitsParada = 2;
    r.Paridade = TParidadePeriferico::ppPar;
    return r;
}

// GoogleTest builds a new fixture for each test, so each one gets an empty folder and a fresh
// terminal pair. The setup sits in SetUp because a failed ASSERT there keeps the test body from
// running, which it cannot do from a constructor.
class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        ASSERT_TRUE(pasta.isValid());
        // pastaTemporaria looks at this variable, so it has to be set before a port is opened or
        // closed; otherwise PORT.INI would be sought in the user's real folder.
        qputenv("DESOSSA_WORK_DIR", pasta.path().toLocal8Bit());
        ASSERT_TRUE(pty.valido());
    }
    void TearDown() override { qunsetenv("DESOSSA_WORK_DIR"); }

    QTemporaryDir pasta;
    PtyPair pty;
};

} // namespace

TEST_F(PortTest, ScalePortOpensWithSettingsAPtyRefusesAndSplitsPackets)
{
    TComPort porta;
    TComDataPacket pacote;
    pacote.setIncludeStrings(true);
    pacote.setStartString(QStringLiteral("\x02"));
    pacote.setStopString(QStringLiteral("\r"));
    // Attached before the port opens, so the packet component sees the stream from its first byte.
    pacote.setComPort(&porta);
    QStringList recebidos;
    QObject::connect(&pacote, &TComDataPacket::Packet, [&](const QString& p) { recebidos << p; });

    ASSERT_TRUE(abrirPortaBalanca(&porta, balancaSerial(pty.slave)));
    EXPECT_TRUE(porta.Connected());
    // 7E2 stays in the settings although the pseudo-terminal cannot take it.
    EXPECT_EQ(porta.settings().DataBits, TDataBits::dbSeven);
    EXPECT_EQ(porta.settings().Parity, TParityBits::prEven);
    EXPECT_EQ(porta.settings().StopBits, TStopBits::sbTwoStopBits);
    EXPECT_EQ(porta.settings().BaudRate, TBaudRate::br4800);

    // One frame in three pieces.
    pty.escrever("noise\x02 0");
    // Running events between the writes lets each piece be read separately. Written back to back,
    // they could arrive as one read and the joining would go untested.
    rodarEventos(30);
    pty.escrever("12.3");
    rodarEventos(30);
    // The start character has arrived but no \r, so the packet must still be held back.
    EXPECT_TRUE(recebidos.isEmpty());
    pty.escrever("45\r");
    ASSERT_TRUE(esperarAte([&] { return recebidos.size() == 1; }));
    EXPECT_EQ(recebidos.at(0), QStringLiteral("\x02 012.345\r"));

    // Two frames in one write.
    pty.escrever("\x02" "A 1.000\r\x02" "B 2.000\r");
    ASSERT_TRUE(esperarAte([&] { return recebidos.size() == 3; }));
    EXPECT_EQ(recebidos.at(1), QStringLiteral("\x02" "A 1.000\r"));
    EXPECT_EQ(recebidos.at(2), QStringLiteral("\x02" "B 2.000\r"));

    // Frames each followed by a checksum byte that equals the start character.
    const QByteArray quadro = QByteArray::fromHex("02 34 30 20 30 37 39 39 39 39 30 30 30 30 30 30 0D");
    // After the first frame's 0D the stream continues 02 02 34: the extra byte looks like a start,
    // and the real one follows directly. The second packet must still equal quadro with a single
    // 02, and the last 02 stays pending without producing a packet.
    pty.escrever(quadro + '\x02' + quadro + '\x02');
    ASSERT_TRUE(esperarAte([&] { return recebidos.size() == 5; }));
    EXPECT_EQ(recebidos.at(3), QString::fromLatin1(quadro));
    EXPECT_EQ(recebidos.at(4), QString::fromLatin1(quadro));

    // Closing through fecharPorta stores the port under its (empty) component name.
    fecharPorta(&porta);
    EXPECT_FALSE(porta.Connected());
    QFile ini(pastaTemporaria() + QStringLiteral("PORT.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray texto = ini.readAll();
    // FlowControl is None here although a default TComSettings writes Custom, so opening the scale
    // port must have set it.
    EXPECT_TRUE(texto.startsWith("[]\nPort=" + pty.slave.toUtf8() + "\nBaudRate=4800\nStopBits=2\nDataBits=7\n"
                                 "Parity=Even\nFlowControl=None\n"))
        << texto.constData();
}

TEST_F(PortTest, PortWhoseOtherEndClosesIsClosedOnce)
{
    TComPort porta;
    TComDataPacket pacote;
    pacote.setComPort(&porta);
    int fechamentos = 0;
    QObject::connect(&porta, &TComPort::closedByError, [&] { ++fechamentos; });
    ASSERT_TRUE(abrirPortaBalanca(&porta, balancaSerial(pty.slave)));
    // Stands for a device that disappears while its port is open.
    pty.fechar();
    ASSERT_TRUE(esperarAte([&] { return fechamentos > 0; }));
    // The first signal has already been seen; the extra 200 ms give a repeated one time to be
    // counted.
    rodarEventos(200);
    EXPECT_EQ(fechamentos, 1);
    EXPECT_FALSE(porta.Connected());
}

TEST_F(PortTest, MissingPortAndUnknownComponentWarn)
{
    TComPort porta;
    EXPECT_FALSE(abrirPortaBalanca(&porta, balancaSerial(QStringLiteral("/dev/nao-existe"))));
    // abrirPortaBalanca accepts any QObject and tells the kinds apart at run time. A plain QObject
    // is neither a serial port nor a socket, so it gets its own message even though the device
    // exists.
    QObject outro;
    EXPECT_FALSE(abrirPortaBalanca(&outro, balancaSerial(pty.slave)));
    TComDataPacket pacote;
    TParametrizacaoPeriferico leitor;
    leitor.Parametrizado = true;
    leitor.PortaComunicacaoLeitor = QStringLiteral("/dev/nao-existe");
    EXPECT_FALSE(abrirPortaLeitor(porta, pacote, leitor));

    const auto dialogos = recorder().dialogs();
    // One dialog per failed call, in the order of the calls. ASSERT stops here on a different
    // count, before the indexing below could run past the end.
    ASSERT_EQ(dialogos.size(), 3u);
    for (const auto& d : dialogos) {
        EXPECT_EQ(d.caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(d.icon, desossa::MessageIcon::Warning);
    }
    EXPECT_EQ(dialogos[0].text, QStringLiteral("Porta de Comunicação parametrizada \"/dev/nao-existe\" não existe ou "
                                               "está indisponível."));
    EXPECT_EQ(dialogos[1].text, QStringLiteral("Dispositivo desconhecido.\nEntre em contato com o suporte técnico!"));
    EXPECT_EQ(dialogos[2].text,
              QStringLiteral("Leitor Serial parametrizado \"/dev/nao-existe\" não existe ou está indisponível."));
}

TEST_F(PortTest, ReaderPacketsExcludeStringsAndOnlyReaderRatesApply)
{
    TParametrizacaoPeriferico r;
    r.Parametrizado = true;
    r.PortaComunicacaoLeitor = pty.slave;
    // Start and stop strings are left out of reader packets: ]C99 followed by \r\n arrives as C99.
    r.StringInicioLeitor = QStringLiteral("]");
    r.StringFimLeitor = QStringLiteral("\r\n");
    r.BitsDadosLeitor = 8;
    r.BitsParadaLeitor = 1;
    r.ParidadeLeitor = TParidadePeriferico::ppNenhum;
    const struct {
        int taxa;
        // A rate of 57600 is not taken over and becomes 9600, while 19200 is kept. The order
        // matters, because the check after the loop expects the rate of the last case in PORT.INI.
        TBaudRate esperada;
    } casos[] = {{57600, TBaudRate::br9600}, {19200, TBaudRate::br19200}};
    for (const auto& c : casos) {
        TComPort porta;
        // fecharPorta stores the settings under the object name, so this decides which section is
        // read back after the loop.
        porta.setObjectName(QStringLiteral("ComPortLeitor"));
        TComDataPacket pacote;
        r.BitsSegundosLeitor = c.taxa;
        ASSERT_TRUE(abrirPortaLeitor(porta, pacote, r));
        EXPECT_EQ(porta.settings().BaudRate, c.esperada) << c.taxa;
        QStringList codigos;
        QObject::connect(&pacote, &TComDataPacket::Packet, [&](const QString& p) { codigos << p; });
        // The first write ends inside the second code, so one packet is complete and the other has
        // to wait for its \r\n.
        pty.escrever("]C1234567890\r\n]C99");
        pty.escrever("\r\n");
        ASSERT_TRUE(esperarAte([&] { return codigos.size() == 2; }));
        EXPECT_EQ(codigos, (QStringList{QStringLiteral("C1234567890"), QStringLiteral("C99")}));
        fecharPorta(&porta);
    }
    TComSettings lido;
    lerConfiguracaoIni(pastaTemporaria() + QStringLiteral("PORT.INI"), QStringLiteral("ComPortLeitor"), lido);
    EXPECT_EQ(lido.BaudRate, TBaudRate::br19200);
    EXPECT_EQ(lido.Port, pty.slave);
}

// With a default-constructed parametrisation, abrirPortaLeitor takes its settings from the section
// named after the port object. The rate of 2400 differs from the default 9600, so it can only have
// come from the file.
TEST_F(PortTest, NotConfiguredReaderTakesPortIni)
{
    TComSettings s;
    s.Port = pty.slave;
    s.BaudRate = TBaudRate::br2400;
    ASSERT_TRUE(gravarConfiguracaoIni(pastaTemporaria() + QStringLiteral("PORT.INI"), QStringLiteral("ComPortLeitor"), s));
    TComPort porta;
    porta.setObjectName(QStringLiteral("ComPortLeitor"));
    TComDataPacket pacote;
    ASSERT_TRUE(abrirPortaLeitor(porta, pacote, TParametrizacaoPeriferico{}));
    EXPECT_EQ(porta.settings().Port, pty.slave);
    EXPECT_EQ(porta.settings().BaudRate, TBaudRate::br2400);
}

TEST_F(PortTest, ReaderSetupDialogStoresPortIniAndOpens)
{
    TComPort porta;
    porta.setObjectName(QStringLiteral("ComPortLeitor"));
    // The answer must be registered before configurarPortaLeitor opens the dialog. The callback
    // plays the user: it fills in the fields and returns the dialog result. Casting to a reference
    // throws if another kind of window appears.
    recorder().answerWindow([&](QDialog& janela) {
        auto& dialogo = dynamic_cast<TF_ConfiguracaoPortaSerial&>(janela);
        dialogo.cbPorta->setCurrentText(pty.slave);
        dialogo.cbVelocidade->setCurrentText(QStringLiteral("19200"));
        return int(QDialog::Accepted);
    });
    configurarPortaLeitor(porta);
    EXPECT_TRUE(porta.Connected());
    TComSettings lido;
    lerConfiguracaoIni(pastaTemporaria() + QStringLiteral("PORT.INI"), QStringLiteral("ComPortLeitor"), lido);
    EXPECT_EQ(lido.Port, pty.slave);
    EXPECT_EQ(lido.BaudRate, TBaudRate::br19200);

    // Cancelled: the settings stay, the port is reopened.
    recorder().answerWindow([](QDialog&) { return int(QDialog::Rejected); });
    configurarPortaLeitor(porta);
    EXPECT_TRUE(porta.Connected());
    // Rejecting the dialog must bring back the port with the 19200 accepted earlier, not a
    // default.
    EXPECT_EQ(porta.settings().BaudRate, TBaudRate::br19200);
}

TEST_F(PortTest, PortaExiste)
{
    EXPECT_TRUE(portaExiste(pty.slave));
    // A path such as /dev/pts/4 may come in as /DEV/PTS/4 and must still be found on a
    // case-sensitive file system.
    EXPECT_TRUE(portaExiste(pty.slave.toUpper())); // names are stored upper-cased
    EXPECT_FALSE(portaExiste(QStringLiteral("/dev/nao-existe")));
    QTemporaryFile arquivo;
    ASSERT_TRUE(arquivo.open());
    EXPECT_FALSE(portaExiste(arquivo.fileName())); // not a device
}

TEST_F(PortTest, LerPortaSerialReturnsWhatArrives)
{
    TComPort porta;
    pty.escrever("");
    // A port that cannot be opened and a silent one both give an empty string, so only Connected()
    // tells them apart. After the silent read the port stays open, and the next call reads from it
    // again.
    EXPECT_EQ(lerPortaSerial(porta, QStringLiteral("/dev/nao-existe")), QString());
    EXPECT_FALSE(porta.Connected());
    EXPECT_EQ(lerPortaSerial(porta, pty.slave), QString()); // opened, nothing sent
    EXPECT_TRUE(porta.Connected());
    pty.escrever("\x02 0 012345\r");
    // Compares only the first four characters, so the test does not depend on the whole frame
    // arriving in one read.
    EXPECT_EQ(lerPortaSerial(porta, pty.slave).left(4), QStringLiteral("\x02 0 "));
}

TEST(TcpScale, ConnectsReceivesAndWarnsWhenUnreachable)
{
    recorder().clear();
    QTcpServer servidor;
    // Port 0 lets the system pick a free port, which serverPort() then reports.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    QTcpSocket cliente;
    TParametrizacaoPeriferico r;
    r.Parametrizado = true;
    r.balancaComunicacao = QStringLiteral("I");
    r.balancaIP = QStringLiteral("127.0.0.1");
    r.balancaIpPorta = servidor.serverPort();
    // False does not mean failure for a socket: the connection has only been started.
    // aguardarConexaoBalanca waits for the outcome and reports it.
    EXPECT_FALSE(abrirPortaBalanca(&cliente, r));
    ASSERT_TRUE(aguardarConexaoBalanca(cliente));
    ASSERT_TRUE(esperarAte([&] { return servidor.hasPendingConnections(); }));
    QTcpSocket* lado = servidor.nextPendingConnection();
    lado->write("\x02 0 012345000000\r");
    ASSERT_TRUE(esperarAte([&] { return cliente.bytesAvailable() > 0; }));
    EXPECT_EQ(QString::fromLatin1(cliente.readAll()).left(4), QStringLiteral("\x02 0 "));

    fecharPorta(&cliente);
    EXPECT_EQ(cliente.state(), QAbstractSocket::UnconnectedState);
    // Has to be read before close(), since a server that no longer listens reports port 0. Nothing
    // listens on the old port afterwards, so connecting to it fails.
    const quint16 porta = servidor.serverPort();
    servidor.close();
    r.balancaIpPorta = porta;
    abrirPortaBalanca(&cliente, r);
    EXPECT_FALSE(aguardarConexaoBalanca(cliente));
    // The recorder was cleared at the start, so a count of one also shows that the successful
    // connection raised no warning.
    ASSERT_EQ(recorder().dialogs().size(), 1u);
    EXPECT_EQ(recorder().dialogs()[0].text, QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não "
                                                           "existe ou está indisponível.")
                                                .arg(porta));
}

TEST(TcpScale, ClosedWhileLookingUpOrConnectingStaysClosed)
{
    // A scale that sends a frame to every client at once.
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        // One newConnection signal may stand for several waiting clients, so the queue is emptied.
        // Because a frame is sent at once, a connection that wrongly went on would show up in
        // leituras.
        while (QTcpSocket* lado = servidor.nextPendingConnection())
            lado->write("\x02 0 012345000000\r");
    });
    const struct {
        const char* host;
        QAbstractSocket::SocketState logoAposAbrir; // UnconnectedState: any state
    } casos[] = {
        // A name is looked up without blocking: the call returns before it is known.
        {"localhost", QAbstractSocket::HostLookupState},
        {"127.0.0.1", QAbstractSocket::UnconnectedState},
    };
    for (const auto& c : casos) {
        recorder().clear();
        QTcpSocket cliente;
        int leituras = 0;
        QObject::connect(&cliente, &QTcpSocket::readyRead, [&] { ++leituras; });
        TParametrizacaoPeriferico r;
        r.Parametrizado = true;
        r.balancaComunicacao = QStringLiteral("I");
        r.balancaIP = QString::fromLatin1(c.host);
        r.balancaIpPorta = servidor.serverPort();
        EXPECT_FALSE(abrirPortaBalanca(&cliente, r));
        if (c.logoAposAbrir != QAbstractSocket::UnconnectedState) {
            EXPECT_EQ(cliente.state(), c.logoAposAbrir) << c.host;
        }
        fecharPorta(&cliente);
        EXPECT_EQ(cliente.state(), QAbstractSocket::UnconnectedState) << c.host;
        // Give a lookup or connection left running the time to finish.
        QHostInfo::fromName(QStringLiteral("localhost"));
        // The lookup above blocks until the name is known, but a late result reaches the socket
        // only through events. After these 200 ms the state, the read counter and the dialog list
        // must all be unchanged.
        rodarEventos(200);
        EXPECT_EQ(cliente.state(), QAbstractSocket::UnconnectedState) << c.host;
        EXPECT_EQ(leituras, 0) << c.host;
        EXPECT_TRUE(recorder().dialogs().empty()) << c.host;

        // Opened again and left alone, the same scale connects and talks.
        abrirPortaBalanca(&cliente, r);
        // leituras was still 0 after the closed attempt, so a positive count proves that this
        // second opening delivered the frame. No call to aguardarConexaoBalanca is needed; running
        // events completes the connection.
        ASSERT_TRUE(esperarAte([&] { return leituras > 0; })) << c.host;
        fecharPorta(&cliente);
    }
}
