// Scale frame parsers: frames per second of each routine (goal: at least 1,000,000/s), and
// of the packet splitter on a continuous stream.
#include "devices/ComPort.h"
#include "devices/U_RotinaBalanca.h"

#include <benchmark/benchmark.h>

using namespace desossa::devices;

namespace {

// Turns spaced hex into a string with one character per byte: Latin-1 maps 02 to U+0002, so
// character positions in a frame equal byte positions.
QString hex(const char* bytes)
{
    return QString::fromLatin1(QByteArray::fromHex(QByteArray(bytes).replace(' ', "")));
}

// Parameters and frame are built before the loop, so only lerQuadroFixo is timed; one iteration
// counts as one frame.
void rotinaFixa(benchmark::State& state, const char* modelo, int inicio, int fim, const char* estab,
                const char* quadroHex)
{
    TParametrosRotinaFixa p;
    p.BALANCA = QString::fromLatin1(modelo);
    p.Inicio_String = inicio;
    p.Fim_String = fim;
    p.Caracter_Estab = QString::fromLatin1(estab);
    p.POSICOES_ESTAB = 1;
    p.POSICOES_PESO = 2;
    p.TAMANHO_STRING = 7;
    p.numero_decimais = 3;
    const QString quadro = hex(quadroHex);
    for (auto _ : state)
        benchmark::DoNotOptimize(lerQuadroFixo(p, quadro));
    state.SetItemsProcessed(state.iterations());
}

void BM_Toledo(benchmark::State& state)
{
    rotinaFixa(state, "TOLEDO", 2, 13, "0", "02 20 30 20 30 31 32 33 34 35 30 30 30 30 30 30 0D");
}

void BM_Lider(benchmark::State& state)
{
    // Two whole frames, 12,340 and 12,345, each from 02 to 03 with E before the end, then a third
    // cut off after 12.
    rotinaFixa(state, "LIDER", 2, 3, "E", "02 31 32 2C 33 34 30 45 03 02 31 32 2C 33 34 35 45 03 02 31 32");
}

void BM_Digitron(benchmark::State& state)
{
    // No 02 byte here: the frame opens with the E passed as estab, then a space, 12.345 and 0D.
    rotinaFixa(state, "DIGITRON", 2, 13, "E", "45 20 31 32 2E 33 34 35 0D");
}

void BM_Generica(benchmark::State& state)
{
    TBalanca b;
    // Positions count from 1: the seven characters from 2 to 8 are a space and 12.345, and E
    // stands at 9.
    b.PosicaoInicioPeso = 2;
    b.TamanhoPeso = 7;
    b.CasasDecimaisPeso = 3;
    b.PosicaoCaracterEstabilizacao = 9;
    b.CaracterPesoEstavel = QStringLiteral("E");
    b.UtilizaEstabilizacaoBalanca = 1;
    const QString quadro = hex("02 20 31 32 2E 33 34 35 45 0D 0A");
    for (auto _ : state) {
        b.processarString(quadro);
        benchmark::DoNotOptimize(b.Peso());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CapturaFixa(benchmark::State& state)
{
    TParametrosRotinaFixa p;
    p.BALANCA = QStringLiteral("TOLEDO");
    p.Inicio_String = 2;
    p.Fim_String = 13;
    p.Caracter_Estab = QStringLiteral("0");
    p.numero_decimais = 3;
    const QString quadro = hex("02 20 30 20 30 31 32 33 34 35 30 30 30 30 30 30 0D");
    EstadoPesagem e;
    e.Pesando = true;
    const ContextoPesagem ctx;
    for (auto _ : state)
        benchmark::DoNotOptimize(LeituraFixa(e, ctx, lerQuadroFixo(p, quadro)));
    state.SetItemsProcessed(state.iterations());
}

// Continuous frames whose checksum byte equals the start character, in 64-byte reads.
void BM_DivisorPacotes(benchmark::State& state)
{
    TDivisorPacotes d;
    d.StartString = QByteArray(1, '\x02');
    d.StopString = QByteArray(1, '\r');
    d.IncludeStrings = true;
    QByteArray fluxo;
    // 64 frames of 18 bytes make 1152 bytes, 18 full reads of 64. The first read ends 10 bytes
    // into the fourth frame, so d has to carry a partial frame over to the next call.
    for (int i = 0; i < 64; ++i)
        fluxo += QByteArray::fromHex("02 34 30 20 30 37 39 39 39 39 30 30 30 30 30 30 0D 02");
    qsizetype quadros = 0;
    for (auto _ : state)
        for (qsizetype i = 0; i < fluxo.size(); i += 64)
            quadros += d.alimentar(fluxo.mid(i, 64)).size();
    // Counts the packets the splitter returned, since one iteration feeds the whole stream.
    state.SetItemsProcessed(quadros);
}

} // namespace

BENCHMARK(BM_Toledo);
BENCHMARK(BM_Lider);
BENCHMARK(BM_Digitron);
BENCHMARK(BM_Generica);
BENCHMARK(BM_CapturaFixa);
BENCHMARK(BM_DivisorPacotes);
BENCHMARK_MAIN();
