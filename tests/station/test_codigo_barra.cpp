#include "station/leitura/CodigoBarra.h"

#include <gtest/gtest.h>

#include <optional>

using namespace desossa::station;

namespace {

struct Caso {
    QString codigo;
    TipoCodigo tipo;
    bool caracteresValidos;
    // Tracked label fields (checked for "R" codes).
    bool rastreadoValido = false;
    std::optional<qint64> registro = std::nullopt;
    int banda = 0;
    int peca = -1;
    // Hook rack, pallet, grouped-by-lot.
    std::optional<qint64> gancheira = std::nullopt;
    std::optional<qint64> pallet = std::nullopt;
    bool agrupadoValido = false;
};

QString repetido(QChar c, int n) {
    return QString(n, c);
}

} // namespace

TEST(CodigoBarra, ReconheceOTipoECortaOsCampos) {
    using T = TipoCodigo;
    const Caso casos[] = {
        // Nothing to read.
        {QStringLiteral(""), T::Vazio, true},
        {QStringLiteral("   \t "), T::Vazio, true},
        // Tracked quarter labels: 16 positions, side "1"/"2" or "A"/"B", piece 1 to 3.
        {QStringLiteral("R000000001234512"), T::Rastreado, true, true, 12345, 1, 2},
        {QStringLiteral("  R000000001234512 \r\n"), T::Rastreado, true, true, 12345, 1, 2},
        {QStringLiteral("R0000000012345A3"), T::Rastreado, true, true, 12345, 1, 3},
        {QStringLiteral("R0000000012345B1"), T::Rastreado, true, true, 12345, 2, 1},
        {QStringLiteral("R999999999999923"), T::Rastreado, true, true, 9999999999999, 2, 3},
        // Side 0 and 3, piece 0 and 4: recognised, not valid.
        {QStringLiteral("R000000001234501"), T::Rastreado, true, false, 12345, 0, 1},
        {QStringLiteral("R000000001234531"), T::Rastreado, true, false, 12345, 0, 1},
        {QStringLiteral("R000000001234510"), T::Rastreado, true, false, 12345, 1, 0},
        {QStringLiteral("R000000001234514"), T::Rastreado, true, false, 12345, 1, 4},
        {QStringLiteral("R0000000012345C1"), T::Rastreado, true, false, 12345, 0, 1},
        {QStringLiteral("R00000000123451X"), T::Rastreado, true, false, 12345, 1, -1},
        // Length boundaries: 15 and 17 positions are tracked codes of the wrong length.
        {QStringLiteral("R00000000123451"), T::Rastreado, true, false, 12345, 1, -1},
        {QStringLiteral("R0000000012345123"), T::Rastreado, true, false, 12345, 1, 2},
        // Letters where the slaughter record's digits belong.
        {QStringLiteral("R00000000ABCDE12"), T::Rastreado, true, false, std::nullopt, 1, 2},
        // "R" followed by anything but "P" starts a tracked label.
        {QStringLiteral("RX"), T::Rastreado, true, false, std::nullopt, 0, -1},
        {QStringLiteral("R"), T::Rastreado, true, false, std::nullopt, 0, -1},
        // "RP" and "OP" are grouped by lot, never tracked: 19 positions, key and product in digits.
        {QStringLiteral("RP00000123400001001"), T::AgrupadoPorLote, true, false, std::nullopt, 0, -1,
         std::nullopt, std::nullopt, true},
        {QStringLiteral("OP00000123400001001"), T::AgrupadoPorLote, true, false, std::nullopt, 0, -1,
         std::nullopt, std::nullopt, true},
        {QStringLiteral("OP0000012340000100"), T::AgrupadoPorLote, true},
        {QStringLiteral("OP000001234000010012"), T::AgrupadoPorLote, true},
        {QStringLiteral("RP0000012A400001001"), T::AgrupadoPorLote, true},
        {QStringLiteral("RP000001234000010A1"), T::AgrupadoPorLote, true},
        {QStringLiteral("RP12"), T::AgrupadoPorLote, true},
        // Hook racks: the id is positions 2-16, trimmed.
        {QStringLiteral("G123"), T::Gancheira, true, false, std::nullopt, 0, -1, 123},
        {QStringLiteral("G000000000000045"), T::Gancheira, true, false, std::nullopt, 0, -1, 45},
        {QStringLiteral("G12345678901234599"), T::Gancheira, true, false, std::nullopt, 0, -1,
         123456789012345},
        {QStringLiteral("G  77"), T::Gancheira, true, false, std::nullopt, 0, -1, 77},
        {QStringLiteral("G"), T::Gancheira, true},
        {QStringLiteral("GABC"), T::Gancheira, true},
        {QStringLiteral("G-5"), T::Gancheira, true},
        // Pallets: the id is positions 2 to the end.
        {QStringLiteral("P123"), T::Pallet, true, false, std::nullopt, 0, -1, std::nullopt, 123},
        {QStringLiteral("P"), T::Pallet, true},
        {QStringLiteral("P12X"), T::Pallet, true},
        {QStringLiteral("P") + repetido(QLatin1Char('9'), 19), T::Pallet, true},
        // Everything else is a box label; letters are compared as received.
        {QStringLiteral("00012345001"), T::Caixa, true},
        {QStringLiteral("12345678"), T::Caixa, true},
        {QStringLiteral("r000000001234512"), T::Caixa, true},
        {QStringLiteral("op00000123400001001"), T::Caixa, true},
        {repetido(QLatin1Char('9'), 10000), T::Caixa, true},
        // Control characters and bytes outside printable ASCII are never a valid code.
        {QStringLiteral("1234\u00015678"), T::Caixa, false},
        {QStringLiteral("1234") + QChar(0) + QStringLiteral("5678"), T::Caixa, false},
        {QStringLiteral("12345\u00e9"), T::Caixa, false},
        {QStringLiteral("R000000001234\u00e912"), T::Rastreado, false, false, std::nullopt, 1, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.left(40).toStdString());
        const CodigoBarra r = reconhecerCodigo(c.codigo);
        EXPECT_EQ(r.codigo, c.codigo.trimmed());
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.caracteresValidos, c.caracteresValidos);
        if (c.tipo == T::Rastreado) {
            EXPECT_EQ(r.rastreadoValido(), c.rastreadoValido);
            EXPECT_EQ(r.idRegistroAbate, c.registro);
            EXPECT_EQ(r.banda, c.banda);
            EXPECT_EQ(r.tipoPeca, c.peca);
        }
        EXPECT_EQ(r.idGancheira, c.gancheira);
        EXPECT_EQ(r.idPallet, c.pallet);
        EXPECT_EQ(r.agrupadoValido, c.agrupadoValido);
    }
}

TEST(CodigoBarra, CamposDoAgrupadoPorLote) {
    const CodigoBarra r = reconhecerCodigo(QStringLiteral("RP00000123400001001"));
    EXPECT_EQ(r.idChave, 1234);
    EXPECT_EQ(r.codigoProdutoAgrupado, QStringLiteral("00001001"));
}

TEST(CodigoBarra, NumeroDaCaixaPeloLayout) {
    struct CasoNumero {
        const char* codigo;
        LayoutCodigoBarras layout;
        const char* numero;
        bool valido;
    };
    const CasoNumero casos[] = {
        {"12345678", {1, 8, 0}, "12345678", true},
        // The factory code printed after the number belongs to it.
        {"00012345001", {1, 8, 3}, "00012345001", true},
        {"00012345", {1, 8, 3}, "00012345", false},
        {"0001234500", {1, 8, 3}, "0001234500", false},
        // The number inside a longer code.
        {"7890001234500199", {4, 8, 3}, "00012345001", true},
        {"78900012", {4, 8, 0}, "00012", false},
        // A length without layout: an empty number, expected empty.
        {"123", {}, "", true},
        {"", {1, 8, 0}, "", false},
    };
    for (const CasoNumero& c : casos) {
        SCOPED_TRACE(c.codigo);
        const NumeroCaixa n = cortarNumeroCaixa(QString::fromLatin1(c.codigo), c.layout);
        EXPECT_EQ(n.numero, QString::fromLatin1(c.numero));
        EXPECT_EQ(n.valido(), c.valido);
    }
}

TEST(CodigoBarra, LetraDaBandaEDigitos) {
    EXPECT_EQ(letraBanda(QStringLiteral("1")), QStringLiteral("A"));
    EXPECT_EQ(letraBanda(QStringLiteral("2")), QStringLiteral("B"));
    EXPECT_EQ(letraBanda(QStringLiteral("B")), QStringLiteral("B"));
    EXPECT_EQ(letraBanda(QStringLiteral("3")), QStringLiteral("3"));
    EXPECT_EQ(numeroDeDigitos(QStringLiteral("0042")), 42);
    EXPECT_EQ(numeroDeDigitos(QStringLiteral("999999999999999999")), 999999999999999999LL);
    for (const char* t : {"", " 1", "1 ", "-1", "+1", "1.5", "1e3", "9999999999999999999"})
        EXPECT_EQ(numeroDeDigitos(QString::fromLatin1(t)), std::nullopt) << t;
}
