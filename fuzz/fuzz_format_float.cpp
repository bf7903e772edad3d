// Number pictures: any picture with any value, and pictures of digits, thousands and decimals
// whose output must read back as the value rounded.
//
// Input: picture kind (integer '#' and '0' counts, thousands, '#' and '0' decimals), the value
// as 8 bytes, then a free picture as UTF-8.
#include "Entrada.h"

#include "frame/FormatFloat.h"

#include <cmath>
#include <cstring>

using desossa::FormatFloat;
using desossa::fuzz::Entrada;

namespace {

double valorDe(const QByteArray& bytes)
{
    double v = 0.0;
    std::memcpy(&v, bytes.leftJustified(sizeof v, '\0').constData(), sizeof v);
    return v;
}

// "##,##0.00#" and the like, from the parameter bytes.
QString figura(std::uint8_t a, std::uint8_t b, int& decimaisMinimos, int& decimaisMaximos)
{
    const int cardinais = a & 3, zeros = (a >> 2) & 3;
    const bool milhares = a & 16;
    decimaisMinimos = b & 7;
    decimaisMaximos = decimaisMinimos + ((b >> 3) & 3);
    QString f = QString(cardinais, QLatin1Char('#')) + QString(zeros, QLatin1Char('0'));
    if (milhares)
        f.insert(0, QStringLiteral("#,"));
    if (decimaisMaximos > 0)
        f += QLatin1Char('.') + QString(decimaisMinimos, QLatin1Char('0')) +
             QString(decimaisMaximos - decimaisMinimos, QLatin1Char('#'));
    // An empty picture is the shortest form, not a rounded one.
    return f.isEmpty() ? QStringLiteral("#") : f;
}

void verificarFigura(const QString& f, double valor, int decimaisMinimos, int decimaisMaximos)
{
    const QString s = FormatFloat(f, valor);
    QString numero = s;
    numero.remove(QLatin1Char(','));
    const qsizetype ponto = numero.indexOf(QLatin1Char('.'));
    const qsizetype decimais = ponto < 0 ? 0 : numero.size() - ponto - 1;
    VERIFICA(decimais >= decimaisMinimos && decimais <= decimaisMaximos);
    // An empty integer part ("#.00" for 0.5) reads as zero.
    const QString lido = numero.startsWith(QLatin1Char('.')) || numero.startsWith(QLatin1String("-."))
                             ? QString(numero).insert(numero.indexOf(QLatin1Char('.')), QLatin1Char('0'))
                             : numero;
    bool ok = false;
    const double volta = lido.isEmpty() ? 0.0 : lido.toDouble(&ok);
    VERIFICA(lido.isEmpty() || ok);
    // Rounded to the decimals shown, half away from zero; never "-0".
    const double meio = 0.5 * std::pow(10.0, -decimaisMaximos);
    VERIFICA(std::fabs(volta - valor) <= meio * (1 + 1e-9) + std::fabs(valor) * 1e-15);
    if (s.startsWith(QLatin1Char('-')))
        VERIFICA(volta < 0.0 && valor < 0.0);
    if (volta != 0.0)
        VERIFICA((volta < 0.0) == (valor < 0.0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    Entrada e(dados, tamanho);
    const std::uint8_t a = e.byte(), b = e.byte();
    const double valor = valorDe(e.bytes(8));
    const QString livre = QString::fromUtf8(e.resto());

    // Digits come from the picture and the value: the output stays proportionate to both.
    const QString s = FormatFloat(livre, valor);
    VERIFICA(s.size() <= 2 * (livre.size() + 400));
    const QString comSeparadores = FormatFloat(livre, valor, QLatin1Char('.'), QLatin1Char(','));
    VERIFICA(comSeparadores.size() == s.size());

    int minimos = 0, maximos = 0;
    const QString f = figura(a, b, minimos, maximos);
    if (std::isfinite(valor) && std::fabs(valor) < 1e12)
        verificarFigura(f, valor, minimos, maximos);
    return 0;
}
