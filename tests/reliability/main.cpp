/*
 * Runs the reliability test named by the first argument and returns its result as the process exit
 * code. The platform setting, application object and window seam are in place before a mode is
 * dispatched, and options are then looked up by name, each with a default. An absent or unknown
 * mode prints the usage line and returns 2.
 */
#include "bench/station/EstacaoDemo.h"
#include "tests/reliability/Falhas.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

namespace confiabilidade {
// Declared by hand, so these signatures have to be kept equal to the definitions.
int executarConcorrencia(const QString& programa, int estacoes, int caixasPorEstacao);
int executarEstacao(const QStringList& args);
int executarResistencia(int pesagens);
} // namespace confiabilidade

namespace {

// Takes the argument after the first occurrence of nome: "--falhas 50" gives 50, a trailing
// "--falhas" gives padrao, and text that is not a number gives 0.
int valor(const QStringList& args, const QString& nome, int padrao) {
    const int i = args.indexOf(nome);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : padrao;
}

} // namespace

// desossa-confiabilidade falhas [--falhas N] [--quedas M]
// desossa-confiabilidade concorrencia [--estacoes N] [--caixas N]
// desossa-confiabilidade resistencia [--pesagens N]
int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    desossa::installSeam(std::make_unique<bancada::SemJanelas>());
    const QStringList args = app.arguments();
    const QString modo = args.value(1);
    if (modo == QLatin1String("falhas"))
        return confiabilidade::executarFalhas(valor(args, QStringLiteral("--falhas"), 1000),
                                              valor(args, QStringLiteral("--quedas"), 24));
    if (modo == QLatin1String("concorrencia"))
        return confiabilidade::executarConcorrencia(args.value(0),
                                                    valor(args, QStringLiteral("--estacoes"), 4),
                                                    valor(args, QStringLiteral("--caixas"), 2500));
    // Accepted but not listed in the usage line; it receives the whole argument list and reads its
    // own options.
    if (modo == QLatin1String("estacao"))
        return confiabilidade::executarEstacao(args);
    if (modo == QLatin1String("resistencia"))
        return confiabilidade::executarResistencia(valor(args, QStringLiteral("--pesagens"), 10000));
    std::fprintf(stderr, "usage: %s falhas|concorrencia|resistencia [options]\n", argv[0]);
    return 2;
}
