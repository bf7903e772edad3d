// A code read at the station: its kind and fields, and the box number cut by a barcode layout.
//
// Input: layout position, digits and factory digits (signed bytes), then the code as UTF-8.
#include "Entrada.h"

#include "station/leitura/CodigoBarra.h"

using namespace desossa::station;
using desossa::fuzz::Entrada;

namespace {

bool soDigitos(const QString& t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !t.isEmpty();
}

// The number written back equals the digits it was read from (leading zeros aside).
void verificarNumero(const std::optional<qint64>& n, const QString& digitos)
{
    if (!n)
        return;
    VERIFICA(*n >= 0 && soDigitos(digitos));
    QString semZeros = digitos;
    while (semZeros.size() > 1 && semZeros.startsWith(QLatin1Char('0')))
        semZeros.remove(0, 1);
    VERIFICA(QString::number(*n) == semZeros);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    Entrada e(dados, tamanho);
    LayoutCodigoBarras layout;
    layout.posicao = e.comSinal();
    layout.digitos = e.comSinal();
    layout.digitosFabrica = e.comSinal();
    const QString recebido = QString::fromUtf8(e.resto());

    const CodigoBarra c = reconhecerCodigo(recebido);
    VERIFICA(c.codigo == recebido.trimmed());
    VERIFICA((c.tipo == TipoCodigo::Vazio) == c.codigo.isEmpty());
    verificarNumero(numeroDeDigitos(c.codigo), c.codigo);
    if (c.idPallet)
        verificarNumero(c.idPallet, c.codigo.mid(1));
    if (c.idGancheira)
        verificarNumero(c.idGancheira, c.codigo.mid(1, 15).trimmed());
    if (c.idRegistroAbate)
        verificarNumero(c.idRegistroAbate, c.codigo.mid(1, 13));
    if (c.rastreadoValido()) {
        VERIFICA(c.tipo == TipoCodigo::Rastreado && c.codigo.size() == 16 && c.caracteresValidos);
        VERIFICA(c.banda == 1 || c.banda == 2);
        VERIFICA(letraBanda(c.bandaLida) == QLatin1String(c.banda == 1 ? "A" : "B"));
    }
    if (c.agrupadoValido) {
        VERIFICA(c.tipo == TipoCodigo::AgrupadoPorLote && c.codigo.size() == 19 && c.caracteresValidos);
        VERIFICA(c.codigoProdutoAgrupado.size() == 8 && soDigitos(c.codigoProdutoAgrupado));
        verificarNumero(c.idChave, c.codigo.mid(2, 9));
    } else {
        VERIFICA(c.idChave == 0 && c.codigoProdutoAgrupado.isEmpty());
    }

    const NumeroCaixa n = cortarNumeroCaixa(c.codigo, layout);
    if (layout.posicao <= 0)
        VERIFICA(n.esperado == 0 && n.numero.isEmpty());
    if (n.valido()) {
        // A valid number is exactly the slice of the layout.
        VERIFICA(n.esperado >= 0 && n.numero.size() == n.esperado);
        if (n.esperado > 0)
            VERIFICA(c.codigo.mid(layout.posicao - 1, n.esperado) == n.numero);
    }
    return 0;
}
