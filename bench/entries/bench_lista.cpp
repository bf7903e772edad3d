// The production-entry list of one day of one line (about 25 order items) on a database of
// 100,000 order items and 1,000,000 weighings. Goal: one reload under 300 ms. The query
// plan of the list is printed before the timings.
#include "db/Connection.h"
#include "db/Query.h"
#include "entries/U_PesagemDesossa.h"
#include "tests/support/PgCluster.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void prepare()
{
    testsupport::runSqlFile(*testsupport::benchConnection(), QStringLiteral(DESOSSA_BENCH_DIR "/gera_dados.sql"));
}

// The plan of the list statement with the bindings of the window's last reload.
void printPlan(TF_PesagemDesossa& w)
{
    db::Query plan(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") + w.Q_PesagemDesossa.sql());
    plan.bind(QStringLiteral("ID_LINHA_PRODUCAO"), 10);
    plan.bind(QStringLiteral("DATA_DESOSSA"), w.dataDesossa());
    plan.bind(QStringLiteral("ID_LOCAL_PRODUCAO"), w.LocalProducao);
    plan.bind(QStringLiteral("TERMINAL"), w.NomeTerminal);
    plan.bind(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), 0);
    plan.bind(QStringLiteral("ID_PROCESSO"), 0);
    plan.bind(QStringLiteral("FILTRA_SITUACAO"), 0);
    for (const char* p : {"PROGRAMADA", "ATIVA", "DESATIVADA"})
        plan.bind(QString::fromLatin1(p), QStringLiteral("X"));
    plan.open();
    for (; !plan.eof(); plan.next())
        std::printf("%s\n", qPrintable(plan.field(0).asString()));
    std::printf("list rows: %d\n", w.Q_PesagemDesossa.rowCount());
}

TF_PesagemDesossa* lista = nullptr;

void BM_RecarregaLista(benchmark::State& state)
{
    for (auto _ : state) {
        lista->B_LocalizaClick();
        benchmark::DoNotOptimize(lista->Q_PesagemDesossa.rowCount());
    }
    state.counters["rows"] = lista->Q_PesagemDesossa.rowCount();
}
BENCHMARK(BM_RecarregaLista)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::BenchDatabase database;
    prepare();
    {
        TF_PesagemDesossa w;
        lista = &w;
        w.FormShow();
        printPlan(w);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        lista = nullptr;
    }
    return 0;
}
