/*
 * Follows scale data from raw bytes to the decision to record a box, without a port or a window. A
 * byte stream is split into packets, a packet is cut into weight and stability by the fixed
 * routine or by TBalanca, and the weighing rules turn readings into colour, net weight and
 * capture. Frames are mostly written as hex text and converted by one helper. TBalanca, the
 * splitter and EstadoPesagem keep memory between calls, so the order of frames within a test is
 * part of what it checks. Refused input must never pass for a reading.
 */
#include "devices/ComPort.h"
#include "devices/U_RotinaBalanca.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using namespace desossa::devices;

namespace {

// "02 31 0D" -> the 8-bit text of those bytes.
QString hex(const char* bytes)
{
    // Latin-1 turns each byte into one character of the same value, so character positions in the
    // parsers equal byte positions in the frame.
    return QString::fromLatin1(QByteArray::fromHex(QByteArray(bytes).replace(' ', "")));
}

// Settings that fit each frame layout of the tables below. A name that is neither TOLEDO nor LIDER
// gets the positional layout, which serves both DIGITRON and the unknown model.
TParametrosRotinaFixa modelo(const char* nome)
{
    TParametrosRotinaFixa p;
    p.BALANCA = QString::fromLatin1(nome);
    if (p.BALANCA == QLatin1String("TOLEDO")) {
        p.Inicio_String = 0x02;
        p.Fim_String = 0x0D;
        p.Caracter_Estab = QStringLiteral("0");
        // The weight field has digits only, so the point is implied: "012345" reads as 12.345.
        p.numero_decimais = 3;
    } else if (p.BALANCA == QLatin1String("LIDER")) {
        p.Inicio_String = 0x02;
        p.Fim_String = 0x03;
        p.Caracter_Estab = QStringLiteral("E");
        // This layout carries its own decimal comma, so nothing is implied.
        p.numero_decimais = 0;
    } else {
        p.Inicio_String = 0x02;
        p.Fim_String = 0x0D;
        // Positions count from 1. In "E 12.345" followed by CR, the stability character is at 1
        // and the seven weight characters run from 2 to 8.
        p.POSICOES_ESTAB = 1;
        p.POSICOES_PESO = 2;
        p.TAMANHO_STRING = 7;
        p.Caracter_Estab = QStringLiteral("E");
        p.numero_decimais = 3;
    }
    return p;
}

struct CasoFixo {
    // Becomes the suffix of the test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* nome;
    const char* balanca;
    const char* quadro;
    // Accepted means that the frame was recognised; pesoValido says whether its weight text was a
    // weight. A frame can be accepted with its weight refused, and it may still be flagged stable,
    // so callers need both flags.
    bool aceito;
    bool pesoValido;
    double peso;
    bool estavel;
};

} // namespace

class QuadroFixo : public ::testing::TestWithParam<CasoFixo> {};

TEST_P(QuadroFixo, CutsWeightAndStability)
{
    const CasoFixo& c = GetParam();
    TParametrosRotinaFixa p = modelo(c.balanca);
    p.BALANCA = QString::fromLatin1(c.balanca);
    const TQuadroFixo q = lerQuadroFixo(p, hex(c.quadro));
    EXPECT_EQ(q.aceito, c.aceito);
    EXPECT_EQ(q.pesoValido, c.pesoValido);
    // Compared for refused frames too: their weight must be exactly 0, not a partly converted
    // number.
    EXPECT_DOUBLE_EQ(q.peso, c.peso);
    EXPECT_EQ(q.estavel, c.estavel);
}

// In ToledoStable the three characters after STX are status, "012345" is the weight and the six
// zeros are the tare, which does not enter the result. ToledoEndBeforeStart shows that a CR ahead
// of STX does not close a frame. In LiderMotion the last character is 'O' and not 'E', so 1.25 is
// read but not stable.
INSTANTIATE_TEST_SUITE_P(
    Modelos, QuadroFixo,
    ::testing::Values(
        // STX, status A, status B ('0' stable, '8' in motion), status C, 6 weight, 6 tare, CR.
        CasoFixo{"ToledoStable", "TOLEDO", "02 20 30 20 30 31 32 33 34 35 30 30 30 30 30 30 0D", true, true, 12.345,
                 true},
        CasoFixo{"ToledoMotion", "TOLEDO", "02 20 38 20 30 31 32 33 34 35 30 30 30 30 30 30 0D", true, true, 12.345,
                 false},
        CasoFixo{"ToledoWithoutEnd", "TOLEDO", "02 20 30 20 30 31 32 33 34 35 30 30 30 30 30 30", false, false, 0,
                 false},
        CasoFixo{"ToledoEndBeforeStart", "TOLEDO", "0D 02 20 30 20 30 31 32 33 34 35", false, false, 0, false},
        CasoFixo{"ToledoGarbageWeight", "TOLEDO", "02 20 30 20 30 31 58 33 34 35 30 30 30 30 30 30 0D", true, false,
                 0, true},
        // Two complete frames and a partial third: only the second one counts.
        CasoFixo{"LiderLastComplete", "LIDER", "02 31 32 2C 33 34 30 45 03 02 31 32 2C 33 34 35 45 03 02 31 32",
                 true, true, 12.345, true},
        CasoFixo{"LiderMotion", "LIDER", "02 20 20 31 2C 32 35 30 4F 03", true, true, 1.25, false},
        CasoFixo{"LiderWithoutStart", "LIDER", "31 32 2C 33 34 35 45 03", false, false, 0, false},
        // A DIGITRON frame needs only its end character.
        CasoFixo{"DigitronWithoutStart", "DIGITRON", "45 20 31 32 2E 33 34 35 0D", true, true, 12.345, true},
        CasoFixo{"DigitronMotion", "DIGITRON", "49 20 20 30 2E 38 30 30 0D", true, true, 0.8, false},
        CasoFixo{"DigitronWithoutEnd", "DIGITRON", "45 20 31 32 2E 33 34 35", false, false, 0, false},
        CasoFixo{"UnknownModel", "OUTRA", "02 20 30 20 30 31 32 33 34 35 0D", true, false, 0, false},
        // Weight texts that are no weight: the frame is accepted, its weight refused.
        CasoFixo{"ToledoExponent", "TOLEDO", "02 20 30 20 31 65 2B 33 30 30 30 30 30 30 30 30 0D", true, false, 0,
                 true},                                                            // "1e+300"
        CasoFixo{"ToledoSign", "TOLEDO", "02 20 30 20 2D 31 32 33 34 35 30 30 30 30 30 30 0D", true, false, 0,
                 true},                                                            // "-12345"
        CasoFixo{"LiderExponent", "LIDER", "02 31 65 33 30 30 45 03", true, false, 0, true},       // "1e300"
        CasoFixo{"LiderInfinity", "LIDER", "02 69 6E 66 45 03", true, false, 0, true},             // "inf"
        CasoFixo{"LiderNegative", "LIDER", "02 2D 35 2C 30 45 03", true, false, 0, true},          // "-5,0"
        CasoFixo{"LiderTwoPoints", "LIDER", "02 31 2C 32 2C 33 45 03", true, false, 0, true},      // "1,2,3"
        CasoFixo{"LiderTooManyDigits", "LIDER", "02 31 32 33 34 35 36 37 38 39 30 31 32 33 45 03", true, false, 0,
                 true},                                                            // 1,234,567,890,123 kg
        CasoFixo{"DigitronComma", "DIGITRON", "45 20 31 32 2C 33 34 35 0D", true, true, 12.345, true},
        CasoFixo{"DigitronSign", "DIGITRON", "45 2D 31 32 2E 33 34 35 0D", true, false, 0, true},  // "-12.345"
        CasoFixo{"DigitronExponent", "DIGITRON", "45 20 31 65 2B 33 30 30 0D", true, false, 0, true}), // "1e+300"
    [](const auto& info) { return std::string(info.param.nome); });

namespace {

// Continuous-output frames: STX, three status bytes (the second '0' stable, '8' in motion),
// six weight digits, six tare digits, CR, and a checksum byte (two's complement of the 7-bit
// sum of the others) that here and there equals STX.
#define ESTAVEL_79999 "02 34 30 20 30 37 39 39 39 39 30 30 30 30 30 30 0D"
// 2C + 38 equals 34 + 30, so the sum is 2FE as in the stable frame. Its low seven bits are 7E, and
// the checksum is again 02, the same value as STX.
#define MOVIMENTO_79999 "02 2C 38 20 30 37 39 39 39 39 30 30 30 30 30 30 0D"
// The sum here is 2E2, whose low seven bits are 62, so the checksum is 1E and cannot be taken for
// a start. These are macros so that neighbouring literals join into one stream.
#define ESTAVEL_12345 "02 34 30 20 30 31 32 33 34 35 30 30 30 30 30 30 0D"

struct CasoDivisor {
    const char* nome;
    // Delimiters are hex text; an empty start means that packets are bounded by the stop alone.
    const char* inicio;
    const char* fim;
    // Whether the delimiters stay in the packets that come out.
    bool incluir;
    const char* fluxo;
    std::vector<const char*> pacotes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const CasoDivisor& c, std::ostream* os)
{
    *os << c.nome;
}

// Feeds the stream whole, then byte by byte: both must give the same packets.
QList<QByteArray> dividir(const CasoDivisor& c, bool porByte)
{
    // A new splitter for each call, so bytes left pending by one run cannot reach the next.
    TDivisorPacotes d;
    d.StartString = QByteArray::fromHex(c.inicio);
    d.StopString = QByteArray::fromHex(c.fim);
    d.IncludeStrings = c.incluir;
    const QByteArray fluxo = QByteArray::fromHex(QByteArray(c.fluxo).replace(' ', ""));
    if (!porByte)
        return d.alimentar(fluxo);
    QList<QByteArray> pacotes;
    // One byte per call forces the splitter to keep its state between calls, even in the middle of
    // a two-byte stop.
    for (char b : fluxo)
        pacotes += d.alimentar(QByteArray(1, b));
    return pacotes;
}

} // namespace

class DivisorPacotes : public ::testing::TestWithParam<CasoDivisor> {};

TEST_P(DivisorPacotes, SplitsTheStream)
{
    const CasoDivisor& c = GetParam();
    QStringList esperados;
    // Both sides go through the same spaced hex form, so letter case and spacing in the table do
    // not matter and a failure prints readable bytes.
    for (const char* p : c.pacotes)
        esperados << QString::fromLatin1(QByteArray::fromHex(QByteArray(p).replace(' ', "")).toHex(' '));
    for (const bool porByte : {false, true}) {
        QStringList obtidos;
        for (const QByteArray& p : dividir(c, porByte))
            obtidos << QString::fromLatin1(p.toHex(' '));
        EXPECT_EQ(obtidos, esperados) << (porByte ? "byte by byte" : "whole");
    }
}

// A stray STX after a stop must not join the next packet: "02 41 0D 02 02 42 0D 02" gives 41 and
// 42, not 02 42. A stop before any start is noise, but with no start configured it ends a packet.
// When start and stop are the same byte, the second one closes the packet and does not restart it.
INSTANTIATE_TEST_SUITE_P(
    Fluxos, DivisorPacotes,
    ::testing::Values(
        CasoDivisor{"ChecksumEqualsStart", "02", "0D", true,
                    ESTAVEL_79999 " 02 " ESTAVEL_79999 " 02 " MOVIMENTO_79999 " 02 " ESTAVEL_12345 " 1E",
                    {ESTAVEL_79999, ESTAVEL_79999, MOVIMENTO_79999, ESTAVEL_12345}},
        CasoDivisor{"ChecksumEqualsStartWithoutStrings", "02", "0D", false, "02 41 0D 02 02 42 0D 02",
                    {"41", "42"}},
        CasoDivisor{"NoiseBeforeStart", "02", "0D", true, "31 0D 32 02 41 0D", {"02 41 0D"}},
        CasoDivisor{"TwoByteStop", "02", "0D 0A", true, "02 41 0D 0A 02 02 42 0D 0A", {"02 41 0D 0A", "02 42 0D 0A"}},
        CasoDivisor{"ReaderCode", "5D", "0D 0A", false, "5D 43 31 32 33 0D 0A 5D 39 39 0D 0A", {"43 31 32 33", "39 39"}},
        CasoDivisor{"NoStart", "", "0D", true, "41 42 0D 43 0D", {"41 42 0D", "43 0D"}},
        CasoDivisor{"StartEqualsStop", "7C", "7C", true, "7C 41 7C 7C 42 7C", {"7C 41 7C", "7C 42 7C"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(DivisorPacotes, UnfinishedPacketIsCapped)
{
    // A start and then a long run with neither another start nor a stop: the buffer stays
    // bounded and the next frame still comes through.
    for (const char* inicio : {"02", ""}) {
        // With start "02" the run of 'A' belongs to an open packet; with an empty start everything
        // is packet content. Both paths need the cap.
        TDivisorPacotes d;
        d.StartString = QByteArray::fromHex(inicio);
        d.StopString = QByteArray::fromHex("0D");
        d.IncludeStrings = true;
        EXPECT_TRUE(d.alimentar(QByteArray::fromHex("02")).isEmpty());
        // Forty rounds of 4096 bytes feed 163,840 bytes without a stop, and the limit is checked
        // after each round.
        for (int i = 0; i < 40; ++i) {
            EXPECT_TRUE(d.alimentar(QByteArray(4096, 'A')).isEmpty());
            ASSERT_LE(d.pendentes(), d.LimitePacote) << inicio;
        }
        // "41 0D" ends the long run. What becomes of that run is left open; only the last packet,
        // the complete frame after it, is compared.
        const QList<QByteArray> pacotes = d.alimentar(QByteArray::fromHex("41 0D 02 42 0D"));
        ASSERT_FALSE(pacotes.isEmpty()) << inicio;
        EXPECT_EQ(pacotes.last(), QByteArray::fromHex("02 42 0D")) << inicio;
    }
}

TEST(DivisorPacotes, ContinuousFramesReadRightByBothRoutines)
{
    // The packets of a stream whose checksums equal STX, read by the generic parser and by
    // the fixed routine of this frame layout.
    TDivisorPacotes d;
    d.StartString = QByteArray::fromHex("02");
    d.StopString = QByteArray::fromHex("0D");
    d.IncludeStrings = true;
    // The final 02 is the last frame's checksum. It has no stop after it, so it stays pending and
    // the count is four.
    const QList<QByteArray> pacotes = d.alimentar(QByteArray::fromHex(
        QByteArray(ESTAVEL_79999 " 02 " ESTAVEL_79999 " 02 " MOVIMENTO_79999 " 02 " ESTAVEL_79999 " 02")
            .replace(' ', "")));
    ASSERT_EQ(pacotes.size(), 4);

    TBalanca generica;
    // Counting from 1, STX is at 1, the status characters at 2 to 4 and the weight at 5 to 10.
    // "079999" with two decimals is 799.99.
    generica.PosicaoInicioPeso = 5;
    generica.TamanhoPeso = 6;
    generica.CasasDecimaisPeso = 2;
    generica.PosicaoCaracterEstabilizacao = 3;
    generica.CaracterPesoEstavel = QStringLiteral("0");
    generica.UtilizaEstabilizacaoBalanca = 1;
    TParametrosRotinaFixa fixa = modelo("TOLEDO");
    // modelo gives three decimals, which would read 79.999; both parsers must use the same two.
    fixa.numero_decimais = 2;
    // The third frame repeats the weight but is in motion, so its stability has to come from the
    // status character and not from the repetition.
    const bool estavel[] = {true, true, false, true};
    for (int i = 0; i < pacotes.size(); ++i) {
        const QString quadro = QString::fromLatin1(pacotes.at(i));
        generica.processarString(quadro);
        EXPECT_DOUBLE_EQ(generica.Peso(), 799.99) << i;
        EXPECT_EQ(generica.PesoEstavel(), estavel[i]) << i;
        const TQuadroFixo q = lerQuadroFixo(fixa, quadro);
        EXPECT_DOUBLE_EQ(q.peso, 799.99) << i;
        EXPECT_EQ(q.estavel, estavel[i]) << i;
    }
}

TEST(GramasDoTexto, DigitsStraightToGrams)
{
    // decimais places an implied point in kilograms before the change to grams. "12345" with 2 is
    // 123.45 kg, or 123,450 g; with 7 it is 1.2345 g and rounds to 1; "5" with -2 is 500 kg.
    const struct {
        const char* texto;
        int decimais;
        qint64 gramas; // -1: refused
    } casos[] = {
        {"12.345", 0, 12345},
        {" 012345 ", 3, 12345},
        {"12345", 2, 123450},
        {"0.3", 0, 300},
        {"1.2345", 0, 1235},        // finer than a gram: half up
        {"1.2344", 0, 1234},
        {"12345", 7, 1},
        {"5", 30, 0},
        {"5", -2, 500000},          // implied zeros
        {".5", 0, 500},
        {"5.", 0, 5000},
        {"999999999.999", 0, kPesoMaximoGramas},
        {"1000000000", 0, -1},      // above the largest weight
        {"000000000000000000000012345", 3, 12345},
        {"123456789012345678901234", 30, -1}, // too many digits
        {"1", -30, -1},
        {"", 0, -1},
        {"   ", 0, -1},
        {".", 0, -1},
        {"-1", 0, -1},
        {"+1", 0, -1},
        {"1e3", 0, -1},
        {"1E+300", 0, -1},
        {"inf", 0, -1},
        {"nan", 0, -1},
        {"0x10", 0, -1},
        {"1.2.3", 0, -1},
        {"1,5", 0, -1},
        {"1 5", 0, -1},
        {"\xd9\xa3", 0, -1},    // an Arabic-Indic digit
    };
    for (const auto& c : casos) {
        const std::optional<qint64> g = gramasDoTexto(QString::fromUtf8(c.texto), c.decimais);
        // Zero grams is a valid result ("5" with 30 decimals), so refusal is an empty optional and
        // must not be tested as zero.
        if (c.gramas < 0) {
            EXPECT_FALSE(g.has_value()) << c.texto << " " << c.decimais;
        } else {
            ASSERT_TRUE(g.has_value()) << c.texto << " " << c.decimais;
            EXPECT_EQ(*g, c.gramas) << c.texto << " " << c.decimais;
        }
    }
}

TEST(ExtrairUltimoQuadro, TakesTheLastCompleteFrame)
{
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"02 41 03", "41"},
        {"02 41 03 02 42 03 02 43", "42"},
        {"42 03 02 43 03", "43"},
        {"02 41", ""},
        {"03 03", ""},
        {"", ""},
    };
    // The result leaves out both delimiters. Of two complete frames the later one wins and an
    // unfinished tail is ignored; a leading end without a start does not count, and with no
    // complete frame the result is empty.
    for (const auto& c : casos)
        EXPECT_EQ(extrairUltimoQuadro(QChar(2), QChar(3), hex(c.texto)), hex(c.esperado)) << c.texto;
}

TEST(TestaReal, ConvertsWithPointDecimals)
{
    EXPECT_TRUE(TestaReal(QStringLiteral("12.345")));
    EXPECT_TRUE(TestaReal(QStringLiteral(" 012345 ")));
    // Negative numbers pass here while gramasDoTexto refuses them, so a true result does not mean
    // that the text is a usable weight.
    EXPECT_TRUE(TestaReal(QStringLiteral("-1.5")));
    EXPECT_FALSE(TestaReal(QStringLiteral("12,345")));
    EXPECT_FALSE(TestaReal(QStringLiteral("1,234.5")));
    EXPECT_FALSE(TestaReal(QStringLiteral("")));
    EXPECT_FALSE(TestaReal(QStringLiteral("12a")));
}

TEST(Arredondar2, RoundsOnThousandths)
{
    EXPECT_DOUBLE_EQ(arredondar2(12.345), 12.35);
    EXPECT_DOUBLE_EQ(arredondar2(12.344), 12.34);
    // Halves round away from zero on the negative side too.
    EXPECT_DOUBLE_EQ(arredondar2(-0.005), -0.01);
    EXPECT_DOUBLE_EQ(arredondar2(0.3), 0.3);
    // A weight field of twenty digits: too large to round, kept as it is.
    EXPECT_DOUBLE_EQ(arredondar2(1e20), 1e20);
    // The size check has to look at the magnitude, or large negative values would get past it.
    EXPECT_DOUBLE_EQ(arredondar2(-1e20), -1e20);
}

namespace {

// With estabilizacao 1 the stability character decides. With 0, verificacoes sets how many equal
// repeats are needed, and prt1 takes each reading as stable.
TBalanca balancaGenerica(int estabilizacao, int verificacoes, bool prt1 = false)
{
    TBalanca b;
    // Positions count from 1: STX is at 1, the weight at 2 to 8 and the stability character at 9.
    b.PosicaoInicioPeso = 2;
    b.TamanhoPeso = 7;
    b.CasasDecimaisPeso = 3;
    b.PosicaoCaracterEstabilizacao = 9;
    b.CaracterPesoEstavel = QStringLiteral("E");
    b.UtilizaEstabilizacaoBalanca = std::int16_t(estabilizacao);
    b.QuantidadeVerificacoesPeso = std::int16_t(verificacoes);
    b.UtilizaProtocoloPrt1 = prt1;
    return b;
}

} // namespace

TEST(TBalanca, WeightField)
{
    // STX, 7-character field, stability character, CR LF. Each case follows the stable frame
    // " 05.000", so that a refused field cannot pass for a repeat of it.
    const struct {
        // Three decimals are implied, so "001234" is 1.234. "12345.0" reads as 123.45, as if the
        // point were dropped and the decimals applied to 123450. A single comma is taken like a
        // point.
        const char* quadro;
        bool lido;
        double peso;
    } casos[] = {
        {"02 20 31 32 2E 33 34 35 45 0D 0A", true, 12.345},  // " 12.345"
        {"02 20 31 32 2C 33 34 35 45 0D 0A", true, 12.345},  // " 12,345"
        {"02 20 30 30 31 32 33 34 45 0D 0A", true, 1.234},   // digits only
        {"02 20 30 35 2E 30 30 30 45 0D 0A", true, 5.0},     // the same weight again
        {"02 2D 31 32 2E 33 34 35 45 0D 0A", false, 0.0},    // "-12.345"
        {"02 2D 30 30 2E 30 30 35 45 0D 0A", false, 0.0},    // "-00.005"
        {"02 2B 30 35 2E 30 30 30 45 0D 0A", false, 0.0},    // "+05.000"
        {"02 20 20 20 20 20 20 20 45 0D 0A", false, 0.0},    // blank field
        {"02 31 2C 32 33 34 2C 35 45 0D 0A", false, 0.0},    // a second comma
        {"02 20 30 35 2E 30 4F 30 45 0D 0A", false, 0.0},    // overload "05.0O0"
        {"02 31 65 2B 33 30 30 45 0D 0A", false, 0.0},       // "1e+300"
        {"02 31 2E 32 2E 33 34 45 0D 0A", false, 0.0},       // a second point "1.2.34"
        {"02 31 32 20 33 34 35 45 0D 0A", false, 0.0},       // a blank inside "12 345"
        {"02 31 32 33 34 35 2E 30 45 0D 0A", true, 123.45},  // "12345.0": the implied decimals place the point
        {"02 31 34 39 2E 39 39 39 45 0D 0A", true, 149.999}, // capacity 150 kg
        {"02 31 35 30 2E 30 30 31 45 0D 0A", false, 0.0},    // "150.001": above the capacity
    };
    for (const auto& c : casos) {
        TBalanca b = balancaGenerica(1, 0);
        // In grams, so 149.999 is 149,999 and passes, while 150.001 is 150,001 and is refused.
        b.CapacidadeGramas = 150'000;
        // A new parser per case starts from a known stable 5.0. A refused field must bring the
        // weight to 0; if the old value stayed, the window would go on showing the previous box.
        b.processarString(hex("02 20 30 35 2E 30 30 30 45 0D 0A"));
        ASSERT_DOUBLE_EQ(b.Peso(), 5.0);
        b.processarString(hex(c.quadro));
        EXPECT_EQ(b.PesoLido(), c.lido) << c.quadro;
        EXPECT_DOUBLE_EQ(b.Peso(), c.peso) << c.quadro;
        // The stability character 'E' does not make a frame without a reading stable.
        EXPECT_EQ(b.PesoEstavel(), c.lido) << c.quadro;
        // Processed only means that a frame was handled. It is true without a reading too, so
        // PesoLido is what tells the two apart.
        EXPECT_TRUE(b.StringProcessada());
    }
}

TEST(TBalanca, FrameWithoutReadingIsNeverARepeat)
{
    // A box of 12.345 stable by repetition, lifted; the scale drifts below zero and the next
    // box weighs the same. Stable needs two repeats; each row: frame, stable afterwards.
    const char* const caixa = "02 20 31 32 2E 33 34 35 4D 0D 0A";   // " 12.345"
    const char* const negativo = "02 2D 30 30 2E 30 30 35 4D 0D 0A"; // "-00.005"
    const struct {
        // The third box frame is stable after two repeats. The negative frames must neither count
        // as repeats of each other nor leave the earlier count standing: after them the box needs
        // three frames again, though its weight is the same 12.345.
        const char* quadro;
        bool estavel;
    } passos[] = {
        {caixa, false}, {caixa, false}, {caixa, true},
        {negativo, false}, {negativo, false}, {negativo, false}, {negativo, false},
        {caixa, false}, {caixa, false}, {caixa, true},
    };
    for (const bool prt1 : {false, true}) {
        // Stability by character is off, so the 'M' in these frames has no effect.
        TBalanca b = balancaGenerica(0, 2, prt1);
        for (std::size_t i = 0; i < std::size(passos); ++i) {
            b.processarString(hex(passos[i].quadro));
            // Compares pointers, not text: the rows hold the very pointers caixa and negativo.
            const bool lido = passos[i].quadro == caixa;
            EXPECT_EQ(b.PesoLido(), lido) << i + 1;
            EXPECT_DOUBLE_EQ(b.Peso(), lido ? 12.345 : 0.0) << i + 1;
            // Protocol 1 takes every reading as stable, never a frame without one.
            EXPECT_EQ(b.PesoEstavel(), prt1 ? lido : passos[i].estavel) << "prt1 " << prt1 << " frame " << i + 1;
        }
    }
}

TEST(TBalanca, StabilityByCharacter)
{
    TBalanca b = balancaGenerica(1, 0);
    b.processarString(hex("02 20 31 32 2E 33 34 35 45 0D 0A"));
    EXPECT_TRUE(b.PesoEstavel());
    // The weight is the same and only the character changed to 'M'; in this mode an equal weight
    // does not keep the reading stable.
    b.processarString(hex("02 20 31 32 2E 33 34 35 4D 0D 0A"));
    EXPECT_FALSE(b.PesoEstavel());
}

TEST(TBalanca, StabilityByRepetition)
{
    const struct {
        // Counts repeats after the first reading: with 2 the third reading is the first stable
        // one, with 1 the second. Zero never becomes stable unless protocol 1 is on.
        int verificacoes;
        bool prt1;
        std::vector<bool> estavel; // after each of five identical readings
    } casos[] = {
        {2, false, {false, false, true, true, true}},
        {1, false, {false, true, true, true, true}},
        {0, false, {false, false, false, false, false}},
        {0, true, {true, true, true, true, true}},
    };
    for (const auto& c : casos) {
        TBalanca b = balancaGenerica(0, c.verificacoes, c.prt1);
        for (std::size_t i = 0; i < c.estavel.size(); ++i) {
            b.processarString(hex("02 20 31 32 2E 33 34 35 4D 0D 0A"));
            EXPECT_EQ(b.PesoEstavel(), c.estavel[i]) << "verificacoes " << c.verificacoes << " leitura " << i + 1;
        }
    }
    // A different weight starts the count again.
    TBalanca b = balancaGenerica(0, 1);
    b.processarString(hex("02 20 31 32 2E 33 34 35 4D 0D 0A"));
    b.processarString(hex("02 20 31 32 2E 33 34 35 4D 0D 0A"));
    EXPECT_TRUE(b.PesoEstavel());
    // One gram more is already a different weight, so stability is lost at once.
    b.processarString(hex("02 20 31 32 2E 33 34 36 4D 0D 0A"));
    EXPECT_FALSE(b.PesoEstavel());
}

namespace {

// Builds an accepted frame with a valid weight, so the weighing rules can be tested without
// parsing text.
TQuadroFixo quadro(double peso, bool estavel)
{
    TQuadroFixo q;
    q.aceito = true;
    q.pesoValido = true;
    q.peso = peso;
    q.estavel = estavel;
    return q;
}

struct Leitura {
    double peso;
    bool estavel;
    // The capture expected right after this reading, given those before it.
    bool captura;
};

} // namespace

// Capture needs two equal stable readings in a row. In the first case 12.340 and 12.345 differ, so
// only the fourth reading captures. An unstable reading between two equal ones breaks the pair,
// and 0.8 is never captured however often it repeats.
TEST(LeituraFixa, PairCapture)
{
    const struct {
        const char* nome;
        std::vector<Leitura> leituras;
    } casos[] = {
        {"third reading",
         {{5.0, false, false}, {12.340, true, false}, {12.345, true, false}, {12.345, true, true}}},
        {"0.8 never, next box",
         {{0.8, true, false},
          {0.8, true, false},
          {0.8, true, false},
          {12.345, true, false},
          {12.345, true, true}}},
        {"unstable restarts the pair",
         {{0.0, false, false}, {12.345, true, false}, {12.0, false, false}, {12.345, true, false},
          {12.345, true, true}}},
    };
    ContextoPesagem ctx;
    for (const auto& c : casos) {
        // The pair memory lives in this object, so each case needs a new one. It also starts with
        // no new weighing pending: the unstable or light first reading of each case is what allows
        // a later pair to capture.
        EstadoPesagem e;
        e.Pesando = true;
        for (std::size_t i = 0; i < c.leituras.size(); ++i) {
            const Leitura& l = c.leituras[i];
            const ResultadoPesagem r = LeituraFixa(e, ctx, quadro(l.peso, l.estavel));
            EXPECT_EQ(r.capturar, l.captura) << c.nome << " leitura " << i + 1;
        }
    }
}

TEST(LeituraFixa, FreshWindowNeedsNewReadingAndClosedWeighingIgnores)
{
    ContextoPesagem ctx;
    EstadoPesagem e; // pair memory 0 and 0, no new weighing
    e.Pesando = true;
    EXPECT_FALSE(LeituraFixa(e, ctx, quadro(12.345, true)).capturar);
    EXPECT_FALSE(LeituraFixa(e, ctx, quadro(12.345, true)).capturar); // pair equal but Nova_Pesagem false

    // Pesando stays false here, so the reading is neither shown nor put into the pair memory, even
    // though a new weighing is pending.
    EstadoPesagem fechado;
    fechado.Nova_Pesagem = true;
    const ResultadoPesagem r = LeituraFixa(fechado, ctx, quadro(12.345, false));
    EXPECT_FALSE(r.exibir);
    EXPECT_EQ(fechado.nPeso1, 0.0);
}

TEST(LeituraFixa, DisplayAndNetWeight)
{
    ContextoPesagem ctx;
    ctx.taraExibida = 0.5;
    ctx.PesoMinimoBalanca = 2.0;
    ctx.pesagemManual = true;
    EstadoPesagem e;
    e.Pesando = true;
    e.Nova_Pesagem = true;
    // Empties the pair memory, so the capture at the end comes from the readings of this test.
    e.limparPar();
    // 1.5 gross less the 0.5 tare is 1.0 net, which is below the minimum of 2.0 and therefore red.
    ResultadoPesagem r = LeituraFixa(e, ctx, quadro(1.5, true));
    EXPECT_EQ(r.cor, CorPeso::Vermelho);
    EXPECT_DOUBLE_EQ(r.liquido, 1.0);
    EXPECT_TRUE(r.ajustarConfirma);
    EXPECT_TRUE(r.confirmaHabilitado); // manual weighing keeps the button enabled
    // Above the minimum the colour depends on stability: yellow while in motion, green once
    // stable.
    r = LeituraFixa(e, ctx, quadro(12.0, false));
    EXPECT_EQ(r.cor, CorPeso::Amarelo);
    r = LeituraFixa(e, ctx, quadro(12.0, true));
    EXPECT_EQ(r.cor, CorPeso::Verde);
    r = LeituraFixa(e, ctx, quadro(12.0, true));
    EXPECT_TRUE(r.capturar);
    // The weight to record is net: 12.0 less 0.5.
    EXPECT_DOUBLE_EQ(e.Peso_Gravar, 11.5);
}

TEST(LeituraGenerica, StableUnstableAndClosed)
{
    ContextoPesagem ctx;
    ctx.taraExibida = 0.5;
    ctx.taraSemRecipiente = 0.3;
    ctx.PesoMinimoBalanca = 2.0;

    EstadoPesagem e;
    e.Pesando = true;
    e.Nova_Pesagem = true;
    // Unlike the fixed routine, this one captures on a single stable reading, because stability
    // was already decided by the parser. The net weight is 12.345 less 0.5.
    ResultadoPesagem r = LeituraGenerica(e, ctx, 12.345, true);
    EXPECT_TRUE(r.capturar);
    EXPECT_EQ(r.cor, CorPeso::Verde);
    EXPECT_DOUBLE_EQ(e.Peso_Gravar, 11.845);

    // Same weight as the last recorded one after a label reading: not a new box.
    e.v_validar_nova_pesagem = true;
    // It differs from 11.845 by a tenth of a gram and must still count as the same weight, so the
    // comparison cannot be exact.
    ctx.pesoUltimoRegistro = 11.8449;
    r = LeituraGenerica(e, ctx, 12.345, true);
    EXPECT_FALSE(r.capturar);
    EXPECT_FALSE(e.Nova_Pesagem);
    EXPECT_FALSE(e.v_validar_nova_pesagem);

    // Unstable at or below 1 kg net re-arms.
    r = LeituraGenerica(e, ctx, 1.2, false);
    EXPECT_EQ(r.cor, CorPeso::Vermelho);
    EXPECT_TRUE(e.Nova_Pesagem);
    r = LeituraGenerica(e, ctx, 3.0, false);
    EXPECT_EQ(r.cor, CorPeso::Amarelo);

    // Stock control 2, mode "Leitor e Balança", no message, movement not "L": no capture.
    ctx.versaoControleEstoque = 2;
    ctx.modoEntrada = 3;
    ctx.vFormaMovimentacao = QStringLiteral("S");
    // The refused reading must leave the new weighing pending, or the next one, where only the
    // movement changes to "L", could not capture.
    EXPECT_FALSE(LeituraGenerica(e, ctx, 12.0, true).capturar);
    ctx.vFormaMovimentacao = QStringLiteral("L");
    EXPECT_TRUE(LeituraGenerica(e, ctx, 12.0, true).capturar);

    // Gross 0 or less: shown, nothing more.
    r = LeituraGenerica(e, ctx, 0.0, true);
    EXPECT_FALSE(r.capturar);
    EXPECT_FALSE(r.ajustarConfirma);
    EXPECT_EQ(r.cor, CorPeso::Vermelho);

    // Closed weighing: only re-arms at or below the minimum, without the container tare.
    EstadoPesagem f;
    // 2.3 less the 0.3 of taraSemRecipiente is 2.0, exactly the minimum, which is enough to
    // re-arm.
    r = LeituraGenerica(f, ctx, 2.3, true);
    EXPECT_FALSE(r.exibir);
    EXPECT_TRUE(f.Nova_Pesagem);
    // 2.4 less 0.3 is 2.1, above the minimum. With the displayed tare of 0.5 it would be 1.9 and
    // re-arm, so this case shows which tare is used.
    EstadoPesagem g;
    LeituraGenerica(g, ctx, 2.4, true);
    EXPECT_FALSE(g.Nova_Pesagem);
}

TEST(LeituraGenerica, FrameWithoutReadingShowsNoWeightAndCapturesNothing)
{
    ContextoPesagem ctx;
    ctx.taraExibida = 0.5;
    TBalanca b = balancaGenerica(1, 0);
    EstadoPesagem e;
    e.Pesando = true;
    e.Nova_Pesagem = true;
    b.processarString(hex("02 20 31 32 2E 33 34 35 45 0D 0A")); // " 12.345" stable
    // This overload takes the parser itself, so it can tell a frame without a reading from a
    // weight of zero.
    ResultadoPesagem r = LeituraGenerica(e, ctx, b);
    EXPECT_TRUE(r.capturar);
    EXPECT_FALSE(r.semLeitura);
    // The test stands in for the window here: the rule sets capturar, and the pending flag is
    // cleared by hand.
    e.Nova_Pesagem = false; // the confirmation recorded it

    // The box is lifted and the scale drifts below zero, still flagged stable.
    const QString negativo = hex("02 2D 30 30 2E 30 30 35 45 0D 0A"); // "-00.005"
    b.processarString(negativo);
    r = LeituraGenerica(e, ctx, b);
    EXPECT_FALSE(r.exibir);
    EXPECT_TRUE(r.semLeitura);
    EXPECT_FALSE(r.capturar);
    // A frame without a reading must not be taken for an empty scale, so it does not re-arm.
    EXPECT_FALSE(e.Nova_Pesagem);
    EXPECT_TRUE(r.ajustarConfirma);
    // With no weight on display there is nothing to confirm, so the button is turned off.
    EXPECT_FALSE(r.confirmaHabilitado);

    // Re-armed (a label was read) while the scale still sends no reading: no phantom box.
    e.Nova_Pesagem = true;
    b.processarString(negativo);
    r = LeituraGenerica(e, ctx, b);
    EXPECT_FALSE(r.capturar);
    EXPECT_TRUE(e.Nova_Pesagem);
    // Still the net weight of the first box; a frame without a reading does not overwrite it with
    // 0.
    EXPECT_DOUBLE_EQ(e.Peso_Gravar, 11.845);

    // Weighing closed: nothing to show or change.
    e.Pesando = false;
    r = LeituraGenerica(e, ctx, b);
    EXPECT_FALSE(r.semLeitura);
    EXPECT_FALSE(r.ajustarConfirma);
}

TEST(DecidirCaptura, AutomaticOrReader)
{
    EXPECT_TRUE(decidirCaptura(true, true, 3, QStringLiteral("L"), false).clicarConfirma);
    // Only the first argument differs from the call above: without it nothing is confirmed and the
    // reader is set up instead.
    AcaoCaptura a = decidirCaptura(false, true, 3, QStringLiteral("L"), false);
    EXPECT_FALSE(a.clicarConfirma);
    EXPECT_TRUE(a.ajustarLeitor);
    EXPECT_TRUE(a.leitor_usb);
    // Only the mode changes, from 3 to 0, and that alone turns the USB reader off.
    a = decidirCaptura(false, true, 0, QStringLiteral("L"), false);
    EXPECT_FALSE(a.leitor_usb);
    a = decidirCaptura(false, true, 2, QStringLiteral("S"), true);
    EXPECT_TRUE(a.leitor_usb);
}
