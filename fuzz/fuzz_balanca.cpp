// Scale frames through the generic fixed-position parser or one of the fixed models, and each
// reading through the weighing window's capture decision.
//
// Input: routine (low two bits: 0 generic, 1 TOLEDO, 2 LIDER, 3 DIGITRON; the others: the
// scale's capacity in tens of kilograms, 0 none), eight parameter bytes, tare and minimum
// weight in tenths of a kilogram, then frames separated by LF (an empty frame starts or ends
// the weighing). Each frame is also read whole as a weight text, straight into grams.
#include "Entrada.h"

#include "devices/U_RotinaBalanca.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace desossa::devices;
using desossa::fuzz::Entrada;

namespace {

bool caracterDePeso(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// A weight text read into grams: only digits and one point between blanks give a weight, in
// range; the implied decimals scale it by ten, up to the rounding of the finest gram; a zero
// written after the point changes nothing.
void verificarGramas(const QString& texto, int decimais)
{
    const std::optional<qint64> g = gramasDoTexto(texto, decimais);
    const QString nucleo = texto.trimmed();
    if (!g) {
        return;
    }
    VERIFICA(*g >= 0 && *g <= kPesoMaximoGramas);
    VERIFICA(nucleo.count(QLatin1Char('.')) <= 1);
    VERIFICA(std::all_of(nucleo.begin(), nucleo.end(), caracterDePeso));
    VERIFICA(std::any_of(nucleo.begin(), nucleo.end(), [](QChar c) { return c.isDigit(); }));
    if (decimais > -30) {
        const std::optional<qint64> maior = gramasDoTexto(texto, decimais - 1);
        if (maior)
            VERIFICA(*maior >= *g * 10 - 5 && *maior <= *g * 10 + 5);
    }
    if (nucleo.contains(QLatin1Char('.'))) {
        const std::optional<qint64> mesmo = gramasDoTexto(nucleo + QLatin1Char('0'), decimais);
        VERIFICA(!mesmo || *mesmo == *g);
    }
}

// A weight in grams and the kilograms shown for it agree to the gram, within capacity.
void verificarPeso(qint64 gramas, double kg, qint64 capacidade)
{
    VERIFICA(gramas >= 0 && gramas <= kPesoMaximoGramas);
    VERIFICA(capacidade == 0 || gramas <= capacidade);
    VERIFICA(std::llround(kg * 1000.0) == gramas);
}

void verificarDecisao(const ResultadoPesagem& r, const EstadoPesagem& antes, const EstadoPesagem& depois)
{
    // Nothing is shown or captured while not weighing; a capture records a positive weight.
    if (!antes.Pesando)
        VERIFICA(!r.exibir && !r.capturar && !r.semLeitura);
    if (r.capturar)
        VERIFICA(std::isfinite(depois.Peso_Gravar) && depois.Peso_Gravar > 0.0);
    if (r.semLeitura)
        VERIFICA(!r.exibir && !r.capturar);
    if (r.exibir)
        VERIFICA(std::isfinite(r.bruto) && std::isfinite(r.liquido));
}

// An empty frame starts or ends the weighing, so both states of the window are reached.
void alternarPesagem(const QByteArray& quadro, EstadoPesagem& estado)
{
    if (quadro.isEmpty())
        estado.Pesando = !estado.Pesando;
}

void generica(Entrada& e, EstadoPesagem& estado, const ContextoPesagem& ctx, const QList<QByteArray>& quadros,
              qint64 capacidade)
{
    TBalanca b;
    b.CapacidadeGramas = capacidade;
    b.PosicaoInicioPeso = e.comSinal();
    b.TamanhoPeso = e.comSinal();
    b.CasasDecimaisPeso = e.comSinal();
    b.PosicaoCaracterEstabilizacao = e.comSinal();
    b.UtilizaEstabilizacaoBalanca = e.byte() % 3;
    b.QuantidadeVerificacoesPeso = e.byte() % 8;
    b.UtilizaProtocoloPrt1 = e.byte() & 1;
    b.CaracterPesoEstavel = QString(QLatin1Char(char(e.byte())));

    // The parser starts as if a zero had been read.
    std::optional<double> anterior = 0.0;
    int vezesAnterior = 0;
    for (const QByteArray& q : quadros) {
        b.processarString(QString::fromLatin1(q));
        VERIFICA(b.StringProcessada());
        if (!b.PesoLido()) {
            VERIFICA(b.Peso() == 0.0 && !b.PesoEstavel() && b.QuantidadeVezesPesoVerificado() == 0);
            anterior.reset();
        } else {
            // The weight field holds digits only: never negative, never out of range.
            VERIFICA(std::isfinite(b.Peso()) && b.Peso() >= 0.0);
            verificarPeso(b.PesoGramas(), b.Peso(), capacidade);
            if (anterior == b.Peso())
                VERIFICA(b.QuantidadeVezesPesoVerificado() == vezesAnterior + 1);
            else
                VERIFICA(b.QuantidadeVezesPesoVerificado() == 0);
            if (b.UtilizaProtocoloPrt1)
                VERIFICA(b.PesoEstavel());
            anterior = b.Peso();
        }
        vezesAnterior = b.QuantidadeVezesPesoVerificado();
        verificarGramas(QString::fromLatin1(q), b.CasasDecimaisPeso);

        alternarPesagem(q, estado);
        const EstadoPesagem antes = estado;
        verificarDecisao(LeituraGenerica(estado, ctx, b), antes, estado);
    }
}

void fixa(int rotina, Entrada& e, EstadoPesagem& estado, const ContextoPesagem& ctx,
          const QList<QByteArray>& quadros, qint64 capacidade)
{
    static const char* const modelos[] = {"TOLEDO", "LIDER", "DIGITRON"};
    TParametrosRotinaFixa p;
    p.BALANCA = QLatin1String(modelos[rotina - 1]);
    p.Inicio_String = e.byte();
    p.Fim_String = e.byte();
    p.POSICOES_ESTAB = e.comSinal();
    p.POSICOES_PESO = e.comSinal();
    p.TAMANHO_STRING = e.comSinal();
    p.numero_decimais = e.comSinal();
    e.byte();
    p.Caracter_Estab = QString(QLatin1Char(char(e.byte())));

    for (const QByteArray& q : quadros) {
        const TQuadroFixo f = lerQuadroFixo(p, QString::fromLatin1(q), capacidade);
        if (!f.aceito)
            VERIFICA(!f.pesoValido);
        if (f.pesoValido)
            verificarPeso(f.gramas, f.peso, capacidade);
        else
            VERIFICA(f.peso == 0.0 && f.gramas == 0);
        verificarGramas(QString::fromLatin1(q), p.numero_decimais);
        VERIFICA(f.caracterEstab.size() <= 1);

        alternarPesagem(q, estado);
        const EstadoPesagem antes = estado;
        const ResultadoPesagem r = LeituraFixa(estado, ctx, f);
        verificarDecisao(r, antes, estado);
        // A fixed routine captures on two equal stable readings only.
        if (r.capturar)
            VERIFICA(f.estavel && estado.nPeso1 == estado.nPeso2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    Entrada e(dados, tamanho);
    const std::uint8_t primeiro = e.byte();
    const int rotina = primeiro % 4;
    const qint64 capacidade = qint64(primeiro >> 2) * 10'000;
    const QByteArray parametros = e.bytes(8);
    ContextoPesagem ctx;
    ctx.taraExibida = e.byte() / 10.0;
    ctx.taraSemRecipiente = ctx.taraExibida / 2;
    ctx.PesoMinimoBalanca = e.byte() / 10.0;
    EstadoPesagem estado;
    estado.Pesando = true;
    estado.v_validar_nova_pesagem = true;
    const QList<QByteArray> quadros = e.resto().split('\n');

    Entrada p(reinterpret_cast<const std::uint8_t*>(parametros.constData()), std::size_t(parametros.size()));
    if (rotina == 0)
        generica(p, estado, ctx, quadros, capacidade);
    else
        fixa(rotina, p, estado, ctx, quadros, capacidade);
    return 0;
}
