// One field-layout label and one template label, rendered on a throwaway cluster and written to
// a file port. round_trips_per_label is measured on one label before the timed loop: libpq's
// trace logs one ReadyForQuery from the server per statement round trip.
#include "db/Connection.h"
#include "db/Query.h"
#include "labels/LayoutCampos.h"
#include "labels/Transporte.h"
#include "labels/U_EtiquetaZPL.h"
#include "tests/support/IdasEVoltas.h"
#include "tests/support/PgCluster.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace desossa::labels;

namespace {

// Has no FROM, so it yields one fixed row without reading a table. It is both the stored sql of
// the two layouts and an argument in BM_EtiquetaCampos; its column names must match the field
// contents and the << >> marks in prepare.
const QString kDados = QStringLiteral(
    "SELECT :NUMERO_CAIXA::text numero_caixa, 12.345::numeric peso, 'Picanha'::varchar produto,"
    " timestamp '2026-03-05 07:08:00' data_producao");

// Both %1 marks take the same text, as arg replaces each occurrence. Its quotes are doubled
// because it lands inside an SQL literal: 'Picanha' becomes ''Picanha''. Undoubled, the first
// inner quote would end the literal.
void prepare()
{
    testsupport::benchConnection()->execute(QStringLiteral(
        "INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta) VALUES"
        " (1, 'Campos', 1, 0, '%1', NULL),"
        " (2, 'Modelo', 1, 1, '%1', '^XA^FO50,50^FD<<produto>>^FS^FO50,100^FD<<peso>> kg^FS^FO50,150^BC^FD<<numero_caixa>>^FS^XZ');"
        "INSERT INTO korvo_ven.layout_exp_registro VALUES (1, 1, 1, 1), (2, 1, 2, 0);"
        "INSERT INTO korvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, formato, tamanho)"
        " VALUES (1, 1, 1, 'V', 'produto', NULL, 20), (2, 1, 2, 'V', 'peso', 'FM9990D000', 10),"
        "        (3, 2, 1, 'V', 'data_producao', 'DD/MM/YYYY', NULL), (4, 2, 2, 'C', ' ', NULL, NULL),"
        "        (5, 2, 3, 'V', 'numero_caixa', NULL, NULL)")
                                 .arg(QString(kDados).replace(QLatin1Char('\''), QLatin1String("''"))));
}

void BM_EtiquetaCampos(benchmark::State& state)
{
    QTemporaryDir dir;
    // The port is a plain path in a temporary directory; dir must outlive the loop, as its
    // destructor deletes the directory.
    const QString porta = dir.filePath(QStringLiteral("LPT1"));
    auto etiqueta = [&] {
        const EtiquetaCampos e = gerarEtiquetaCampos(testsupport::benchConnection(), VarianteCampo::Gerador, 1, kDados,
                                                     [](db::Query& q) { q.bind("NUMERO_CAIXA", "00001234"); });
        // Opened and closed once per label, so both costs are part of the measured time.
        auto saida = abrirDispositivo(porta, Codificacao::Latin1);
        for (const QString& linha : e.linhas)
            saida->escrever(linha + QStringLiteral("\r\n"));
        saida->fechar();
    };
    state.counters["round_trips_per_label"] = testsupport::idasEVoltas(*testsupport::benchConnection(), etiqueta);
    for (auto _ : state)
        etiqueta();
}
BENCHMARK(BM_EtiquetaCampos);

void BM_EtiquetaModelo(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString porta = dir.filePath(QStringLiteral("LPT1"));
    TParametrosEtiquetaList lista;
    // The name has to match the :NUMERO_CAIXA parameter of the stored statement.
    lista.Add({QStringLiteral("NUMERO_CAIXA"), QStringLiteral("00001234"), TipoDados::Texto});
    auto etiqueta = [&] {
        ImprimirEtiquetaZPL(lista, porta, QString(), QStringLiteral("1"), 2, testsupport::benchConnection(), QStringLiteral("Data_Base"));
    };
    state.counters["round_trips_per_label"] = testsupport::idasEVoltas(*testsupport::benchConnection(), etiqueta);
    for (auto _ : state)
        etiqueta();
}
BENCHMARK(BM_EtiquetaModelo);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The cluster must exist before prepare inserts the layouts, and the benchmarks need those
    // rows. Being a local, it is destroyed after Shutdown and before app.
    testsupport::BenchDatabase database;
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
