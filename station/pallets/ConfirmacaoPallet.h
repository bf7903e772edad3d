#pragma once

#include "db/Connection.h"
#include "station/confirmacao/ConfirmacaoPeca.h"
#include "station/leitura/ValidacaoEtiqueta.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace desossa::station {

class TransacaoLaco;

// What the pallet and grouped-lot confirmations read from the station's controls.
struct ControlesConfirmacaoPallet {
    confirmacao::ControlesPeca peca; // what every recorded piece takes from the controls
    bool pesagemManual = false;      // ChkPesagemManual
    bool gancheira = false;          // cbGancheira
    int pecas = 1;                   // SpinGancheira
    bool protocoloPrix = false;      // capture protocol 1
    bool taraGancheiraHabilitada = false;
    bool taraCarretilhaHabilitada = false;
};

// What the confirmations ask of the confirmation they run in (the window implements it).
class AcoesConfirmacaoPallet {
public:
    virtual ~AcoesConfirmacaoPallet() = default;
    // The yield-control checks of a plain weighing's piece for the product in Edit3 (run only
    // with yield control). False when they refused: the refusal is shown and v_erro set;
    // idPesagem gives the weighing id of its log text (refreshing the piece number).
    virtual bool rendimentoAceito(qint64 pesoMilesimos, const std::function<double()>& idPesagem) = 0;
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
    // Consumes labels of the group up to each weight: one label of exactly that weight, the
    // nearest one for bone-in meat, or several merged into the weighed part and a remainder.
    // One weight, or one per piece of a hook rack; all pieces are recorded or none.
    void confirmarAgrupadoPorLote(const QString& etiqueta, const std::vector<double>& pesos);

private:
    struct Limites {
        qint64 minimo = 0; // thousandths, both allowed
        qint64 maximo = 0;
    };
    // The weight limits of the product in Edit3 (Q_PesoBruto, Q_Parametros).
    Limites limites() const;
    // The weight-limit refusal of a piece; false when the weight passes.
    bool recusaLimites(const Limites& limites, qint64 peso);
    bool tarasNegativas();
    static void capote(bool comCapote);
    // Records one piece of the list's current label, whose destination rules `validacao` checks
    // again at write time; false when a check refused it.
    bool gravarPeca(qint64 pesoMilesimos, ValidacaoEtiqueta& validacao);
    // The label's weighing id, drawn on first use (else the recording draws it).
    double idPesagem();
    // sequencial_produto of the product in Edit3 (0 when none), read again when the code changes.
    db::Value sequencialProduto();
    // The grouped label to consume (merging labels when needed) in CodBarra and id_lote_entrada;
    // false when the merge made no label.
    bool escolherEtiqueta(qint64 peso);
    // The grouped weight's refusals (none, or above what the group holds); true when refused.
    bool recusaPesoAgrupado(qint64 peso);
    void mostrarRecusa(const QString& texto, int fonte, Campo foco);
    // Commits, then "Peso Confirmado!" when something was recorded; rolls back and clears the
    // entry after a refusal or error.
    void terminar(TransacaoLaco& transacao, bool gravou);
    void focarEtiquetaManual();

    EstadoEstacao& estado_;
    const ContextoLista& lista_;
    const DadosEstacao& dados_;
    ControlesLeitura& leitura_;
    AcoesLeitura& acoesLeitura_;
    const ControlesConfirmacaoPallet& c_;
    AcoesConfirmacaoPallet& acoes_;
    db::Value idPesagem_;
    std::optional<std::pair<QString, db::Value>> sequencial_;
};

} // namespace desossa::station
