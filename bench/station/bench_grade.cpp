// The station's weighings grid for order item 5001 (10,004 weighings) on a database of 1,000,000
// weighings (gera_dados_estacao.sql on top of the demo rows): every row in one page (what the
// grid used to read after every recording), the first page, and opening it again for the same
// item with nothing new and with one new weighing (what a recording costs it now); and the
// totals the window reads with it after every recording (Q_Total of that item).
#include "bench/station/BancadaEstacao.h"
#include "station/janela/GradePesagens.h"
#include "station/selecao/Totais.h"
#include "tests/support/IdasEVoltas.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using desossa::station::GradePesagens;

const db::Value kItem = 5001;
const db::Value kLocal = 0;

// A fresh load with pages of state.range(0) rows: every row in one page, or the first page.
void BM_Carga(benchmark::State& state) {
    const int pagina = int(state.range(0));
    auto carregar = [pagina] {
        GradePesagens grade(nullptr, pagina);
        grade.abrir(kItem, kLocal);
        return grade.rowCount();
    };
    state.counters["round_trips"] = testsupport::idasEVoltas(*testsupport::benchConnection(), carregar);
    for (auto _ : state)
        benchmark::DoNotOptimize(carregar());
    state.counters["rows"] = carregar();
}
BENCHMARK(BM_Carga)->ArgName("page")->Arg(1000000)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_AbrirDeNovoSemNovas(benchmark::State& state) {
    GradePesagens grade;
    grade.abrir(kItem, kLocal);
    auto abrir = [&] { grade.abrir(kItem, kLocal); };
    state.counters["round_trips"] = testsupport::idasEVoltas(*testsupport::benchConnection(), abrir);
    for (auto _ : state)
        abrir();
}
BENCHMARK(BM_AbrirDeNovoSemNovas)->Unit(benchmark::kMillisecond);

void BM_AbrirDeNovoComUmaNova(benchmark::State& state) {
    db::Connection& c = *testsupport::benchConnection();
    GradePesagens grade;
    grade.abrir(kItem, kLocal);
    qint64 id = 9100000;
    auto inserir = [&] {
        db::Query q(
            QStringLiteral("INSERT INTO KORVO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, "
                           "PESO, NUMERO, DATA_MOVIMENTO, SEQUENCIAL_PRODUTO) "
                           "VALUES (:ID, 5001, 20.5, :ID, current_date, 1001)"));
        q.bind(QStringLiteral("ID"), ++id);
        q.exec();
    };
    inserir();
    state.counters["round_trips"] = testsupport::idasEVoltas(c, [&] { grade.abrir(kItem, kLocal); });
    for (auto _ : state) {
        state.PauseTiming();
        inserir();
        state.ResumeTiming();
        grade.abrir(kItem, kLocal);
    }
    state.counters["rows"] = grade.rowCount();
    c.execute(QStringLiteral("DELETE FROM KORVO_PEC.PESAGEM_DESOSSA WHERE ID_PESAGEM_DESOSSA > 9100000"));
}
BENCHMARK(BM_AbrirDeNovoComUmaNova)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_Totais(benchmark::State& state) {
    db::Query total(QString::fromUtf8(desossa::station::totais::sqlTotal));
    auto abrir = [&] {
        total.close();
        total.bind(QStringLiteral("ID_TABELA_PCP"), 500);
        total.bind(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("1001"));
        total.bind(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL"), QStringLiteral("1001"));
        total.bind(QStringLiteral("TIPO_LINHA"), QStringLiteral("N"));
        total.bind(QStringLiteral("DATA_PRODUCAO"), QDate::currentDate());
        total.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), kItem);
        total.open();
    };
    state.counters["round_trips"] = testsupport::idasEVoltas(*testsupport::benchConnection(), abrir);
    for (auto _ : state)
        abrir();
    state.counters["pieces"] = total.field(QStringLiteral("QTDE_REGISTRADA_PRODUTO")).asFloat();
}
BENCHMARK(BM_Totais)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    testsupport::BenchDatabase database;
    bancada::carregarDemoEDados(pasta.path());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
