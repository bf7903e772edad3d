// Scale frames through the generic fixed-position parser or one of the fixed models, and each
// reading through the weighing window's capture decision.
//
// Input: routine (0 generic, 1 TOLEDO, 2 LIDER, 3 DIGITRON), eight parameter bytes, tare and
// minimum weight in tenths of a kilogram, then frames separated by LF (an empty frame starts
// or ends the weighing).
#include "Entrada.h"

#include "devices/U_RotinaBalanca.h"

#include <cmath>
#include <optional>

using namespace desossa::devices;
using desossa::fuzz::Entrada;

namespace {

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

void generica(Entrada& e, EstadoPesagem& estado, const ContextoPesagem& ctx, const QList<QByteArray>& quadros)
{
    TBalanca b;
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
            if (anterior == b.Peso())
                VERIFICA(b.QuantidadeVezesPesoVerificado() == vezesAnterior + 1);
            else
                VERIFICA(b.QuantidadeVezesPesoVerificado() == 0);
            if (b.UtilizaProtocoloPrt1)
                VERIFICA(b.PesoEstavel());
            anterior = b.Peso();
        }
        vezesAnterior = b.QuantidadeVezesPesoVerificado();

        alternarPesagem(q, estado);
        const EstadoPesagem antes = estado;
        verificarDecisao(LeituraGenerica(estado, ctx, b), antes, estado);
    }
}

void fixa(int rotina, Entrada& e, EstadoPesagem& estado, const ContextoPesagem& ctx,
          const QList<QByteArray>& quadros)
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
        const TQuadroFixo f = lerQuadroFixo(p, QString::fromLatin1(q));
        if (!f.aceito)
            VERIFICA(!f.pesoValido);
        if (f.pesoValido)
            VERIFICA(std::isfinite(f.peso));
        else
            VERIFICA(f.peso == 0.0);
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
    const int rotina = e.byte() % 4;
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
        generica(p, estado, ctx, quadros);
    else
        fixa(rotina, p, estado, ctx, quadros);
    return 0;
}
