// The scale on the station: frames from the simulator on a real pseudo-terminal and from a
// TCP scale, the display, the capture of one stable weight per box net of the tare, automatic
// weighing, typed weighing, capture protocol 1, the serial reader, and closing without a port or
// socket left open.
#include "devices/ConexaoBalanca.h"
#include "framework/NumEdit.h"
#include "tests/devices/PtyPair.h"
#include "tests/station/EstacaoFixture.h"
#include "tests/support/Esperar.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace estacaotest;
using desossa::devices::ConexaoBalanca;
using desossa::devices::CorPeso;
using desossa::station::FormaEntrada;
using testsupport::recorder;

namespace {

const QString kProduto = QStringLiteral("É necessário informar o produto!|27");

// What the station's scale did.
struct Registro {
    int leituras = 0;
    int capturas = 0;
};

Registro* observar(TF_PesagemDesossaDetalhe& w)
{
    auto* r = new Registro;
    QObject::connect(w.balanca, &ConexaoBalanca::pesoLido, w.balanca, [r] { ++r->leituras; });
    QObject::connect(w.balanca, &ConexaoBalanca::capturado, w.balanca, [r] { ++r->capturas; });
    QObject::connect(w.balanca, &QObject::destroyed, [r] { delete r; });
    return r;
}

using testsupport::descritoresAbertos;

class BalancaTest : public EstacaoTest {
protected:
    // The tare display as the tare unit leaves it: a trolley of 3.3 kg.
    static void taraCarretilha(TF_PesagemDesossaDetalhe& w) { w.Label19->setText(QStringLiteral("-3.300")); }

    // Waits for n more frames shown.
    static bool maisLeituras(const Registro& r, int n)
    {
        const int alvo = r.leituras + n;
        return esperarAte([&] { return r.leituras >= alvo; });
    }
};

} // namespace

TEST_F(BalancaTest, SimuladorSerialCapturaCadaCaixaUmaVezLiquidaDaTaraEConfirmaSozinho)
{
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("balanca"));
    QProcess sim;
    ASSERT_TRUE(balancaSimulada(sim, link));

    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_EQ(w.formaEntrada(), FormaEntrada::Balanca);
    ASSERT_TRUE(w.CheckBox1->isChecked()); // automatic weighing
    EXPECT_EQ(descritoresAbertos(link), 1);
    Registro& r = *observar(w);
    taraCarretilha(w);

    // Weighing closed: frames are not parsed.
    sim.write("w 12.5\nm 0\n");
    QTest::qWait(200);
    EXPECT_EQ(r.leituras, 0);

    w.SpeedButton10->click();
    ASSERT_TRUE(w.estado.Pesando);
    ASSERT_TRUE(esperarAte([&] { return r.capturas == 1; }));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("9.200"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("12.500"));
    EXPECT_EQ(w.Label22->text(), QStringLiteral("9.200"));
    EXPECT_EQ(w.Label22->property("cor").toInt(), int(CorPeso::Verde));

    // The box stays on the scale: no second capture, no second confirmation.
    ASSERT_TRUE(maisLeituras(r, 8));
    EXPECT_EQ(r.capturas, 1);
    EXPECT_EQ(mostrados().count(kProduto), 1);

    // A heavier box put on without the scale coming back is not captured either.
    sim.write("m 1\nw 14\nm 0\n");
    ASSERT_TRUE(esperarAte([&] { return w.Label8->text() == QLatin1String("14.000"); }));
    ASSERT_TRUE(maisLeituras(r, 5));
    EXPECT_EQ(r.capturas, 1);

    // Box taken off (the scale below the minimum), then the next box.
    sim.write("m 1\nw 0\n");
    ASSERT_TRUE(esperarAte([&] { return w.Label8->text() == QLatin1String("0.000"); }));
    EXPECT_EQ(w.Label22->property("cor").toInt(), int(CorPeso::Amarelo));
    sim.write("w 15\nm 0\n");
    ASSERT_TRUE(esperarAte([&] { return r.capturas == 2; }));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("11.700"));
    ASSERT_TRUE(maisLeituras(r, 5));
    EXPECT_EQ(r.capturas, 2);
    EXPECT_EQ(mostrados().count(kProduto), 2);

    // Closing the station leaves the scale's port closed.
    w.close();
    EXPECT_EQ(descritoresAbertos(link), 0);
    estacao.reset();
    EXPECT_EQ(descritoresAbertos(link), 0);
    sim.write("q\n");
    EXPECT_TRUE(sim.waitForFinished(5000));
}

TEST_F(BalancaTest, BalancaTcpSemPesagemAutomaticaSoPreencheOPesoEFechaOSocket)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    QPointer<QTcpSocket> balanca;
    QObject::connect(&servidor, &QTcpServer::newConnection,
                     [&] { balanca = servidor.nextPendingConnection(); });
    balancaTcp(servidor.serverPort());

    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_TRUE(esperarAte([&] { return !balanca.isNull(); }));
    ASSERT_TRUE(w.balanca->tcpConectado());
    Registro& r = *observar(w);
    taraCarretilha(w);
    w.CheckBox1->setChecked(false);
    recorder().clear();

    auto enviar = [&](const char* quadro) {
        const int antes = r.leituras;
        balanca->write(quadro);
        balanca->flush();
        return esperarAte([&] { return r.leituras > antes; });
    };
    // Weighing closed: the TCP frames reach the routine, which shows nothing.
    balanca->write("\x02 12.500E\r\n");
    balanca->flush();
    QTest::qWait(200);
    EXPECT_EQ(r.leituras, 0);

    w.SpeedButton10->click();
    ASSERT_TRUE(enviar("\x02 12.500M\r\n"));
    EXPECT_EQ(w.Label22->property("cor").toInt(), int(CorPeso::Amarelo));
    EXPECT_FALSE(w.B_Confirma->isEnabled());
    ASSERT_TRUE(enviar("\x02 12.500E\r\n"));
    EXPECT_EQ(r.capturas, 1);
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("9.200"));
    EXPECT_TRUE(w.B_Confirma->isEnabled());
    ASSERT_TRUE(enviar("\x02 12.500E\r\n"));
    ASSERT_TRUE(enviar("\x02 12.520E\r\n"));
    EXPECT_EQ(r.capturas, 1);
    // A frame without a readable weight, the box still on the scale: no weight shown, and
    // the same box is not captured again.
    int semLeitura = 0;
    QObject::connect(w.balanca, &ConexaoBalanca::semLeitura, w.balanca, [&] { ++semLeitura; });
    balanca->write("\x02 -0.005E\r\n");
    balanca->flush();
    ASSERT_TRUE(esperarAte([&] { return semLeitura == 1; }));
    EXPECT_EQ(w.Label22->text(), QString());
    ASSERT_TRUE(enviar("\x02 12.500E\r\n"));
    EXPECT_EQ(r.capturas, 1);
    ASSERT_TRUE(enviar("\x02  0.000M\r\n"));
    ASSERT_TRUE(enviar("\x02  8.000E\r\n"));
    EXPECT_EQ(r.capturas, 2);
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("4.700"));
    EXPECT_EQ(mostrados(), QStringList()); // nothing confirmed

    estacao.reset();
    EXPECT_TRUE(esperarAte([&] { return balanca->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(BalancaTest, PesoDigitadoConfirmaAoSairDoCampoDoPeso)
{
    sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = 'A';"
                       "UPDATE korvo_pcp.parametros SET utiliza_quebra_frio_desossa = 1"));
    balancaSerial(QStringLiteral("/dev/null"));
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_EQ(w.formaEntrada(), FormaEntrada::LeitorBalanca);
    ASSERT_TRUE(w.ChkPesagemManual->isVisibleTo(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    w.ChkPesagemManual->click();
    EXPECT_FALSE(w.Edit2->isReadOnly());
    EXPECT_TRUE(w.B_Confirma->isEnabled());
    EXPECT_FALSE(w.Panel9->isVisibleTo(&w));
    EXPECT_FALSE(w.estado.Pesando);
    w.Edit6->setText(QStringLiteral("123"));

    struct Caso {
        double peso;
        int confirmacoes;
    };
    for (const Caso c : {Caso{0, 0}, Caso{7.5, 1}}) {
        SCOPED_TRACE(c.peso);
        recorder().clear();
        w.Edit2->setFocus();
        w.Edit2->setValue(c.peso);
        w.Edit1->setFocus();
        EXPECT_EQ(mostrados().count(kProduto), c.confirmacoes);
        // Typed weighing stays on.
        EXPECT_FALSE(w.Edit2->isReadOnly());
        EXPECT_FALSE(w.estado.Pesando);
    }
}

TEST_F(BalancaTest, Protocolo1PedeOPesoEConfirmaCadaQuadro)
{
    PtyPair pty;
    ASSERT_TRUE(pty.valido());
    ::fcntl(pty.master, F_SETFL, O_NONBLOCK);
    balancaSerial(pty.slave);
    sql(QStringLiteral("UPDATE korvo_pcp.parametro_balanca_item SET protocolo_captura_peso = 1, "
                       "comando_leitura_balanca = 5"));
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    EXPECT_TRUE(w.lblAguardandoPesagem->isVisibleTo(&w));
    EXPECT_FALSE(w.CheckBox1->isVisibleTo(&w));
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_TRUE(w.B_Confirma->isEnabled());
    Registro& r = *observar(w);
    taraCarretilha(w);
    auto pedido = [&] {
        QByteArray lido;
        esperarAte([&] {
            char c = 0;
            while (::read(pty.master, &c, 1) == 1)
                lido += c;
            return !lido.isEmpty();
        });
        return lido;
    };

    w.SpeedButton10->click();
    ASSERT_TRUE(w.estado.Pesando);
    pty.escrever("\x02 10.000E\r\n");
    ASSERT_TRUE(esperarAte([&] { return r.leituras == 1; }));
    EXPECT_EQ(mostrados().count(kProduto), 1); // every frame confirms

    // After the refusal, protocol 1's pause holds F5 back for 3 seconds without an event loop of
    // its own; then F5 asks the scale for a weight: the request character, the weighing closed
    // meanwhile.
    EXPECT_FALSE(w.B_Confirma->isEnabled());
    ASSERT_TRUE(esperarAte([&] { return w.B_Confirma->isEnabled(); }));
    recorder().clear();
    w.B_Confirma->click();
    EXPECT_EQ(pedido(), QByteArray(1, char(5)));
    EXPECT_FALSE(w.estado.Pesando);
    EXPECT_TRUE(w.estado.Nova_Pesagem);
    EXPECT_EQ(mostrados(), QStringList());

    // The answer is read and confirmed, and the next box is captured.
    pty.escrever("\x02 11.000E\r\n");
    ASSERT_TRUE(esperarAte([&] { return r.leituras == 2; }));
    EXPECT_TRUE(esperarAte([&] { return w.estado.Pesando; }));
    EXPECT_EQ(r.capturas, 2);
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("7.700"));
    EXPECT_EQ(mostrados().count(kProduto), 1);
}

TEST_F(BalancaTest, LeitorSerialEntregaOCodigoEFechaComAEstacao)
{
    PtyPair leitor;
    ASSERT_TRUE(leitor.valido());
    sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = 'L'"));
    sql(QStringLiteral("UPDATE korvo_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = :P, "
                       "string_inicio_leitor = '', string_fim_leitor = chr(13) || chr(10)"),
        {{QStringLiteral("P"), leitor.slave}});
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_EQ(w.formaEntrada(), FormaEntrada::Leitor);
    EXPECT_EQ(descritoresAbertos(leitor.slave), 1);
    recorder().clear();
    // The code reaches the reading, which looks it up in stock.
    leitor.escrever("999999\r\n");
    ASSERT_TRUE(esperarAte([&] { return !recorder().dialogs().empty(); }));
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Etiqueta não localizada no estoque!|27")});
    w.close();
    EXPECT_EQ(descritoresAbertos(leitor.slave), 0);
}
