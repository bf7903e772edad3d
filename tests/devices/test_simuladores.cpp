// The simulators end to end: frames written by desossa-scale-sim / desossa-reader-sim on a
// pseudo-terminal arrive through the real port and packet splitter and read back right.
#include "devices/ComPort.h"
#include "devices/U_RotinaBalanca.h"
#include "tests/support/Esperar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace desossa::devices;

namespace {

using testsupport::esperarAte;

// Starts a simulator whose pseudo-terminal appears at link.
bool iniciar(QProcess& sim, const QString& programa, const QStringList& argumentos, const QString& link)
{
    sim.start(programa, argumentos);
    // A started process has not necessarily created its pseudo-terminal yet, so the link is polled
    // before the caller opens it as a port. If the start itself fails, the poll is skipped and the
    // result is false.
    return sim.waitForStarted(5000) && esperarAte([&] { return QFile::exists(link); });
}

// Joins a real port to the packet splitter and collects the packets in arrival order. The packet
// handler captures this, so an instance has to stay where it was built. pacote is declared after
// porta and is therefore destroyed first, while the port it was given still exists.
struct Ligacao {
    TComPort porta;
    TComDataPacket pacote;
    QStringList recebidos;

    Ligacao(const QString& caminho, const QString& inicio, const QString& fim)
    {
        // Keeps the start and stop strings inside each packet, so the character positions given to
        // the scale routines count the start character too.
        pacote.setIncludeStrings(true);
        pacote.setStartString(inicio);
        pacote.setStopString(fim);
        pacote.setComPort(&porta);
        QObject::connect(&pacote, &TComDataPacket::Packet, [this](const QString& p) { recebidos << p; });
        porta.setPort(caminho);
        porta.Open();
    }
};

// The generic routine set for the simulator's generic frames.
TBalanca balancaGenerica()
{
    TBalanca balanca;
    // Seven characters from position 2 end at 8, so the stability mark at 9 follows the weight
    // directly.
    balanca.PosicaoInicioPeso = 2;
    balanca.TamanhoPeso = 7;
    balanca.PosicaoCaracterEstabilizacao = 9;
    balanca.CaracterPesoEstavel = QStringLiteral("E");
    balanca.CasasDecimaisPeso = 3;
    balanca.UtilizaEstabilizacaoBalanca = 1;
    return balanca;
}

// Consecutive equal readings of the scale, as one run.
struct Trecho {
    double peso;
    bool estavel;
    int quadros;
};

// Decodes the frames from the first on with a fresh TBalanca and folds neighbours that agree in
// weight and stability. Readings 0 stable, 0 stable, 1.2 moving give {0, true, 2} and {1.2, false,
// 1}. No frames give an empty vector, on which back() must not be called.
std::vector<Trecho> trechos(const QStringList& quadros)
{
    TBalanca balanca = balancaGenerica();
    std::vector<Trecho> r;
    for (const QString& q : quadros) {
        balanca.processarString(q);
        if (!r.empty() && r.back().peso == balanca.Peso() && r.back().estavel == balanca.PesoEstavel())
            ++r.back().quadros;
        else
            r.push_back({balanca.Peso(), balanca.PesoEstavel(), 1});
    }
    return r;
}

} // namespace

TEST(Simuladores, GenericScaleFramesGiveWeightAndStability)
{
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("balanca"));
    QProcess sim;
    ASSERT_TRUE(iniciar(sim, QStringLiteral(DESOSSA_SCALE_SIM),
                        {QStringLiteral("--pty"), QStringLiteral("--link"), link, QStringLiteral("--interval"),
                         QStringLiteral("50"), QStringLiteral("--weight"), QStringLiteral("12.345"),
                         QStringLiteral("--motion")},
                        link));
    Ligacao l(link, QStringLiteral("\x02"), QStringLiteral("\n"));
    ASSERT_TRUE(l.porta.Connected());

    TBalanca balanca = balancaGenerica();

    ASSERT_TRUE(esperarAte([&] { return !l.recebidos.isEmpty(); }));
    balanca.processarString(l.recebidos.last());
    EXPECT_DOUBLE_EQ(balanca.Peso(), 12.345);
    EXPECT_FALSE(balanca.PesoEstavel());

    // The weight is set before the motion ends, so the first stable frame already carries 7.5 and
    // not the old 12.345.
    sim.write("w 7.5\nm 0\n");
    // Frames sent before the commands may still be arriving, so the newest one is decoded at each
    // poll until it is stable. balanca keeps that reading for the weight check below.
    ASSERT_TRUE(esperarAte([&] {
        if (l.recebidos.isEmpty())
            return false;
        balanca.processarString(l.recebidos.last());
        return balanca.PesoEstavel();
    }));
    EXPECT_DOUBLE_EQ(balanca.Peso(), 7.5);
    sim.write("q\n");
    EXPECT_TRUE(sim.waitForFinished(5000));
}

TEST(Simuladores, DemoBoxesRiseRestAndLeaveUntilAWeightIsTyped)
{
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("balanca"));
    QProcess sim;
    ASSERT_TRUE(iniciar(sim, QStringLiteral(DESOSSA_SCALE_SIM),
                        {QStringLiteral("--pty"), QStringLiteral("--link"), link, QStringLiteral("--interval"),
                         QStringLiteral("20"), QStringLiteral("--demo-boxes"), QStringLiteral("0.4")},
                        link));
    Ligacao l(link, QStringLiteral("\x02"), QStringLiteral("\n"));
    ASSERT_TRUE(l.porta.Connected());

    // Runs from the first empty scale on: empty, rising, box, falling, empty, ... twice.
    const auto vazia = [](const Trecho& x) { return x.estavel && x.peso == 0.0; };
    // Listening may begin in the middle of a box, so the runs before the first stable zero are
    // dropped. Without a stable zero the result is empty.
    auto desdeVazia = [&] {
        std::vector<Trecho> t = trechos(l.recebidos);
        return std::vector<Trecho>(std::find_if(t.begin(), t.end(), vazia), t.end());
    };
    // Three empty runs enclose two complete boxes, which is what the checks below need.
    ASSERT_TRUE(esperarAte([&] {
        const std::vector<Trecho> t = desdeVazia();
        return std::count_if(t.begin(), t.end(), vazia) >= 3;
    }));
    const std::vector<Trecho> t = desdeVazia();
    std::vector<double> caixas;
    // The last run has no successor and may still be growing, so the loop stops before it.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        // Rising runs are checked from the empty run that precedes them; the falling ones after a
        // box are passed over here.
        if (!t[i].estavel)
            continue;
        if (t[i].peso > 0.0) {
            caixas.push_back(t[i].peso);
            // Resting long enough for a station that wants several equal frames.
            EXPECT_GE(t[i].quadros, 5) << t[i].peso;
            continue;
        }
        // From an empty scale the weight rises in motion, below the box, up to it.
        std::size_t j = i + 1;
        double antes = 0.0;
        // With runs 0 stable, 1.0, 2.5, 4.0 stable and i = 0, j stops at 3 and antes holds 2.5, so
        // the box at 4.0 must be heavier than the last moving reading.
        for (; j < t.size() && !t[j].estavel; ++j) {
            EXPECT_GT(t[j].peso, antes);
            antes = t[j].peso;
        }
        ASSERT_LT(j, t.size());
        EXPECT_GT(j, i + 1) << "the box lands without motion";
        EXPECT_GT(t[j].peso, antes);
    }
    ASSERT_GE(caixas.size(), 2u);
    EXPECT_NE(caixas[0], caixas[1]);

    // A typed weight takes the scale over: it rests there, stable.
    sim.write("w 7.5\n");
    // Thirty equal frames are asked for, so one passing reading of 7.5 does not end the wait.
    // recebidos already holds frames here, which makes back() valid.
    ASSERT_TRUE(esperarAte([&] {
        const std::vector<Trecho> u = trechos(l.recebidos);
        return u.back().peso == 7.5 && u.back().estavel && u.back().quadros >= 30;
    }));
    sim.write("q\n");
    EXPECT_TRUE(sim.waitForFinished(5000));
}

TEST(Simuladores, StoppedBySignalRemovesItsLink)
{
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("balanca"));
    QProcess sim;
    ASSERT_TRUE(
        iniciar(sim, QStringLiteral(DESOSSA_SCALE_SIM), {QStringLiteral("--pty"), QStringLiteral("--link"), link}, link));
    // On Unix terminate() sends SIGTERM, whose default action would count as a crash exit. A
    // normal exit with code 0 therefore means the simulator handled the signal and shut down in
    // order.
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(link));
}

TEST(Simuladores, ToledoFramesReadByTheFixedRoutine)
{
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("toledo"));
    QProcess sim;
    ASSERT_TRUE(iniciar(sim, QStringLiteral(DESOSSA_SCALE_SIM),
                        {QStringLiteral("--pty"), QStringLiteral("--link"), link, QStringLiteral("--format"),
                         QStringLiteral("toledo"), QStringLiteral("--interval"), QStringLiteral("50"),
                         QStringLiteral("--weight"), QStringLiteral("3.25")},
                        link));
    // These frames end in a carriage return, not in the line feed of the generic format.
    Ligacao l(link, QStringLiteral("\x02"), QStringLiteral("\r"));
    ASSERT_TRUE(esperarAte([&] { return !l.recebidos.isEmpty(); }));

    TParametrosRotinaFixa p;
    p.BALANCA = QStringLiteral("TOLEDO");
    p.Inicio_String = 2;
    p.Fim_String = 13;
    p.Caracter_Estab = QStringLiteral("0");
    p.numero_decimais = 3;
    const TQuadroFixo q = lerQuadroFixo(p, l.recebidos.last());
    EXPECT_TRUE(q.aceito);
    ASSERT_TRUE(q.pesoValido);
    EXPECT_DOUBLE_EQ(q.peso, 3.25);
    EXPECT_TRUE(q.estavel);
    sim.write("q\n");
    EXPECT_TRUE(sim.waitForFinished(5000));
}

TEST(Simuladores, ReaderCodesArriveOnePacketEach)
{
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("leitor"));
    QProcess sim;
    // The stop string is passed as escaped text, backslashes included, and has to come out as the
    // two control characters the splitter is given below.
    ASSERT_TRUE(iniciar(sim, QStringLiteral(DESOSSA_READER_SIM),
                        {QStringLiteral("--link"), link, QStringLiteral("--start"), QStringLiteral("]"),
                         QStringLiteral("--stop"), QStringLiteral("\\r\\n")},
                        link));
    TComPort porta;
    // Unlike in Ligacao, the start and stop strings are not kept in the packet, so the codes
    // compare without "]" and the line end.
    TComDataPacket pacote;
    pacote.setStartString(QStringLiteral("]"));
    pacote.setStopString(QStringLiteral("\r\n"));
    pacote.setComPort(&porta);
    QStringList codigos;
    QObject::connect(&pacote, &TComDataPacket::Packet, [&](const QString& p) { codigos << p; });
    porta.setPort(link);
    porta.Open();
    ASSERT_TRUE(porta.Connected());
    // Both codes go out in one write, so the splitter has to separate them by their delimiters.
    sim.write("0123456789012\nR000123400001234\n");
    ASSERT_TRUE(esperarAte([&] { return codigos.size() >= 2; }));
    EXPECT_EQ(codigos, (QStringList{"0123456789012", "R000123400001234"}));
    sim.kill();
    sim.waitForFinished(5000);
}
