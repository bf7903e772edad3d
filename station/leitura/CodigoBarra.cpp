/*
 * Recognises a bar code by its prefix and cuts it into fields at fixed positions. Nothing here
 * keeps state or raises an error: unusable parts come back as empty optionals, zeros or false
 * flags, for the caller to judge. Further helpers cut a box number by a configured layout and
 * convert the side between letter and digit.
 */
#include "station/leitura/CodigoBarra.h"

namespace desossa::station {

namespace {

constexpr int kTamanhoRastreado = 16;
constexpr int kTamanhoAgrupado = 19;

bool soImprimiveis(const QString& texto)
{
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

int ladoDaBanda(const QString& banda)
{
    if (banda == QLatin1String("A") || banda == QLatin1String("1"))
        return 1;
    if (banda == QLatin1String("B") || banda == QLatin1String("2"))
        return 2;
    return 0;
}

} // namespace

std::optional<qint64> numeroDeDigitos(const QString& texto)
{
    // Eighteen digits always fit in a qint64, while nineteen could overflow. Signs, spaces and
    // non-ASCII digits give no number.
    if (texto.isEmpty() || texto.size() > 18)
        return std::nullopt;
    qint64 valor = 0;
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - '0');
    }
    return valor;
}

CodigoBarra reconhecerCodigo(const QString& recebido)
{
    CodigoBarra c;
    c.codigo = recebido.trimmed();
    c.caracteresValidos = soImprimiveis(c.codigo);
    const QString& t = c.codigo;
    if (t.isEmpty())
        return c;

    if (t.startsWith(QLatin1Char('G'))) {
        c.tipo = TipoCodigo::Gancheira;
        c.idGancheira = numeroDeDigitos(t.mid(1, 15).trimmed());
    } else if (t.startsWith(QLatin1Char('P'))) {
        c.tipo = TipoCodigo::Pallet;
        c.idPallet = numeroDeDigitos(t.mid(1));
    } else if (t.startsWith(QLatin1String("OP")) || t.startsWith(QLatin1String("RP"))) {
        c.tipo = TipoCodigo::AgrupadoPorLote;
        const auto chave = numeroDeDigitos(t.mid(2, 9));
        const QString produto = t.mid(11, 8);
        // The parts add up to 19: prefix 2, key 9, product 8. OP00000012300004567 gives key 123
        // and product 00004567, kept as text so its leading zeros survive.
        c.agrupadoValido = t.size() == kTamanhoAgrupado && chave && numeroDeDigitos(produto);
        if (c.agrupadoValido) {
            c.idChave = *chave;
            c.codigoProdutoAgrupado = produto;
        }
    } else {
        c.tipo = t.startsWith(QLatin1Char('R')) ? TipoCodigo::Rastreado : TipoCodigo::Caixa;
    }

    // A tracked label of the wrong length is still cut as far as it reaches: its refusals
    // name the side or piece that was read.
    if (c.tipo == TipoCodigo::Rastreado) {
        // R000000000001012 gives record 10, side 1 and piece 2. mid() past the end returns an
        // empty string, so short codes need no check here.
        c.tamanhoRastreado = t.size() == kTamanhoRastreado;
        c.registroAbateTexto = t.mid(1, 13);
        // A record cut short would read as a different number, so only all 13 characters are
        // converted.
        if (c.registroAbateTexto.size() == 13)
            c.idRegistroAbate = numeroDeDigitos(c.registroAbateTexto);
        c.bandaLida = t.mid(14, 1);
        c.banda = ladoDaBanda(c.bandaLida);
        c.pecaLida = t.mid(15, 1);
        if (const auto peca = numeroDeDigitos(c.pecaLida))
            c.tipoPeca = int(*peca);
    }
    return c;
}

NumeroCaixa cortarNumeroCaixa(const QString& codigo, const LayoutCodigoBarras& layout)
{
    NumeroCaixa n;
    if (layout.posicao <= 0)
        return n;
    n.esperado = layout.digitos + layout.digitosFabrica;
    // posicao counts from 1 and mid() from 0: position 3 with 6 + 2 digits takes 8 characters from
    // index 2. A short code leaves numero shorter than esperado.
    n.numero = codigo.mid(layout.posicao - 1, n.esperado);
    return n;
}

QString bandaEmDigito(const QString& codigo)
{
    // The length check guarantees that index 14, the side, exists. Other codes return unchanged.
    if (!codigo.startsWith(QLatin1Char('R')) || codigo.startsWith(QLatin1String("RP")) || codigo.size() < 15)
        return codigo;
    QString r = codigo;
    if (r.at(14) == QLatin1Char('A'))
        r[14] = QLatin1Char('1');
    else if (r.at(14) == QLatin1Char('B'))
        r[14] = QLatin1Char('2');
    return r;
}

QString letraBanda(const QString& banda)
{
    if (banda == QLatin1String("1"))
        return QStringLiteral("A");
    if (banda == QLatin1String("2"))
        return QStringLiteral("B");
    return banda;
}

} // namespace desossa::station
