#pragma once

#include <QString>

#include <optional>

namespace desossa::station {

// Kind of a code read at the station, by its first characters.
enum class TipoCodigo {
    Vazio,           // nothing left after trimming
    Gancheira,       // "G" + hook-rack id
    Pallet,          // "P" + pallet id
    AgrupadoPorLote, // "OP"/"RP" + key (9) + product code (8)
    Rastreado,       // "R" + slaughter record (13) + side + piece
    Caixa,           // anything else: a box label, numbered by the barcode layout
};

// Where the label number sits in a box code of one length (the barcode layout rows
// "NUMERO_CAIXA" and "CODIGO_FABRICA" of that length).
struct LayoutCodigoBarras {
    int posicao = 0;        // first position of the number, from 1; 0 when the length has no layout
    int digitos = 0;        // characters of the number
    int digitosFabrica = 0; // factory-code characters printed after the number (imprime_empresa = 1)
};

// The label number cut out of a box code; valid only when the slice has exactly the
// expected number of characters (a length without layout expects 0).
struct NumeroCaixa {
    QString numero;
    int esperado = 0;
    bool valido() const { return numero.size() == esperado; }
};

// A code read at the station, recognised and cut into its fields. Pure: knows nothing of
// ports, windows or the database. Number fields that are not made of digits are empty.
struct CodigoBarra {
    TipoCodigo tipo = TipoCodigo::Vazio;
    QString codigo;                 // the received text, trimmed
    bool caracteresValidos = true;  // printable ASCII only
    // Tracked quarter label.
    bool tamanhoRastreado = false;  // exactly 16 positions
    QString registroAbateTexto;     // positions 2-14
    std::optional<qint64> idRegistroAbate; // positions 2-14 when they are 13 digits
    QString bandaLida;              // position 15 as written
    int banda = 0;                  // "A"/"1" -> 1, "B"/"2" -> 2, otherwise 0
    QString pecaLida;               // position 16 as written
    int tipoPeca = -1;              // position 16 when it is a digit
    // Hook rack.
    std::optional<qint64> idGancheira; // positions 2-16, trimmed
    // Pallet.
    std::optional<qint64> idPallet; // positions 2 to the end
    // Grouped by lot.
    bool agrupadoValido = false;    // 19 positions with the key and product in digits
    qint64 idChave = 0;             // positions 3-11
    QString codigoProdutoAgrupado;  // positions 12-19

    bool rastreadoValido() const
    {
        return tamanhoRastreado && idRegistroAbate && banda != 0 && tipoPeca >= 1 && tipoPeca <= 3;
    }
};

CodigoBarra reconhecerCodigo(const QString& recebido);

// The label number of a box code by the layout of its length.
NumeroCaixa cortarNumeroCaixa(const QString& codigo, const LayoutCodigoBarras& layout);

// A tracked label with its side written as a digit ("A" -> "1", "B" -> "2" at position 15);
// other codes unchanged.
QString bandaEmDigito(const QString& codigo);

// Side as a letter for slaughter data: "1" -> "A", "2" -> "B", anything else unchanged.
QString letraBanda(const QString& banda);

// A whole number written in decimal digits only (1 to 18 of them); empty otherwise.
std::optional<qint64> numeroDeDigitos(const QString& texto);

} // namespace desossa::station
