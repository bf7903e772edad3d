// The scale connection of a weighing window over real TCP on 127.0.0.1: frames cut by the
// packet splitter however the stream arrives, the per-frame wait, the scale's capacity.
#include "devices/ConexaoBalanca.h"
#include "tests/support/Esperar.h"
#include "tests/support/RecordingSeam.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace desossa::devices;
using testsupport::esperarAte;

namespace {

// Generic frames: STX, a 7-character weight field with 3 implied decimals, the stability
// character, CR LF.
TParametrizacaoPeriferico balancaGenerica()
{
    TParametrizacaoPeriferico r;
    r.Parametrizado = true;
    r.TipoRotinaBalanca = QStringLiteral("G");
    r.CaracterInicio = 0x02;
    r.CaracterFim = 0x0A;
    r.PosicoesInicioPeso = 2;
    r.TamanhoString = 7;
    r.NumeroDecimais = 3;
    r.PosicoesInicioEstab = 9;
    r.CaracterEstab = QStringLiteral("E");
    r.UtilizaEstabilizacaoBalanca = 1;
    return r;
}

// A window's scale with what it shows.
struct Balanca {
    EstadoPesagem estado;
    ConexaoBalanca conexao{estado};
    QList<double> brutos;
    int semLeitura = 0;

    explicit Balanca(const TParametrizacaoPeriferico& r)
    {
        estado.Pesando = true;
        conexao.parametroPeriferico = r;
        conexao.configurarObjBalanca();
        conexao.definirDelimitadores();
        QObject::connect(&conexao, &ConexaoBalanca::pesoLido, &conexao,
                         [this](double bruto, double, CorPeso) { brutos << bruto; });
        QObject::connect(&conexao, &ConexaoBalanca::semLeitura, &conexao, [this] { ++semLeitura; });
    }
};

// A TCP scale on 127.0.0.1 that the connection reaches.
struct BalancaTcp {
    QTcpServer servidor;
    QTcpSocket* lado = nullptr;

    bool conectar(Balanca& b)
    {
        if (!servidor.listen(QHostAddress::LocalHost, 0))
            return false;
        b.conexao.parametroPeriferico.balancaComunicacao = QStringLiteral("I");
        b.conexao.parametroPeriferico.balancaIP = QStringLiteral("127.0.0.1");
        b.conexao.parametroPeriferico.balancaIpPorta = servidor.serverPort();
        b.conexao.conectarBalanca(0, 0);
        if (!esperarAte([&] { return servidor.hasPendingConnections(); }, 5000))
            return false;
        lado = servidor.nextPendingConnection();
        return b.conexao.tcpConectado();
    }
    void enviar(const QByteArray& dados)
    {
        lado->write(dados);
        lado->flush();
        lado->waitForBytesWritten(1000);
    }
};

} // namespace

// A recorded stream: noise, three frames (one in motion, one blank field), a reading of the
// next box. Cut in two at every byte, and sent whole (frames joined in one read), it gives
// the same readings in the same order.
TEST(ConexaoBalancaTcp, FramesSplitAndJoinedAtEveryByteReadTheSame)
{
    const QByteArray fluxo = QByteArray("1.0E\r\n") + "\x02 12.345M\r\n" + "\x02 12.345E\r\n" +
                             "\x02       E\r\n" + "\x02 07.010E\r\n";
    const QList<double> esperados = {12.345, 12.345, 7.010};
    Balanca b(balancaGenerica());
    BalancaTcp escala;
    ASSERT_TRUE(escala.conectar(b));
    int leituras = 0;
    QObject::connect(b.conexao.conexao.ssClientBalanca, &QTcpSocket::readyRead, [&] { ++leituras; });
    for (qsizetype corte = 0; corte < fluxo.size(); ++corte) {
        SCOPED_TRACE(corte);
        b.brutos.clear();
        b.semLeitura = 0;
        if (corte > 0) {
            const int antes = leituras;
            escala.enviar(fluxo.left(corte));
            ASSERT_TRUE(esperarAte([&] { return leituras > antes; }, 5000));
        }
        escala.enviar(fluxo.mid(corte));
        ASSERT_TRUE(esperarAte([&] { return b.brutos.size() >= esperados.size(); }, 5000));
        EXPECT_EQ(b.brutos, esperados);
        EXPECT_EQ(b.semLeitura, 1);
    }
}

// The wait before each generic frame is parsed lets the window run: a frame handed in returns
// at once, is parsed after the wait, and frames keep their order.
TEST(ConexaoBalancaEspera, PerFrameWaitRunsOnATimer)
{
    TParametrizacaoPeriferico r = balancaGenerica();
    r.TempoEspera = 300;
    Balanca b(r);
    int tiques = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    relogio.start(10);
    QElapsedTimer tempo;
    tempo.start();
    b.conexao.ComDataPacketBalancaPacket(QStringLiteral("\x02 01.000E\r\n"));
    b.conexao.ComDataPacketBalancaPacket(QStringLiteral("\x02 02.000E\r\n"));
    EXPECT_TRUE(b.brutos.isEmpty()); // handed in, not parsed yet
    ASSERT_TRUE(esperarAte([&] { return b.brutos.size() == 2; }, 5000));
    EXPECT_GE(tempo.elapsed(), 550);
    EXPECT_EQ(b.brutos, (QList<double>{1.0, 2.0}));
    EXPECT_GT(tiques, 5); // the window's timers ran while the frames waited

    // A scale switch drops the frames still waiting.
    b.conexao.ComDataPacketBalancaPacket(QStringLiteral("\x02 03.000E\r\n"));
    b.conexao.desvincularPacote();
    testsupport::esperarAte([] { return false; }, 500);
    EXPECT_EQ(b.brutos.size(), 2);
}

// A weight above the scale model's capacity is no reading, for both routines; at the capacity
// it is shown.
TEST(ConexaoBalancaCapacidade, WeightAboveCapacityIsRefused)
{
    struct Caso {
        const char* nome;
        const char* rotina;
        QString quadro;
        bool exibido;
    };
    const Caso casos[] = {
        {"generic at capacity", "G", QStringLiteral("\x02 150.00E\r\n"), true},
        {"generic above", "G", QStringLiteral("\x02 150.01E\r\n"), false},
        {"generic far above", "G", QStringLiteral("\x02""9999999E\r\n"), false},
        {"fixed at capacity", "F", QStringLiteral("\x02 0 150000000000\r"), true},
        {"fixed above", "F", QStringLiteral("\x02 0 150001000000\r"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TParametrizacaoPeriferico r = balancaGenerica();
        r.TipoRotinaBalanca = QString::fromLatin1(c.rotina);
        r.NumeroDecimais = 2;
        r.CapacidadeGramas = 150'000;
        Balanca b(r);
        b.conexao.rotinaFixa.BALANCA = QStringLiteral("TOLEDO");
        b.conexao.rotinaFixa.Inicio_String = 0x02;
        b.conexao.rotinaFixa.Fim_String = 0x0D;
        b.conexao.rotinaFixa.Caracter_Estab = QStringLiteral("0");
        b.conexao.rotinaFixa.numero_decimais = 3;
        b.estado.Nova_Pesagem = true;
        double capturado = -1;
        QObject::connect(&b.conexao, &ConexaoBalanca::capturado, &b.conexao, [&](double p) { capturado = p; });
        for (int i = 0; i < 3; ++i)
            b.conexao.ComDataPacketBalancaPacket(c.quadro);
        EXPECT_EQ(b.brutos.isEmpty(), !c.exibido);
        if (c.exibido) {
            EXPECT_DOUBLE_EQ(b.brutos.value(0), 150.0);
            EXPECT_DOUBLE_EQ(capturado, 150.0);
        } else {
            EXPECT_DOUBLE_EQ(capturado, -1);
        }
    }
}
