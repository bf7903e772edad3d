// Feeding a plain pallet of 1,000 labels in mode "Leitor" on the demo database, through the
// dispatcher as the station reads a "P" code: every label validated twice (the validation pass
// and the box-label reading of the registration), then consumed in one transaction by the
// server. Each run happens inside an outer transaction that is rolled back, so the pallet is
// fed again. Goal: one pallet within 2 s; round_trips_per_label stays bounded (it does not grow
// with the pallet).
#include "bench/station/BancadaEstacao.h"
#include "db/Query.h"
#include "tests/support/IdasEVoltas.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace desossa::station;

constexpr int kEtiquetas = 1000;
constexpr int kPallet = 900;

// The station object for order item 5001 of line 10 without windows: a "P" code fed at once.
class EstacaoBancada : public bancada::EstacaoDemo<> {
public:
    EstacaoBancada() : EstacaoDemo(5001) {}

    // Reads the pallet's code; true when every label was consumed.
    bool lerPallet()
    {
        preparar(FormaEntrada::Leitor, QStringLiteral("1001"));
        estacao.lerCodigo(QStringLiteral("P900"));
        return !estacao.estado.v_erro && vista.recusas == 0;
    }
};

// Pallet 900: kEtiquetas boxes of PICANHA in stock, of 10 to 30 kg.
void criarPallet()
{
    testsupport::benchConnection()->execute(QStringLiteral(R"(
INSERT INTO korvo_pcp.pallet (id_pallet) VALUES (900);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_producao, data_validade, codigo_sif, id_pallet)
SELECT 800000 + g, lpad((90000000 + g)::text, 8, '0'), 1001, 1, 1, 10 + (g % 21), 1, current_date - 2,
       current_date + 20, '1234', 900
  FROM generate_series(1, 1000) g;
ANALYZE korvo_pcp.lote_entrada;
)"));
}

void BM_AlimentarPallet(benchmark::State& state)
{
    db::Connection& conexao = *testsupport::benchConnection();
    EstacaoBancada estacao;
    auto alimentar = [&] {
        db::Transaction externa(conexao); // rolled back: the pallet stays in stock for the next run
        if (!estacao.lerPallet())
            state.SkipWithError("the pallet was refused");
    };
    const int idas = testsupport::idasEVoltas(conexao, alimentar);
    for (auto _ : state)
        alimentar();
    state.counters["labels"] = kEtiquetas;
    state.counters["round_trips"] = idas;
    state.counters["round_trips_per_label"] = double(idas) / kEtiquetas;
}
BENCHMARK(BM_AlimentarPallet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
    criarPallet();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
