// Opening the weighing station on the demo database: the station's queries, its scale and
// reader ports (pseudo-terminals) and its window, from creation to closing, for the list's
// first order item. round_trips is measured on one opening before the timed loop.
#include "bench/station/BancadaEstacao.h"
#include "entries/U_PesagemDesossa.h"
#include "station/janela/U_PesagemDesossaDetalhe.h"
#include "tests/support/IdasEVoltas.h"
#include "tests/support/PgCluster.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_AberturaEstacao(benchmark::State& state)
{
    TF_PesagemDesossa lista;
    lista.FormShow();
    if (!lista.hasCurrentItem()) {
        state.SkipWithError("the demo list has no order item");
        return;
    }
    auto abrir = [&] {
        TF_PesagemDesossaDetalhe estacao(lista);
        estacao.show();
        QApplication::processEvents();
        estacao.close();
    };
    state.counters["round_trips"] = testsupport::idasEVoltas(*testsupport::benchConnection(), abrir);
    for (auto _ : state)
        abrir();
}
BENCHMARK(BM_AberturaEstacao)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "BANCADA");
    QApplication app(argc, argv);
    desossa::installSeam(std::make_unique<bancada::SemJanelas>());
    QTemporaryDir pasta;
    bancada::Pty balanca(pasta.filePath(QStringLiteral("balanca")));
    bancada::Pty leitor(pasta.filePath(QStringLiteral("leitor")));
    testsupport::BenchDatabase database;
    bancada::carregarDemo(pasta.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
