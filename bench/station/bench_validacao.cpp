// Reading and validating one label on a database of 500,000 entry lots and 1,000,000
// weighings (gera_dados_estacao.sql on top of the demo rows): a box of quarters and a tracked
// quarter label, for order item 5001 in "Leitor e Balança", through the station object without
// windows. Each is timed twice: the whole reading (DataPacketLeitorPacket: pre-checks, dispatch,
// validation) and the validation unit alone; then the destination rules alone on each label. The reference is one indexed SELECT
// of an entry lot by its label number through the same layer, measured in the same run; goal: a
// reading within 5 times the reference.
// Before the timings the plan of every statement of both readings is printed.
#include "bench/station/BancadaEstacao.h"
#include "db/Query.h"
#include "station/leitura/ValidacaoEtiqueta.h"
#include "tests/support/IdasEVoltas.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace desossa::station;

// A box of quarters and a tracked label of record 1075200 / 1025200, slaughtered on the
// slaughter date of item 5001, in stock and never consumed.
const QString kCaixa = QStringLiteral("30100797");
const QString kRastreada = QStringLiteral("R000000102520011");

// The station object without windows as the window leaves it for order item 5001 of line 10.
struct EstacaoBancada : bancada::EstacaoDemo<> {
    EstacaoBancada() : EstacaoDemo(5001)
    {
        estacao.dados.parametrosVendas = bancada::linha(QStringLiteral(
            "SELECT P.ALMOXARIFADO_DEVOLUCAO, A.DESCRICAO, A.DEVOLUCAO FROM korvo_ven.parametros P "
            "LEFT JOIN korvo_mat.almoxarifado A ON A.CODIGO_ALMOXARIFADO = P.ALMOXARIFADO_DEVOLUCAO "
            "WHERE P.CODIGO_EMPRESA = 1"));
        estacao.dados.destino = verificaDestino(5001);
    }

    // A fresh reading of `codigo` in "Leitor e Balança", as the dispatcher starts it. The
    // station session goes on: the configuration it keeps (barcode layouts, the line's
    // procedência flag) stays.
    void novaLeitura(const QString& codigo)
    {
        EstadoEstacao& estado = estacao.estado;
        auto layouts = std::move(estado.layoutsCodigoBarras);
        const std::optional<bool> procedencia = estado.validacaoProcedenciaAtiva;
        preparar(FormaEntrada::LeitorBalanca, QStringLiteral("1001"));
        estado.layoutsCodigoBarras = std::move(layouts);
        estado.validacaoProcedenciaAtiva = procedencia;
        estado.Nova_Pesagem = false;
        estado.CodBarra = codigo;
        vista.controles.descricaoProduto = QStringLiteral("PICANHA BOVINA");
        vista.controles.etiqueta = codigo;
        vista.controles.leitorSerialAberto = false;
    }

    void lerCodigo(const QString& codigo)
    {
        novaLeitura(QString());
        estacao.lerCodigo(codigo);
    }
    // The validation unit alone on the label in CodBarra, through the station object.
    void validar(void (ValidacaoEtiqueta::*leitura)(), const QString& codigo)
    {
        novaLeitura(codigo);
        estacao.comLeitura([&](ControlesLeitura& c, AcoesLeitura& acoes) {
            (ValidacaoEtiqueta(estacao.estado, estacao.lista, estacao.dados, c, acoes).*leitura)();
        });
    }
    void validarCaixa() { validar(&ValidacaoEtiqueta::lerEtiquetaCaixa, kCaixa); }
    void validarRastreada() { validar(&ValidacaoEtiqueta::lerEtiquetaRastreabilidade, kRastreada); }
    bool aceita() const { return !estacao.estado.v_erro && vista.recusas == 0; }
};

EstacaoBancada* estacao = nullptr;
double referenciaNs = 0; // mean time of the indexed SELECT, set by the first benchmark

void selectIndexado()
{
    db::Query q(QStringLiteral("SELECT LE.ID_LOTE_ENTRADA, LE.PESO FROM KORVO_PCP.LOTE_ENTRADA LE"
                               " WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA"));
    q.bind(QStringLiteral("NUMERO_CAIXA"), kCaixa);
    q.open();
    benchmark::DoNotOptimize(q.rowCount());
}

// Times `trabalho` in the benchmark loop and adds round trips and the ratio to the reference.
template <class F> void medir(benchmark::State& state, F&& trabalho)
{
    trabalho();
    if (!estacao->aceita()) {
        state.SkipWithError("the label was refused");
        return;
    }
    state.counters["round_trips"] = testsupport::idasEVoltas(*testsupport::benchConnection(), trabalho);
    std::chrono::nanoseconds total{0};
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        trabalho();
        total += std::chrono::steady_clock::now() - inicio;
    }
    const double media = double(total.count()) / double(state.iterations());
    if (referenciaNs > 0)
        state.counters["ratio_to_select"] = media / referenciaNs;
}

void BM_SelectIndexado(benchmark::State& state)
{
    state.counters["round_trips"] = testsupport::idasEVoltas(*testsupport::benchConnection(), selectIndexado);
    std::chrono::nanoseconds total{0};
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        selectIndexado();
        total += std::chrono::steady_clock::now() - inicio;
    }
    referenciaNs = double(total.count()) / double(state.iterations());
}
BENCHMARK(BM_SelectIndexado)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_LeituraCaixa(benchmark::State& state)
{
    medir(state, [] { estacao->lerCodigo(kCaixa); });
}
BENCHMARK(BM_LeituraCaixa)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ValidacaoCaixa(benchmark::State& state)
{
    medir(state, [] { estacao->validarCaixa(); });
}
BENCHMARK(BM_ValidacaoCaixa)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_LeituraRastreada(benchmark::State& state)
{
    medir(state, [] { estacao->lerCodigo(kRastreada); });
}
BENCHMARK(BM_LeituraRastreada)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ValidacaoRastreada(benchmark::State& state)
{
    medir(state, [] { estacao->validarRastreada(); });
}
BENCHMARK(BM_ValidacaoRastreada)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The destination rules alone, as the confirmation's start runs them on the label a reading left
// (its lot, record and carcass weighing), in a memory of their own.
template <class Leitura> void regrasDestino(benchmark::State& state, Leitura leitura)
{
    (estacao->*leitura)();
    desossa::station::Estacao& e = estacao->estacao;
    e.comLeitura([&](ControlesLeitura& c, AcoesLeitura& acoes) {
        ValidacaoEtiqueta v(e.estado, e.lista, e.dados, c, acoes);
        const QString banda = QString::number(e.estado.banda);
        medir(state, [&] { v.validarExigenciasDestino(banda); });
    });
}

void BM_RegrasDestinoCaixa(benchmark::State& state)
{
    regrasDestino(state, &EstacaoBancada::validarCaixa);
}
BENCHMARK(BM_RegrasDestinoCaixa)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_RegrasDestinoRastreada(benchmark::State& state)
{
    regrasDestino(state, &EstacaoBancada::validarRastreada);
}
BENCHMARK(BM_RegrasDestinoRastreada)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "BANCADA");
    QApplication app(argc, argv);
    desossa::installSeam(std::make_unique<bancada::SemJanelas>());
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    testsupport::BenchDatabase database;
    bancada::carregarDemoEDados(pasta.path());
    {
        EstacaoBancada e;
        estacao = &e;
        int semIndice = bancada::imprimirPlanos("box label reading", [&] { e.lerCodigo(kCaixa); });
        semIndice += bancada::imprimirPlanos("tracked label reading", [&] { e.lerCodigo(kRastreada); });
        std::printf("Sequential scans of big tables in both readings: %d\n\n", semIndice);
        benchmark::RunSpecifiedBenchmarks();
        estacao = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
