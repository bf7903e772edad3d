// Label rendering from a row: template placeholders, print lines of a field layout and
// UTF-16 hex fields.
//
// Input: a byte with two bits for each of four columns (record 0 or 1; a "U" field), then parts
// separated by 0x01: the template, then column name and value pairs.
#include "Entrada.h"

#include "frame/DbHelpers.h"
#include "labels/LayoutCampos.h"
#include "labels/U_EtiquetaZPL.h"

using namespace desossa::labels;
using desossa::fuzz::Entrada;

namespace {

bool semMarcadores(const QString& t)
{
    return !t.contains(QLatin1Char('<')) && !t.contains(QLatin1Char('>'));
}

// Little-endian UTF-16 as hex digits, as the statements write "U" fields.
QString hexUtf16(const QString& texto)
{
    QByteArray bytes;
    for (QChar c : texto)
        bytes += char(c.unicode() & 0xff), bytes += char(c.unicode() >> 8);
    return QString::fromLatin1(bytes.toHex());
}

void verificarModelo(const QString& modelo, const QStringList& colunas, const QStringList& valores)
{
    const QString saida = preencherModelo(modelo, colunas, valores);
    if (!modelo.contains(QLatin1String("<<")))
        VERIFICA(saida == modelo);
    // One column whose name and values hold no markers: once its exact spelling occurs, no
    // spelling of it is left.
    if (colunas.size() != 1 || !semMarcadores(colunas[0]) || !semMarcadores(valores[0]) ||
        !semMarcadores(desossa::HexParaTexto(valores[0])) || modelo.contains(QLatin1String("<<<")))
        return;
    for (const QString& marca : {QStringLiteral("<<") + colunas[0] + QStringLiteral(">>"),
                                 QStringLiteral("<<UNICODE ") + colunas[0] + QStringLiteral(">>")})
        if (modelo.contains(marca))
            VERIFICA(!saida.contains(marca, Qt::CaseInsensitive));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    Entrada e(dados, tamanho);
    const std::uint8_t registros = e.byte();
    const QList<QByteArray> partes = e.resto().split('\x01');
    const QString modelo = QString::fromUtf8(partes.value(0));
    QStringList colunas, valores;
    QVector<double> ordens;
    QVector<bool> unicode;
    for (qsizetype i = 1; i + 1 < partes.size(); i += 2) {
        colunas << QString::fromUtf8(partes[i]);
        valores << QString::fromUtf8(partes[i + 1]);
        // Two bits per column: its record (0-1) and whether it is a "U" field.
        const int bits = registros >> (2 * ((i / 2) % 4));
        ordens << double(bits & 1);
        unicode << bool(bits & 2);
    }
    verificarModelo(modelo, colunas, valores);

    // One print line per run of columns of the same record: their values joined, without blanks
    // or control characters at either end.
    qsizetype mudancas = 0;
    for (qsizetype i = 1; i < ordens.size(); ++i)
        mudancas += ordens[i] != ordens[i - 1];
    const QStringList linhas = linhasEtiqueta({valores}, ordens);
    VERIFICA(linhas.size() == mudancas + 1);
    const QString juntos = valores.join(QString());
    for (const QString& linha : linhas) {
        VERIFICA(juntos.contains(linha));
        if (!linha.isEmpty())
            VERIFICA(linha.front().unicode() > 32 && linha.back().unicode() > 32);
    }
    // A "U" field decodes to the text it was encoded from; other fields pass as they are.
    QStringList codificados = valores;
    for (qsizetype i = 0; i < codificados.size(); ++i)
        if (unicode[i])
            codificados[i] = hexUtf16(valores[i]);
    VERIFICA(textoUnicode({codificados}, unicode) == valores.join(QString()));
    desossa::HexParaTexto(modelo);
    return 0;
}
