#include "devices/U_RotinaBalanca.h"

#include <QLocale>

#include <cmath>

namespace desossa::devices {

namespace {

const double kPotencias[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0, 10000000.0, 100000000.0};

double potencia10(int n)
{
    if (n >= 0 && n < int(std::size(kPotencias)))
        return kPotencias[n];
    return std::pow(10.0, n);
}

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

// Weight text of a fixed model divided by the implied decimals.
bool pesoDoTexto(const QString& texto, int decimais, double& peso)
{
    double valor = 0.0;
    if (!converterReal(texto, valor))
        return false;
    peso = valor / potencia10(decimais);
    return true;
}

} // namespace

QString copiar(const QString& text, int index, int count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > text.size())
        return QString();
    return text.mid(index - 1, count);
}

int posicao(const QString& sub, const QString& text)
{
    if (sub.isEmpty())
        return 0;
    return int(text.indexOf(sub)) + 1;
}

bool TestaReal(const QString& text)
{
    double valor = 0.0;
    return converterReal(text, valor);
}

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
    const long long milesimos = std::llround(peso * 1000.0);
    const long long sinal = milesimos < 0 ? -1 : 1;
    const long long centesimos = sinal * ((sinal * milesimos + 5) / 10);
    return double(centesimos) / 100.0;
}

TQuadroFixo lerQuadroFixo(const TParametrosRotinaFixa& p, const QString& quadro)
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
        r.caracterEstab = copiar(quadro, inicio + 2, 1);
        textoPeso = copiar(copiar(quadro, inicio + 4, fim - inicio - 2), 1, 6);
    } else if (p.BALANCA == QLatin1String("LIDER")) {
        const QString conteudo =
            extrairUltimoQuadro(QChar(p.Inicio_String), QChar(p.Fim_String), quadro);
        r.caracterEstab = conteudo.right(1);
        textoPeso = copiar(conteudo, 1, posicao(r.caracterEstab, conteudo) - 1);
        textoPeso.replace(QLatin1Char(','), QLatin1Char('.'));
        textoPeso = textoPeso.trimmed();
    } else if (digitron) {
        const QString cortado = copiar(quadro, inicio, fim - 1);
        r.caracterEstab = copiar(cortado, p.POSICOES_ESTAB, 1);
        textoPeso = somenteNumeros(copiar(cortado, p.POSICOES_PESO, p.TAMANHO_STRING).trimmed());
    }
    r.estavel = r.caracterEstab == p.Caracter_Estab;
    r.pesoValido = !textoPeso.isNull() && pesoDoTexto(textoPeso, p.numero_decimais, r.peso);
    if (!r.pesoValido)
        r.peso = 0.0;
    return r;
}

std::optional<double> TBalanca::lerPeso(const QString& quadro) const
{
    QString limpo = quadro;
    limpo.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    QString campo = copiar(limpo, PosicaoInicioPeso, TamanhoPeso);
    qsizetype i = campo.indexOf(QLatin1Char(','));
    if (i >= 0)
        campo.remove(i, 1);
    i = campo.indexOf(QLatin1Char('.'));
    if (i >= 0)
        campo.remove(i, 1);
    QString verificacao = campo;
    i = verificacao.indexOf(QLatin1Char('.'));
    if (i >= 0)
        verificacao.remove(i, 1);
    verificacao.remove(QLatin1Char(' '));
    double valor = 0.0;
    if (somenteNumeros(campo) != verificacao || !converterReal(campo, valor))
        return std::nullopt;
    return valor / potencia10(CasasDecimaisPeso);
}

void TBalanca::processarString(const QString& quadro)
{
    FStringProcessada = false;
    const std::optional<double> peso = lerPeso(quadro);
    m_pesoLido = peso.has_value();
    if (!m_pesoLido) {
        FPeso = 0.0;
        FPesoEstavel = false;
        m_quantidadeVezesPesoVerificado = 0;
        FPesoAnterior.reset();
        FPesoEstavelAnterior = false;
        FStringProcessada = true;
        return;
    }
    FPeso = *peso;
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
    if (QuantidadeVerificacoesPeso == 0 && UtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    if (UtilizaProtocoloPrt1)
        FPesoEstavel = true;

    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    FStringProcessada = true;
}

namespace {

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
        r.liquido = quadro.peso - ctx.taraExibida;
        if (quadro.peso < ctx.PesoMinimoBalanca)
            r.cor = CorPeso::Vermelho;
        else
            r.cor = quadro.estavel ? CorPeso::Verde : CorPeso::Amarelo;
    }
    double w = 0.0;
    if (quadro.estavel) {
        w = quadro.peso; // 0 when the weight did not convert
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
        estado.Peso_Gravar = w - ctx.taraExibida;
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
    if (!estado.Pesando) {
        const double liquido = bruto - ctx.taraSemRecipiente;
        if (!estado.Nova_Pesagem && liquido <= ctx.PesoMinimoBalanca)
            estado.Nova_Pesagem = true;
        return r;
    }
    r.exibir = true;
    r.bruto = bruto;
    if (estavel) {
        const double liquido = bruto - ctx.taraExibida;
        r.liquido = liquido;
        r.cor = liquido < 0.0 ? CorPeso::Vermelho : CorPeso::Verde;
        if (bruto <= 0.0)
            return r;
        estado.Peso_Gravar = liquido;
        if (estado.v_validar_nova_pesagem) {
            estado.Nova_Pesagem = arredondar2(ctx.pesoUltimoRegistro) != arredondar2(estado.Peso_Gravar);
            estado.v_validar_nova_pesagem = false;
        }
        if (estado.Nova_Pesagem && liquido > 0.0 &&
            (ctx.versaoControleEstoque != 2 || ctx.pnlMensagemVisivel || ctx.modoEntrada != 3 ||
             ctx.vFormaMovimentacao == QLatin1String("L")))
            r.capturar = true;
        else
            habilitacaoOciosa(r, ctx);
        return r;
    }
    const double liquido = bruto - ctx.taraExibida;
    r.liquido = liquido;
    r.cor = bruto < ctx.PesoMinimoBalanca ? CorPeso::Vermelho : CorPeso::Amarelo;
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
