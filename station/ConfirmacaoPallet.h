#pragma once

#include "station/GravacaoPesagem.h"
#include "station/ValidacaoEtiqueta.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace desossa::station {

// What the pallet and grouped-lot confirmations read from the station's controls.
struct ControlesConfirmacaoPallet {
    bool pesagemManual = false;   // ChkPesagemManual
    bool gancheira = false;       // cbGancheira
    int pecas = 1;                // SpinGancheira
    double taraGancheira = 0;     // edtTaraGancheira
    double taraCarretilha = 0;    // NumEdit1
    bool protocoloPrix = false;   // capture protocol 1
    bool taraGancheiraHabilitada = false;
    bool taraCarretilhaHabilitada = false;
};

// What the confirmations ask of the confirmation they run in (the window implements it).
class AcoesConfirmacaoPallet {
public:
    virtual ~AcoesConfirmacaoPallet() = default;
    // The recording values of a plain weighing of one piece of that weight for the station's
    // current state (the label just validated included). Empty when the plain weighing's
    // yield or family check refused it: the refusal is shown and v_erro set.
    virtual std::optional<gravacao::ValoresPeca> valoresPeca(qint64 pesoMilesimos) = 0;
    // The weight-limit refusal window (its log text is in EstadoEstacao::Mensagem).
    virtual void recusarPeso(const QString& texto) = 0;
    // "F5 - &Confirma" enabled or disabled.
    virtual void habilitarConfirma(bool habilitado) = 0;
    // After a recorded weighing: "Peso Confirmado!" shown, pnlMensagem hidden, Timer1 on.
    virtual void pesoConfirmado() = 0;
    // The finishing of a confirmation: the tracked-label window released, TestaNumeracaoPecas.
    virtual void liberarResumoEtiquetas() = 0;
    virtual void testaNumeracaoPecas() = 0;
};

// The confirmations of a Tendal pallet and of a grouped-by-lot code: one scale weighing
// recorded against the labels fed into cdsPalletTendal or cdsPalletAgrupadoPorLote. Each runs
// in its own transaction, all or nothing, and leaves its list empty.
class ConfirmacaoPallet {
    Q_DECLARE_TR_FUNCTIONS(ConfirmacaoPallet)

public:
    ConfirmacaoPallet(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                      ControlesLeitura& leitura, AcoesLeitura& acoesLeitura,
                      const ControlesConfirmacaoPallet& controles, AcoesConfirmacaoPallet& acoes);

    // Spreads the weighed weight over the pallet's labels in proportion to their weights and
    // records one weighing per label, then dismantles the pallet.
    void confirmarPalletTendal(const QString& etiqueta, double pesoGravar);
    // Consumes labels of the group up to the weight: one label of exactly that weight, the
    // nearest one for bone-in meat, or several merged into the weighed part and a remainder.
    void confirmarAgrupadoPorLote(const QString& etiqueta, double peso);

private:
    EstadoEstacao& estado_;
    const ContextoLista& lista_;
    const DadosEstacao& dados_;
    ControlesLeitura& leitura_;
    AcoesLeitura& acoesLeitura_;
    const ControlesConfirmacaoPallet& c_;
    AcoesConfirmacaoPallet& acoes_;
};

// Gives the window a turn between the labels of a long pallet. There is no working-set trim
// on this platform: the process's memory is left to the system.
void aliviarMemoria(AcoesLeitura& acoes);

} // namespace desossa::station
