// Recording a Tendal pallet of 1,000 labels on the database of 500,000 entry lots and 1,000,000
// weighings (gera_dados_estacao.sql on top of the demo rows): the station of order item 5002
// (ALCATRA, a product of the Tendal sales line, as the demo's pallet P61, on the demo's
// reprocessing order) reads the pallet's code in mode "Leitor e Balança", which loads its labels, and the
// weighing is confirmed by the station object's F5 (its checks, then the real confirmarPalletTendal): every
// label validated, its share of the weight within the limits, one weighing recorded per label, the pallet
// dismantled and the whole committed.
// Only the confirmation is timed; each iteration records another pallet. Goal: one pallet within 2 s.
#include "bench/station/BancadaEstacao.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace desossa::station;

constexpr int kEtiquetas = 1000;
constexpr int kPallets = 4;    // one per iteration, the first one for the round trips
constexpr int kPrimeiro = 901; // ids of the pallets

// The station object for order item 5002 of line 10 without windows; every message is counted
// and written to the standard error.
class VistaContada : public bancada::VistaSemJanela {
  public:
    void mostrar(const Decisao& d) override {
        VistaSemJanela::mostrar(d);
        for (const Aviso& a : d.avisos)
            std::fprintf(stderr, "message: %s\n", qPrintable(a.texto));
    }
};

class EstacaoBancada : public bancada::EstacaoDemo<VistaContada> {
  public:
    EstacaoBancada() : EstacaoDemo(5002) {}

    // Reads the pallet's code; true when its labels are loaded to be weighed.
    bool lerPallet(int idPallet) {
        preparar(FormaEntrada::LeitorBalanca, QStringLiteral("1002"));
        estacao.lerCodigo(QStringLiteral("P") + QString::number(idPallet));
        return estacao.estado.vLendoPalletTendal && !estacao.estado.cdsPalletTendal.empty();
    }

    // "F5 - &Confirma" with the pallet's weight captured by the scale, weighing by hand
    // (ChkPesagemManual).
    void confirmar(double peso) {
        estacao.estado.Peso_Gravar = peso;
        estacao.estado.PermiteGravar = true;
        vista.peso = peso;
        vista.pesagemManual = true;
        estacao.iniciar([&] { estacao.B_ConfirmaClick(); });
    }
};

// Pallets 901..: kEtiquetas boxes of ALCATRA each, in stock, of the product's average weight
// give or take 10 %, so that every share lies within the weight limits. Order 500 goes back to
// the demo's reprocessing operation, under which the demo weighs its Tendal pallet: the boxes of
// a sales-line product come from no quarter, which a deboning order's destination rules refuse.
void criarPallets() {
    testsupport::benchConnection()->execute(QStringLiteral(R"(
UPDATE korvo_pcp.tabela_pcp SET operacao = 'R' WHERE id_tabela_pcp = 500;
INSERT INTO korvo_pcp.pallet (id_pallet, desmontar_automatico)
SELECT p, 0 FROM generate_series(%1, %1 + %2 - 1) p;
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_producao, data_validade, codigo_sif, id_pallet)
SELECT 5000000 + p * %3 + g, lpad((91000000 + p * %3 + g)::text, 8, '0'), 1002, 1, 1,
       round(coalesce(nullif(PR.peso_bruto, 0), 20) * (0.9 + (g % 21) / 100.0), 3), 1, current_date - 2,
       current_date + 20, '1234', p
  FROM generate_series(%1, %1 + %2 - 1) p CROSS JOIN generate_series(1, %3) g
  JOIN korvo_ven.produto PR ON PR.sequencial_produto = 1002;
ANALYZE korvo_pcp.lote_entrada;
)")
                                                .arg(kPrimeiro)
                                                .arg(kPallets)
                                                .arg(kEtiquetas));
}

qint64 pesagens() {
    return db::selectValue(QStringLiteral("SELECT count(*) FROM KORVO_PEC.PESAGEM_DESOSSA")).asInteger();
}

void BM_ConfirmarPalletTendal(benchmark::State& state) {
    EstacaoBancada estacao;
    int pallet = kPrimeiro;
    // One pallet read and its weighing confirmed: the confirmation's time and round trips.
    auto pesar = [&](std::chrono::nanoseconds& tempo, int& idas) {
        if (!estacao.lerPallet(pallet++)) {
            state.SkipWithError("the pallet was not loaded (see the messages above)");
            return false;
        }
        qint64 peso = 0;
        for (const EstadoEstacao::LinhaPallet& l : estacao.estacao.estado.cdsPalletTendal)
            peso += l.PESO_LOTE_ENTRADA;
        const qint64 antes = pesagens();
        const auto inicio = std::chrono::steady_clock::now();
        const bancada::Etapas etapas = bancada::medirEtapas([&] { estacao.confirmar(double(peso) / 1000); });
        idas = etapas.antes + etapas.transacao + etapas.depois;
        if (pallet == kPrimeiro + 1)
            bancada::imprimirResumoIdasEVoltas("a Tendal pallet's confirmation", etapas);
        tempo += std::chrono::steady_clock::now() - inicio;
        if (pesagens() != antes + kEtiquetas || estacao.vista.recusas != 0) {
            state.SkipWithError("the pallet was not recorded (see the messages above)");
            return false;
        }
        return true;
    };
    std::chrono::nanoseconds tempo{0};
    int idas = 0;
    bool primeiro = true;
    for (auto _ : state) {
        if (!pesar(tempo, idas))
            return;
        if (primeiro) {
            state.counters["round_trips"] = idas;
            state.counters["round_trips_per_label"] = double(idas) / kEtiquetas;
            primeiro = false;
        }
    }
    state.counters["labels"] = kEtiquetas;
    state.counters["confirm_ms"] = double(tempo.count()) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_ConfirmarPalletTendal)->Unit(benchmark::kMillisecond)->Iterations(kPallets);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "BANCADA");
    QApplication app(argc, argv);
    desossa::installSeam(std::make_unique<bancada::SemJanelas>());
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    bancada::Pty balanca(pasta.filePath(QStringLiteral("balanca")));
    bancada::Pty leitor(pasta.filePath(QStringLiteral("leitor")));
    testsupport::BenchDatabase database;
    bancada::carregarDemoEDados(pasta.path());
    criarPallets();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
