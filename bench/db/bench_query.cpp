// A bound single-row SELECT through the layer against the same statement through raw libpq,
// on one throwaway cluster. Goal: the layer costs at most 10% more.
#include "db/Connection.h"
#include "db/Query.h"
#include "tests/support/PgCluster.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

// Ids run from 1 to 10000 without gaps, the range both loops draw their keys from, so each lookup
// finds one row. A new row count needs a new modulus in both benchmarks.
void prepare()
{
    testsupport::benchConnection()->execute(QStringLiteral(
        "create table bench_item (id integer primary key, descricao varchar(60), peso numeric(12,3), data date); "
        "insert into bench_item select g, 'Item ' || g, g * 1.25, date '2026-01-01' + (g % 300) "
        "from generate_series(1, 10000) g"));
}

// Apart from the parameter marker this must stay the statement of BM_Layer, or the two timings no
// longer compare.
const char* const kSql = "select id, descricao, peso, data from bench_item where id = $1";

void BM_RawLibpq(benchmark::State& state)
{
    PGconn* conn = testsupport::benchConnection()->handle();
    int id = 0;
    for (auto _ : state) {
        // Keys cycle: id 0 gives 1, 9999 gives 10000, 10000 gives 1 again. key must outlive the
        // call, as values points into its buffer.
        const QByteArray key = QByteArray::number(id++ % 10000 + 1);
        const char* values[] = {key.constData()};
        PGresult* res = PQexecParams(conn, kSql, 1, nullptr, values, nullptr, nullptr, 0);
        // The text belongs to res, so it is read before PQclear frees it.
        benchmark::DoNotOptimize(PQgetvalue(res, 0, 1));
        PQclear(res);
    }
}
BENCHMARK(BM_RawLibpq);

void BM_Layer(benchmark::State& state)
{
    int id = 0;
    for (auto _ : state) {
        db::Query q(QStringLiteral("select id, descricao, peso, data from bench_item where id = :id"));
        q.bind(QStringLiteral("id"), id++ % 10000 + 1);
        q.open();
        benchmark::DoNotOptimize(q.field(QStringLiteral("descricao")).asString());
    }
}
BENCHMARK(BM_Layer);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::BenchDatabase database;
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
