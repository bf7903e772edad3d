#pragma once

#include "station/leitura/ValidacaoEtiqueta.h"

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <vector>

namespace desossa::station {

// Values of the station's controls that a plain pallet's registration sends to the server.
struct ControlesPallet {
    db::Value endereco;        // key of the storage-address look-up DBLookupComboBox4
    double taraCarretilha = 0; // NumEdit1
};

// What pallet feeding asks of the window beyond a reading's actions.
class AcoesPallet {
public:
    virtual ~AcoesPallet() = default;
    // The progress panel pnlProgresso: shown with its bar at `atual` of `total`; hidden when
    // total is 0.
    virtual void progresso(int atual, int total) = 0;
    // "F5 - &Confirma" enabled or disabled.
    virtual void habilitarConfirma(bool habilitado) = 0;
    // The trolley and hook tares set to 0, the tare and net labels shown again.
    virtual void zerarTaras() = 0;
};

// The labels of a pallet ("P" code) or of a grouped-by-lot code ("OP"/"RP") fed into the
// station: a Tendal pallet or a grouped code loads its labels into a list that one scale
// weighing consumes (ConfirmacaoPallet); any other pallet has its labels validated and
// consumed in one transaction by the server.
class Pallet {
    Q_DECLARE_TR_FUNCTIONS(Pallet)

public:
    Pallet(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados, ControlesLeitura& controles,
           AcoesLeitura& acoes, AcoesPallet& acoesPallet, const ControlesPallet& controlesPallet);

    // The dispatcher's route for a "P" code in CodBarra: Tendal pallet first, then plain pallet.
    void alimentarPallet();
    // True when the code was taken as a Tendal pallet and cdsPalletTendal is ready to weigh.
    bool alimentarPalletTendal(qint64 idPallet);
    // The plain pallet: validation, then every label consumed in one transaction.
    void alimentarPalletComum(qint64 idPallet);
    // The grouped-by-lot code in CodBarra; true when cdsPalletAgrupadoPorLote is ready to weigh.
    bool alimentarPalletAgrupadoPorLote();

private:
    struct LinhaQPallet;
    std::vector<LinhaQPallet> qPallet(qint64 idPallet) const;
    // Q_LoteEntrada for the first label, and the order item it names selected (unless a
    // pallet is being validated).
    void selecionarOrdemDaEtiqueta(const QString& numeroCaixa, const db::Value& idTabelaPcp);
    // The destination rules of a tracked ("R") label; false when they refuse it.
    bool regrasDestino(const LinhaQPallet& linha, bool comEtiqueta);
    void registrarPallet(qint64 idPallet, const std::vector<LinhaQPallet>& linhas);
    bool erroUsbDoLeitor() const;

    EstadoEstacao& estado_;
    const ContextoLista& lista_;
    const DadosEstacao& dados_;
    ControlesLeitura& c_;
    AcoesLeitura& acoes_;
    AcoesPallet& acoesPallet_;
    const ControlesPallet& controlesPallet_;
    ValidacaoEtiqueta validacao_;
};

// Q_PalletAgrupadoPorLote for the grouped code kept in the state: the group's labels in stock,
// by production date, pallet and entry lot; with `pesagem`, Q_PalletAgrupadoPorLoteCarneOsso:
// the same labels nearest in weight first.
std::vector<EstadoEstacao::LinhaPallet> palletAgrupadoPorLote(const EstadoEstacao& estado,
                                                               std::optional<qint64> pesagemMilesimos = {});

// The error box of a database failure: the server's text and "Problemas ao confirmar processo.
// Processo cancelado!".
Decisao erroProcesso(const std::exception& e);
// Paints the window between the labels of a long pallet, handling no input. There is no
// working-set trim on this platform: the process's memory is left to the system.
void aliviarMemoria(AcoesLeitura& acoes);

} // namespace desossa::station
