#include "tests/reliability/Ambiente.h"
#include "tests/reliability/Pesagem.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace confiabilidade {

// One station through a shift: every 1,000 weighings the resident memory, the open descriptors
// and the files of the label folder. Fails when descriptors or label files grow after warm-up.
int executarResistencia(int pesagens)
{
    QElapsedTimer relogio;
    relogio.start();
    Ambiente amb(pesagens + 10);
    const QString pastaEtiquetas = amb.pasta() + QStringLiteral("/etiquetas");
    QDir().mkpath(pastaEtiquetas);
    const QString porta = pastaEtiquetas + QStringLiteral("/etiqueta.prn");
    std::printf("%8s %10s %6s %8s %8s\n", "pesagens", "RSS kB", "fds", "arquivos", "s");
    qint64 rssAquecido = 0;
    int fdsAquecido = 0, falhas = 0;
    bool cresceu = false;
    for (int i = 1; i <= pesagens; ++i) {
        if (confirmar(i, 10000 + i % 5000, Ambiente::kOrdem, porta).mostrado != Mostrado::Confirmado)
            ++falhas;
        if (i % 1000 != 0 && i != pesagens)
            continue;
        const qint64 rss = memoriaResidenteKb();
        const int fds = descritoresAbertos();
        const int arquivos = int(QDir(pastaEtiquetas).entryList(QDir::Files).size());
        std::printf("%8d %10lld %6d %8d %8.1f\n", i, rss, fds, arquivos, relogio.elapsed() / 1000.0);
        std::fflush(stdout);
        if (i == 1000) {
            rssAquecido = rss;
            fdsAquecido = fds;
        } else if (i > 1000 && (fds > fdsAquecido || arquivos > 1)) {
            cresceu = true;
        }
    }
    std::printf("RSS após aquecimento %lld kB, ao fim %lld kB; falhas %d\n", rssAquecido, memoriaResidenteKb(), falhas);
    const bool ok = falhas == 0 && !cresceu;
    std::printf("%s\n", ok ? "OK" : "FALHOU");
    return ok ? 0 : 1;
}

} // namespace confiabilidade
