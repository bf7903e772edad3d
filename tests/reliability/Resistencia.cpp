#include "devices/U_RotinaBalanca.h"
#include "tests/reliability/Ambiente.h"
#include "tests/reliability/Dispositivos.h"
#include "tests/reliability/Estacao.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace confiabilidade {

// One station through a shift: each weighing's box label comes from the reader simulator and
// its weight from the scale simulator (generic frames), both over pseudo-terminals through the
// station's port code; every 1,000 weighings the resident memory, the open descriptors and the
// label folder. Fails when a weighing is not recorded, or descriptors or label files grow after
// warm-up.
int executarResistencia(int pesagens) {
    QElapsedTimer relogio;
    relogio.start();
    Ambiente amb(pesagens + 10, false);
    Estacao estacao;
    const QString pastaEtiquetas = amb.pasta() + QStringLiteral("/etiquetas");
    QDir().mkpath(pastaEtiquetas);
    const QString porta = pastaEtiquetas + QStringLiteral("/etiqueta.prn");
    Simulador leitor(QStringLiteral(DESOSSA_READER_SIM), {QStringLiteral("--delay"), QStringLiteral("0")},
                     amb.pasta() + QStringLiteral("/leitor"), QString(), QStringLiteral("\r\n"));
    Simulador balanca(QStringLiteral(DESOSSA_SCALE_SIM),
                      {QStringLiteral("--pty"), QStringLiteral("--interval"), QStringLiteral("3600000")},
                      amb.pasta() + QStringLiteral("/balanca"), QStringLiteral("\x02"),
                      QStringLiteral("\r\n"));
    // The frame the scale sends when it starts is no weighing's.
    balanca.proximo();
    // The generic frame: weight at 2 in 7 columns, 'E' at 9 when stable.
    desossa::devices::TBalanca quadro;
    quadro.PosicaoInicioPeso = 2;
    quadro.TamanhoPeso = 7;
    quadro.PosicaoCaracterEstabilizacao = 9;
    quadro.CaracterPesoEstavel = QStringLiteral("E");
    quadro.CasasDecimaisPeso = 3;
    quadro.UtilizaEstabilizacaoBalanca = 1;

    std::printf("%8s %10s %6s %8s %8s\n", "pesagens", "RSS kB", "fds", "arquivos", "s");
    qint64 rssAquecido = 0;
    int fdsAquecido = 0, falhas = 0;
    bool cresceu = false;
    for (int i = 1; i <= pesagens; ++i) {
        const qint64 peso = 10000 + i % 5000;
        balanca.comando(QStringLiteral("w %1\ns\n").arg(double(peso) / 1000.0, 0, 'f', 3).toLatin1());
        leitor.comando(codigoCaixa(i).toLatin1() + '\n');
        const QString q = balanca.proximo();
        quadro.processarString(q.startsWith(QLatin1Char('\x02')) ? q : QLatin1Char('\x02') + q);
        const QString codigo = leitor.proximo();
        const qint64 lido = qRound64(quadro.Peso() * 1000);
        const Pesagem p = estacao.pesar(codigo, lido, porta);
        if (p.mostrado != Mostrado::Confirmado || !quadro.PesoEstavel() || lido != peso) {
            if (++falhas <= 5)
                std::printf("pesagem %d (%s, %lld g): %s\n", i, qPrintable(codigo), lido,
                            qPrintable(p.texto));
        }
        if (i % 1000 != 0 && i != pesagens)
            continue;
        const qint64 rss = memoriaResidenteKb();
        const int fds = descritoresAbertos();
        const int arquivos = int(QDir(pastaEtiquetas).entryList(QDir::Files).size());
        std::printf("%8d %10lld %6d %8d %8.1f\n", i, rss, fds, arquivos, relogio.elapsed() / 1000.0);
        std::fflush(stdout);
        if (i == 1000 || (pesagens < 1000 && i == pesagens)) {
            rssAquecido = rss;
            fdsAquecido = fds;
        } else if (i > 1000 && (fds > fdsAquecido || arquivos > 1)) {
            cresceu = true;
        }
    }
    std::printf(
        "RSS após aquecimento %lld kB, ao fim %lld kB; portas abertas: leitor %d, balança %d; falhas %d\n",
        rssAquecido, memoriaResidenteKb(), int(leitor.aberta()), int(balanca.aberta()), falhas);
    const bool ok = falhas == 0 && !cresceu;
    std::printf("%s\n", ok ? "OK" : "FALHOU");
    return ok ? 0 : 1;
}

} // namespace confiabilidade
