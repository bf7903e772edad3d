/*
 * Turns the text frames of scales into weights in whole grams and decides, reading by reading,
 * what to show and when a weight may be captured. lerQuadroFixo handles scales known by name and
 * TBalanca those described by configured positions; both convert with gramasDoTexto and check the
 * capacity. LeituraFixa and LeituraGenerica take those results, update the EstadoPesagem that the
 * caller keeps between readings, and return the actions as a ResultadoPesagem. Readings must be
 * passed in order of arrival, because stability and the start of a new weighing depend on earlier
 * ones.
 */
#include "devices/U_RotinaBalanca.h"

#include <QLocale>

#include <cmath>

namespace desossa::devices {

namespace {

// Uses the C locale whatever the system's is, so the point is the decimal separator. Rejecting
// group separators makes "1,234" fail instead of being read as 1234.
bool converterReal(QStringView text, double& valor)
{
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    valor = c.toDouble(text.trimmed(), &ok);
    return ok;
}

// Beyond this a mantissa times ten could overflow.
constexpr qint64 kMantissaMaxima = 100'000'000'000'000'000;

} // namespace

// Positions count from 1. An index below 1 is raised to 1 without shortening the count:
// copiar("ABC", 0, 2) gives "AB". A start past the end gives an empty string, and a count that is
// too long stops at the end.
QString copiar(const QString& text, int index, int count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > text.size())
        return QString();
    return text.mid(index - 1, count);
}

// Counts from 1, with 0 for not found, as indexOf gives -1 then. An empty sub needs its own test
// because indexOf would find it at 0.
int posicao(const QString& sub, const QString& text)
{
    if (sub.isEmpty())
        return 0;
    return int(text.indexOf(sub)) + 1;
}

// Wider than gramasDoTexto: "-1.5" and "1e3" pass here but have no gram value there.
bool TestaReal(const QString& text)
{
    double valor = 0.0;
    return converterReal(text, valor);
}

// Works on integers only, so no binary fraction can disturb the result. "012345" with 3 implied
// decimals gives 12345 grams; "12.5" with none has mantissa 125 and exponent 2, giving 12500.
std::optional<qint64> gramasDoTexto(QStringView texto, int decimais)
{
    qint64 mantissa = 0;
    int casas = 0; // digits after the point
    bool ponto = false;
    bool digito = false;
    for (const QChar c : texto.trimmed()) {
        if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
            continue;
        }
        // A second point, a sign or an inner space fails here. The mantissa is tested before it
        // grows, so it stays below 10^18.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || mantissa >= kMantissaMaxima)
            return std::nullopt;
        mantissa = mantissa * 10 + (c.unicode() - '0');
        digito = true;
        casas += ponto ? 1 : 0;
    }
    // Empty text or a lone point is no weight, which is different from a weight of 0.
    if (!digito)
        return std::nullopt;
    // grams = mantissa * 10^(3 - casas - decimais)
    int expoente = 3 - casas - decimais;
    // The limit is tested before each multiplication, so the product never exceeds ten times the
    // maximum. A zero mantissa skips the loop, as scaling cannot change it.
    for (; expoente > 0 && mantissa != 0; --expoente) {
        if (mantissa > kPesoMaximoGramas)
            return std::nullopt;
        mantissa *= 10;
    }
    if (expoente < 0) {
        // mantissa < 10^18: below half of 10^19, so more places leave no gram.
        if (expoente < -18)
            return qint64(0);
        qint64 divisor = 1;
        for (; expoente < 0; ++expoente)
            divisor *= 10;
        // Adding half the divisor rounds halves up: "1.2345" gives (12345 + 5) / 10 = 1235 grams.
        mantissa = (mantissa + divisor / 2) / divisor;
    }
    if (mantissa > kPesoMaximoGramas)
        return std::nullopt;
    return mantissa;
}

bool dentroDaCapacidade(qint64 gramas, qint64 capacidadeGramas)
{
    return capacidadeGramas <= 0 || gramas <= capacidadeGramas;
}

// Returns the content of the last complete frame and ignores an unfinished one: with '(' and ')',
// "(1)(2)(3" gives "2". An end without a start before it is skipped.
QString extrairUltimoQuadro(QChar inicio, QChar fim, const QString& text)
{
    QString resultado;
    qsizetype de = 0; // the remaining text starts here
    for (;;) {
        const qsizetype e = text.indexOf(fim, de);
        if (e < 0)
            break;
        const qsizetype s = text.indexOf(inicio, de);
        if (s >= 0 && s < e)
            resultado = text.mid(s + 1, e - s - 1);
        de = e + 1;
    }
    return resultado;
}

double arredondar2(double peso)
{
    // Beyond this the thousandths overflow the integer; a double holds no hundredths there anyway.
    if (!(std::fabs(peso) < 1e15))
        return peso;
    // Going through whole thousandths makes a decimal half round away from zero: 2.675, stored
    // slightly lower, becomes 2675, then 268, then 2.68. The sign is taken out first because
    // integer division truncates, so -2.675 gives -2.68.
    const long long milesimos = std::llround(peso * 1000.0);
    const long long sinal = milesimos < 0 ? -1 : 1;
    const long long centesimos = sinal * ((sinal * milesimos + 5) / 10);
    return double(centesimos) / 100.0;
}

// aceito tells that the delimiters were found, pesoValido that a weight was read; a frame can have
// the first without the second. DIGITRON may lack the start character, as its position is then 0.
TQuadroFixo lerQuadroFixo(const TParametrosRotinaFixa& p, const QString& quadro, qint64 capacidadeGramas)
{
    TQuadroFixo r;
    const int inicio = posicao(QString(QChar(p.Inicio_String)), quadro);
    const int fim = posicao(QString(QChar(p.Fim_String)), quadro);
    const bool digitron = p.BALANCA == QLatin1String("DIGITRON");
    if (!(fim > inicio && (inicio > 0 || digitron)))
        return r;
    r.aceito = true;

    QString textoPeso;
    if (p.BALANCA == QLatin1String("TOLEDO")) {
        // With the start at position 1, the stability character is at 3 and the weight at 5 to 10.
        r.caracterEstab = copiar(quadro, inicio + 2, 1);
        textoPeso = copiar(copiar(quadro, inicio + 4, fim - inicio - 2), 1, 6);
    } else if (p.BALANCA == QLatin1String("LIDER")) {
        // The content ends with the stability character, and the weight is the text before its
        // first occurrence: "12,50E" gives "12.50".
        const QString conteudo =
            extrairUltimoQuadro(QChar(p.Inicio_String), QChar(p.Fim_String), quadro);
        r.caracterEstab = conteudo.right(1);
        textoPeso = copiar(conteudo, 1, posicao(r.caracterEstab, conteudo) - 1);
        textoPeso.replace(QLatin1Char(','), QLatin1Char('.'));
        textoPeso = textoPeso.trimmed();
    } else if (digitron) {
        // A missing start (0) is read as position 1 by copiar. The configured positions count from
        // this cut, with its first character as 1.
        const QString cortado = copiar(quadro, inicio, fim - 1);
        r.caracterEstab = copiar(cortado, p.POSICOES_ESTAB, 1);
        // Digits and one separator, which the model's implied decimals replace.
        textoPeso = copiar(cortado, p.POSICOES_PESO, p.TAMANHO_STRING).trimmed();
        for (qsizetype k = 0; k < textoPeso.size(); ++k)
            if (textoPeso[k] == QLatin1Char('.') || textoPeso[k] == QLatin1Char(',')) {
                textoPeso.remove(k, 1);
                break;
            }
        // A point left after the first separator was removed would pass as a decimal point in
        // gramasDoTexto, so the weight is discarded.
        if (textoPeso.contains(QLatin1Char('.')))
            textoPeso.clear();
    }
    r.estavel = r.caracterEstab == p.Caracter_Estab;
    const std::optional<qint64> gramas =
        textoPeso.isEmpty() ? std::nullopt : gramasDoTexto(textoPeso, p.numero_decimais);
    r.pesoValido = gramas && dentroDaCapacidade(*gramas, capacidadeGramas);
    if (r.pesoValido) {
        r.gramas = *gramas;
        r.peso = kgDeGramas(r.gramas);
    }
    return r;
}

std::optional<qint64> TBalanca::lerPeso(const QString& quadro) const
{
    QString limpo = quadro;
    // Line ends go first, so the configured weight position counts without them.
    limpo.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    QString campo = copiar(limpo, PosicaoInicioPeso, TamanhoPeso);
    // The separators go; the implied decimals place the point.
    qsizetype i = campo.indexOf(QLatin1Char(','));
    if (i >= 0)
        campo.remove(i, 1);
    i = campo.indexOf(QLatin1Char('.'));
    if (i >= 0)
        campo.remove(i, 1);
    // One comma and one point were removed above; any further separator or sign fails here. Spaces
    // pass, but gramasDoTexto accepts them only around the digits.
    for (const QChar c : std::as_const(campo))
        if (c != QLatin1Char(' ') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    const std::optional<qint64> gramas = gramasDoTexto(campo, CasasDecimaisPeso);
    if (!gramas || !dentroDaCapacidade(*gramas, CapacidadeGramas))
        return std::nullopt;
    return gramas;
}

void TBalanca::processarString(const QString& quadro)
{
    // Cleared first and set last on both paths, so the flag is true only when the other fields
    // belong together.
    FStringProcessada = false;
    const std::optional<qint64> peso = lerPeso(quadro);
    m_pesoLido = peso.has_value();
    if (!m_pesoLido) {
        // A frame without a weight also erases the history, so the repeat count starts again with
        // the next weight.
        FPeso = 0;
        FPesoEstavel = false;
        m_quantidadeVezesPesoVerificado = 0;
        FPesoAnterior.reset();
        FPesoEstavelAnterior = false;
        FStringProcessada = true;
        return;
    }
    FPeso = *peso;
    // Counts repeats, not readings: a required count of 3 needs four equal weights in a row. An
    // empty previous weight equals nothing.
    if (FPesoAnterior == FPeso)
        ++m_quantidadeVezesPesoVerificado;
    else
        m_quantidadeVezesPesoVerificado = 0;

    if (UtilizaEstabilizacaoBalanca == 1)
        FPesoEstavel = copiar(quadro, PosicaoCaracterEstabilizacao, 1) == CaracterPesoEstavel;
    else if (UtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = m_quantidadeVezesPesoVerificado >= QuantidadeVerificacoesPeso;
    else
        FPesoEstavel = false;
    // A required count of 0 would make the first reading stable, so it is turned into never
    // stable. UtilizaProtocoloPrt1 is applied after this and overrides it.
    if (QuantidadeVerificacoesPeso == 0 && UtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    if (UtilizaProtocoloPrt1)
        FPesoEstavel = true;

    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    FStringProcessada = true;
}

namespace {

// a - b on whole grams: 12.345 - 0.5 gives 11.845, not 11.845000000000001.
double diferencaKg(double a, double b)
{
    return (std::round(a * 1000.0) - std::round(b * 1000.0)) / 1000.0;
}

void habilitacaoOciosa(ResultadoPesagem& r, const ContextoPesagem& ctx)
{
    r.ajustarConfirma = true;
    r.confirmaHabilitado = ctx.pesagemManual || ctx.protocoloPrix;
}

} // namespace

ResultadoPesagem LeituraFixa(EstadoPesagem& estado, const ContextoPesagem& ctx, const TQuadroFixo& quadro)
{
    ResultadoPesagem r;
    if (!estado.Pesando || !quadro.aceito)
        return r;
    if (quadro.pesoValido) {
        r.exibir = true;
        r.bruto = quadro.peso;
        r.liquido = diferencaKg(quadro.peso, ctx.taraExibida);
        if (quadro.peso < ctx.PesoMinimoBalanca)
            r.cor = CorPeso::Vermelho;
        else
            r.cor = quadro.estavel ? CorPeso::Verde : CorPeso::Amarelo;
    }
    double w = 0.0;
    if (quadro.estavel) {
        w = quadro.peso; // 0 when the weight did not convert
        // A stable weight below 1 kg is treated as an empty scale, which allows the next weighing.
        if (w < 1.0) {
            estado.limparPar();
            estado.Nova_Pesagem = true;
            habilitacaoOciosa(r, ctx);
        }
    } else {
        habilitacaoOciosa(r, ctx);
        estado.limparPar();
        estado.Nova_Pesagem = true;
    }
    if (w > 0.0) {
        estado.Peso_Gravar = diferencaKg(w, ctx.taraExibida);
        // The counter alternates the two slots, so each reading is compared with the one before:
        // 12.3, 12.5, 12.5 captures at the third. Exact equality works because the weights come
        // from whole grams.
        ++estado.contador;
        if (estado.contador == 1) {
            estado.nPeso1 = w;
        } else if (estado.contador == 2) {
            estado.nPeso2 = w;
            estado.contador = 0;
        }
        if (estado.Nova_Pesagem && estado.Peso_Gravar > 0.0 && estado.nPeso1 > 0.0 &&
            estado.nPeso1 == estado.nPeso2)
            r.capturar = true;
        else
            habilitacaoOciosa(r, ctx);
    }
    return r;
}

ResultadoPesagem LeituraGenerica(EstadoPesagem& estado, const ContextoPesagem& ctx, const TBalanca& balanca)
{
    if (balanca.PesoLido())
        return LeituraGenerica(estado, ctx, balanca.Peso(), balanca.PesoEstavel());
    ResultadoPesagem r;
    if (estado.Pesando) {
        r.semLeitura = true;
        habilitacaoOciosa(r, ctx);
    }
    return r;
}

ResultadoPesagem LeituraGenerica(EstadoPesagem& estado, const ContextoPesagem& ctx, double bruto, bool estavel)
{
    ResultadoPesagem r;
    // Outside a weighing nothing is shown; the reading only allows a new one once the net weight
    // has fallen to the minimum.
    if (!estado.Pesando) {
        const double liquido = diferencaKg(bruto, ctx.taraSemRecipiente);
        if (!estado.Nova_Pesagem && liquido <= ctx.PesoMinimoBalanca)
            estado.Nova_Pesagem = true;
        return r;
    }
    r.exibir = true;
    r.bruto = bruto;
    if (estavel) {
        const double liquido = diferencaKg(bruto, ctx.taraExibida);
        r.liquido = liquido;
        r.cor = liquido < 0.0 ? CorPeso::Vermelho : CorPeso::Verde;
        if (bruto <= 0.0)
            return r;
        estado.Peso_Gravar = liquido;
        // Runs once per request: a weight equal to the last record at two decimals, such as 12.341
        // and 12.344, is not a new weighing.
        if (estado.v_validar_nova_pesagem) {
            estado.Nova_Pesagem = arredondar2(ctx.pesoUltimoRegistro) != arredondar2(estado.Peso_Gravar);
            estado.v_validar_nova_pesagem = false;
        }
        // With versaoControleEstoque 2 and modoEntrada 3, capture also needs the visible message
        // panel or movement form "L".
        if (estado.Nova_Pesagem && liquido > 0.0 &&
            (ctx.versaoControleEstoque != 2 || ctx.pnlMensagemVisivel || ctx.modoEntrada != 3 ||
             ctx.vFormaMovimentacao == QLatin1String("L")))
            r.capturar = true;
        else
            habilitacaoOciosa(r, ctx);
        return r;
    }
    const double liquido = diferencaKg(bruto, ctx.taraExibida);
    r.liquido = liquido;
    r.cor = bruto < ctx.PesoMinimoBalanca ? CorPeso::Vermelho : CorPeso::Amarelo;
    // An unstable reading can allow a new weighing but never withdraws that permission or
    // captures.
    if (!estado.Nova_Pesagem && (liquido <= 1.0 || liquido <= ctx.PesoMinimoBalanca))
        estado.Nova_Pesagem = true;
    habilitacaoOciosa(r, ctx);
    return r;
}

AcaoCaptura decidirCaptura(bool checkBox1, bool checkBox2, int modoEntrada, const QString& tipoLeitor,
                           bool leitorUsbAtual)
{
    AcaoCaptura a;
    a.leitor_usb = leitorUsbAtual;
    // checkBox1 takes precedence and leaves the reader untouched. Otherwise leitor_usb can be
    // switched on here but not off.
    if (checkBox1) {
        a.clicarConfirma = true;
        return a;
    }
    if (checkBox2 && (modoEntrada == 2 || modoEntrada == 3) && tipoLeitor == QLatin1String("L"))
        a.leitor_usb = true;
    a.ajustarLeitor = true;
    return a;
}

} // namespace desossa::devices
