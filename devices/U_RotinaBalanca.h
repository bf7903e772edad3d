#pragma once

#include "devices/Rotinas.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Scale frame parsing (pure: no ports, windows or database) and the weight-capture
// decisions that the weighing windows apply to their own state.
namespace desossa::devices {

// Delphi-style string helpers on 1-based positions.
// Copy(s, index, count): index below 1 counts as 1; empty when out of range.
QString copiar(const QString& text, int index, int count);
// Pos(sub, s): 1-based position of the first occurrence, 0 when absent or sub is empty.
int posicao(const QString& sub, const QString& text);

// True when the text (blanks around it ignored) is a number written with '.' as the decimal
// separator and no thousands separator.
bool TestaReal(const QString& text);

// Largest weight a frame may carry, in grams (999,999,999.999 kg, the range of a capacity).
inline constexpr qint64 kPesoMaximoGramas = 999'999'999'999;

// A weight text read straight into grams, without floating point: blanks around it, then
// digits with at most one '.' among them, worth that number / 10^decimais kg. A sign, an
// exponent, any other character, no digit or more than kPesoMaximoGramas gives nothing.
// Digits finer than a gram are rounded half up.
std::optional<qint64> gramasDoTexto(QStringView texto, int decimais);
// A weight within the scale's capacity (0: no limit).
bool dentroDaCapacidade(qint64 gramas, qint64 capacidadeGramas);
// Grams as kilograms for the displays and the weight field (exact to the gram).
inline double kgDeGramas(qint64 gramas)
{
    return double(gramas) / 1000.0;
}

// Content of the last complete frame s...e of the text (empty when there is none).
QString extrairUltimoQuadro(QChar inicio, QChar fim, const QString& text);

// Weight in kilograms rounded to two decimals, rounding half away from zero on the
// weight's thousandths (so 12.345 gives 12.35, never 12.34 through binary error).
double arredondar2(double peso);

// ---------------------------------------------------------------------------------------
// Fixed routines ("TOLEDO", "LIDER", "DIGITRON"): the workstation's parameter row.
struct TParametrosRotinaFixa {
    int Inicio_String = 0;   // character code of the frame's start
    int Fim_String = 0;      // character code of the frame's end
    int POSICOES_ESTAB = 0;  // DIGITRON: position of the stability character
    int POSICOES_PESO = 0;   // DIGITRON: start of the weight text
    int TAMANHO_STRING = 0;  // DIGITRON: length of the weight text
    QString BALANCA;         // model name, compared exactly
    QString Caracter_Estab;  // stable-weight character
    int numero_decimais = 2; // implied decimals
};

struct TQuadroFixo {
    bool aceito = false;       // start/end characters as the model needs
    bool pesoValido = false;   // the weight text read, within the capacity
    qint64 gramas = 0;         // when pesoValido
    double peso = 0.0;         // the same in kg
    QString caracterEstab;     // the model's stability character (may be empty)
    bool estavel = false;      // caracterEstab equals Caracter_Estab
};

// Cuts one frame of a fixed model into its weight and stability character. A weight above
// capacidadeGramas (0: no limit) is no weight.
TQuadroFixo lerQuadroFixo(const TParametrosRotinaFixa& p, const QString& quadro, qint64 capacidadeGramas = 0);

// ---------------------------------------------------------------------------------------
// Generic fixed-position parser. A frame whose weight field holds a sign or anything else
// that is not a plain number, or a weight above the capacity, is no reading: Peso 0, not
// stable, and the repetition count starts again with the next reading.
class TBalanca {
public:
    TBalanca() = default;

    void processarString(const QString& quadro);

    double Peso() const { return kgDeGramas(FPeso); }
    qint64 PesoGramas() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }
    // The last frame held a readable weight.
    bool PesoLido() const { return m_pesoLido; }
    bool StringProcessada() const { return FStringProcessada; }
    int QuantidadeVezesPesoVerificado() const { return m_quantidadeVezesPesoVerificado; }

    std::int16_t PosicaoCaracterEstabilizacao = 0;
    QString CaracterPesoEstavel;
    std::int16_t PosicaoInicioPeso = 0;
    std::int16_t TamanhoPeso = 0;
    std::int16_t CasasDecimaisPeso = 0;
    std::int16_t UtilizaEstabilizacaoBalanca = 0;
    std::int16_t QuantidadeVerificacoesPeso = 0;
    bool UtilizaProtocoloPrt1 = false;
    qint64 CapacidadeGramas = 0; // 0: no limit

private:
    std::optional<qint64> lerPeso(const QString& quadro) const;

    qint64 FPeso = 0; // grams
    bool FPesoEstavel = false;
    bool m_pesoLido = false;
    // Weight of the previous frame; empty after a frame without a reading.
    std::optional<qint64> FPesoAnterior = 0;
    bool FPesoEstavelAnterior = false;
    bool FStringProcessada = false;
    int m_quantidadeVezesPesoVerificado = 0;
};

// ---------------------------------------------------------------------------------------
// Capture decisions. The window keeps EstadoPesagem as its own fields and hands in what
// its controls show; the result says what to show and what to do.
struct EstadoPesagem {
    bool Pesando = false;
    bool Nova_Pesagem = false;
    bool v_validar_nova_pesagem = false;
    int contador = 0;
    double nPeso1 = 0.0;
    double nPeso2 = 0.0;
    double Peso_Gravar = 0.0;

    // Pair memory reset: 1 and 2 are never equal, so two fresh readings are needed.
    void limparPar()
    {
        contador = 0;
        nPeso1 = 1.0;
        nPeso2 = 2.0;
    }
};

struct ContextoPesagem {
    double taraExibida = 0.0;         // absolute value shown as "Tara" (Label19): total tare
    double taraSemRecipiente = 0.0;   // trolley + hook rack + balance beam tares
    double PesoMinimoBalanca = 0.0;
    bool pesagemManual = false;       // ChkPesagemManual ticked
    bool protocoloPrix = false;       // protocoloBalancaPrix = 1
    // Generic routine's capture conditions.
    int versaoControleEstoque = 1;
    bool pnlMensagemVisivel = false;
    int modoEntrada = 0;              // 0 Balança, 1 Manual, 2 Leitor, 3 Leitor e Balança
    QString vFormaMovimentacao;
    double pesoUltimoRegistro = 0.0;  // "Peso" of the current recorded weighing
};

enum class CorPeso { Vermelho, Verde, Amarelo };

struct ResultadoPesagem {
    bool exibir = false;   // show bruto in Label8 and liquido in Label22 with cor
    double bruto = 0.0;
    double liquido = 0.0;
    CorPeso cor = CorPeso::Vermelho;
    bool capturar = false; // run the capture with Peso_Gravar
    bool ajustarConfirma = false; // set B_Confirma enabled to confirmaHabilitado
    bool confirmaHabilitado = false;
    bool semLeitura = false; // the frame held no weight: Label8 and Label22 show none
};

// One frame of a fixed routine (already cut by lerQuadroFixo).
ResultadoPesagem LeituraFixa(EstadoPesagem& estado, const ContextoPesagem& ctx, const TQuadroFixo& quadro);
// One frame of the generic routine after objBalanca.processarString. A frame without a
// reading shows no weight, captures nothing and leaves Nova_Pesagem as it is.
ResultadoPesagem LeituraGenerica(EstadoPesagem& estado, const ContextoPesagem& ctx, const TBalanca& balanca);
// The same for a frame that held a reading.
ResultadoPesagem LeituraGenerica(EstadoPesagem& estado, const ContextoPesagem& ctx, double bruto, bool estavel);

// What the capture does after filling Edit2 and enabling "F5 - &Confirma".
struct AcaoCaptura {
    bool clicarConfirma = false; // CheckBox1 ticked: confirm now
    bool ajustarLeitor = false;  // otherwise: CheckBox2 := leitor_usb, then CheckBox2Click
    bool leitor_usb = false;     // the new value of leitor_usb
};
AcaoCaptura decidirCaptura(bool checkBox1, bool checkBox2, int modoEntrada, const QString& tipoLeitor,
                           bool leitorUsbAtual);

} // namespace desossa::devices
