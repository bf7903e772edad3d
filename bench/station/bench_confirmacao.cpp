// Recording one weighing on a database of 500,000 entry lots and 1,000,000 weighings
// (gera_dados_estacao.sql on top of the demo rows): in the station window of order item 5001
// (mode "Leitor"), a box of quarters is read and its weighing confirmed at once ("F5 -
// &Confirma": checks, the recording of one piece, the box label written to a file port inside
// the transaction, the commit, the totals). Each iteration reads another box in stock. The
// reading alone (the same unit, nothing confirmed) is timed in the same run, so the
// confirmation's share is the difference. The same reading and confirmation also run through the
// station object without windows (no grid or totals afterwards), with the confirmation timed by
// itself.
// The reference is one INSERT of a weighing and its COMMIT through the same layer; goals: the
// confirmation within 5 times the reference and within 10 round trips.
#include "bench/station/BancadaEstacao.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "entries/U_PesagemDesossa.h"
#include "labels/Transporte.h"
#include "station/janela/U_PesagemDesossaDetalhe.h"
#include "tests/support/IdasEVoltas.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Shows nothing, but writes every message the station shows to the standard error.
class MensagensNoErro : public bancada::SemJanelas {
  public:
    int messageBox(desossa::MessageIcon icone, const QString& titulo, const QString& texto, int botoes,
                   int padrao) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(texto));
        return SemJanelas::messageBox(icone, titulo, texto, botoes, padrao);
    }
    int execWindow(QDialog& janela) override {
        for (const QLabel* rotulo : janela.findChildren<QLabel*>())
            if (!rotulo->text().trimmed().isEmpty())
                std::fprintf(stderr, "window %s: %s\n", qPrintable(janela.windowTitle()),
                             qPrintable(rotulo->text()));
        return SemJanelas::execWindow(janela);
    }
};

// Boxes of quarters in stock for order item 5001 (product 1001, slaughtered on its slaughter
// date, not blocked, not consumed), in label order.
QStringList caixasEmEstoque() {
    db::Query q(QStringLiteral(R"(
SELECT LE.NUMERO_CAIXA FROM KORVO_PCP.LOTE_ENTRADA LE
 WHERE LE.NUMERO_CAIXA LIKE '3%' AND LE.ID_QUARTEIO IS NOT NULL AND LE.SEQUENCIAL_PRODUTO = 1001
   AND LE.DATA_ABATE = current_date - 2 AND LE.BLOQUEADO = 0 AND LE.CANCELADO = 0 AND LE.EXPEDIDO = 0
   AND NOT EXISTS (SELECT 1 FROM KORVO_PEC.PESAGEM_DESOSSA PD WHERE PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)
 ORDER BY LE.NUMERO_CAIXA)"));
    q.open();
    QStringList numeros;
    for (; !q.eof(); q.next())
        numeros << q.field(0).asString();
    return numeros;
}

qint64 pesagens() {
    return db::selectValue(QStringLiteral("SELECT count(*) FROM KORVO_PEC.PESAGEM_DESOSSA")).asInteger();
}

TF_PesagemDesossaDetalhe* estacao = nullptr;
QStringList caixas;
int proxima = 0;
QString portaEtiqueta; // the file the labels are written to
double referenciaNs = 0;
double leituraNs = 0;

// Whether the stock still holds the boxes a run of n readings consumes; each box is recorded
// once, so repeated runs need a fresh database.
bool caixasBastam(benchmark::State& state, qint64 n) {
    if (caixas.size() - proxima >= n)
        return true;
    state.SkipWithError("not enough boxes left in stock for this run (run fewer repetitions)");
    return false;
}

// The next box, read in the station: in "Leitor" it is confirmed at once.
void lerEConfirmar() {
    estacao->LerCodigoBarraAcumulado(caixas.at(proxima++));
}

void BM_InsertCommit(benchmark::State& state) {
    db::Connection& c = *testsupport::benchConnection();
    qint64 id = 9000000;
    auto inserir = [&] {
        db::Transaction t(c);
        db::Query q(QStringLiteral(
            "INSERT INTO KORVO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, PESO,"
            " NOME_TERMINAL, DATA_MOVIMENTO, SEQUENCIAL_PRODUTO)"
            " VALUES (:ID, 5001, 20.5, 'BANCADA', current_date, 1001)"));
        q.bind(QStringLiteral("ID"), ++id);
        q.exec();
        t.commit();
    };
    state.counters["round_trips"] = testsupport::idasEVoltas(c, inserir);
    std::chrono::nanoseconds total{0};
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        inserir();
        total += std::chrono::steady_clock::now() - inicio;
    }
    referenciaNs = double(total.count()) / double(state.iterations());
    c.execute(QStringLiteral("DELETE FROM KORVO_PEC.PESAGEM_DESOSSA WHERE ID_PESAGEM_DESOSSA > 9000000"));
}
BENCHMARK(BM_InsertCommit)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The reading of a box label only: the station object without windows in mode "Leitor e
// Balança", where the accepted label opens the weighing and nothing is confirmed.
void BM_SoLeitura(benchmark::State& state) {
    using namespace desossa::station;
    bancada::EstacaoDemo<> leitura(5001);
    const QString codigo = caixas.last();
    auto ler = [&] {
        leitura.preparar(FormaEntrada::LeitorBalanca, QStringLiteral("1001"));
        leitura.estacao.lerCodigo(codigo);
    };
    state.counters["round_trips"] = testsupport::idasEVoltas(*testsupport::benchConnection(), ler);
    std::chrono::nanoseconds total{0};
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        ler();
        total += std::chrono::steady_clock::now() - inicio;
    }
    leituraNs = double(total.count()) / double(state.iterations());
}
BENCHMARK(BM_SoLeitura)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_LeituraEConfirmacao(benchmark::State& state) {
    if (!caixasBastam(state, state.max_iterations + 1))
        return;
    const qint64 antes = pesagens();
    const bancada::Etapas etapas = bancada::medirEtapas(lerEConfirmar);
    bancada::contarEtapas(state, etapas);
    bancada::imprimirIdasEVoltas("one reading and confirmation", etapas);
    if (pesagens() != antes + 1) {
        state.SkipWithError("the box was not recorded (see the messages above)");
        return;
    }
    std::chrono::nanoseconds total{0};
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        lerEConfirmar();
        total += std::chrono::steady_clock::now() - inicio;
    }
    const double media = double(total.count()) / double(state.iterations());
    state.counters["recorded"] = double(pesagens() - antes);
    if (referenciaNs > 0 && leituraNs > 0)
        state.counters["confirm_ratio_to_insert"] = (media - leituraNs) / referenciaNs;
    QFile etiquetas(portaEtiqueta);
    state.counters["label_bytes"] = double(etiquetas.size());
}
BENCHMARK(BM_LeituraEConfirmacao)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The same reading and confirmation through the station object without windows: the reading,
// and for the accepted label the confirmation's checks and recording (label to the same file
// port) as F5 runs them; no grid or totals afterwards. The confirmation is timed by itself, from
// its first read of the controls to its end steps.
class VistaCronometrada : public bancada::VistaSemJanela {
  public:
    std::chrono::nanoseconds tempo{0};

    desossa::station::confirmacao::EntradaConfirmacao entradaConfirmacao(bool remetentePacote) const override {
        inicio_ = std::chrono::steady_clock::now();
        return VistaSemJanela::entradaConfirmacao(remetentePacote);
    }
    void passosFinais() override { tempo += std::chrono::steady_clock::now() - inicio_; }

  private:
    mutable std::chrono::steady_clock::time_point inicio_;
};

class ConfirmacaoSemJanela : public bancada::EstacaoDemo<VistaCronometrada> {
  public:
    ConfirmacaoSemJanela() : EstacaoDemo(5001) { vista.porta = portaEtiqueta; }
    bool gravada = false;

    void ler(const QString& codigo) {
        const double peso = vista.peso;
        preparar(desossa::station::FormaEntrada::Leitor, QStringLiteral("1001"));
        vista.peso = peso;
        estacao.lerCodigo(codigo);
        gravada = vista.pesosConfirmados == 1;
    }
};

void BM_UnidadesSemJanela(benchmark::State& state) {
    if (!caixasBastam(state, state.max_iterations + 1))
        return;
    ConfirmacaoSemJanela unidades;
    // A box of the product's average weight.
    unidades.vista.peso =
        db::selectValue(
            QStringLiteral(
                "SELECT coalesce(PESO_BRUTO, 20) FROM KORVO_VEN.PRODUTO WHERE CODIGO_PRODUTO = '1001'"))
            .asFloat();
    const bancada::Etapas etapas = bancada::medirEtapas([&] { unidades.ler(caixas.at(proxima++)); });
    bancada::contarEtapas(state, etapas);
    bancada::imprimirIdasEVoltas("one reading and confirmation through the station object", etapas);
    if (!unidades.gravada) {
        state.SkipWithError("the box was not recorded by the station object");
        return;
    }
    unidades.vista.tempo = std::chrono::nanoseconds{0};
    for (auto _ : state)
        unidades.ler(caixas.at(proxima++));
    const double confirmacaoNs = double(unidades.vista.tempo.count()) / double(state.iterations());
    state.counters["confirm_us"] = confirmacaoNs / 1000;
    if (referenciaNs > 0)
        state.counters["confirm_ratio_to_insert"] = confirmacaoNs / referenciaNs;
}
BENCHMARK(BM_UnidadesSemJanela)->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "BANCADA");
    QApplication app(argc, argv);
    desossa::installSeam(std::make_unique<MensagensNoErro>());
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    // The station reads its label printer port from PORTIMPRESSORA.INI in the printer folder.
    qputenv("DESOSSA_WORK_DIR", pasta.path().toLocal8Bit());
    portaEtiqueta = pasta.filePath(QStringLiteral("etiquetas.prn"));
    {
        QFile ini(QDir(desossa::labels::pastaImpressora()).filePath(QStringLiteral("PORTIMPRESSORA.INI")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[F_PesagemDesossaDetalhe]\nPORTIMPRESSORA=" + portaEtiqueta.toUtf8() + "\n");
    }
    bancada::Pty balanca(pasta.filePath(QStringLiteral("balanca")));
    bancada::Pty leitor(pasta.filePath(QStringLiteral("leitor")));
    testsupport::BenchDatabase database;
    bancada::carregarDemoEDados(pasta.path());
    caixas = caixasEmEstoque();
    std::printf("%lld boxes in stock for order item 5001\n", static_cast<long long>(caixas.size()));
    {
        TF_PesagemDesossa lista;
        lista.FormShow();
        TF_PesagemDesossaDetalhe janela(lista);
        janela.show();
        QApplication::processEvents();
        estacao = &janela;
        bancada::imprimirPlanos("box label reading and confirmation", lerEConfirmar);
        benchmark::RunSpecifiedBenchmarks();
        estacao = nullptr;
        janela.close();
    }
    benchmark::Shutdown();
    return 0;
}
