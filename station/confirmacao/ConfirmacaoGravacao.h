#pragma once

#include "station/confirmacao/ConfirmacaoPeca.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/leitura/LeituraSql.h"

#include <QString>

#include <functional>
#include <optional>

#include <vector>

namespace desossa::station {
class AcoesLeitura;
class EtiquetasRastreadas;
struct ControlesLeitura;
} // namespace desossa::station

namespace desossa::station::confirmacao {

// Who owns the transaction a recording runs in.
enum class DonoTransacao {
    Confirmacao, // the confirmation begins it and commits or rolls it back
    Laco,        // a hook-rack or pallet loop holds it open: the confirmation works inside a
                 // savepoint, undoes only its own writes on failure and leaves the commit to the loop
};

// The weight of each piece of one confirmation in thousandths: the weight divided by the
// pieces and cut, the last piece taking the remainder so that the pieces add up.
struct Pecas {
    int quantidade = 1;
    qint64 total = 0;
    qint64 peca = 0;
    qint64 pesoDa(int i) const { return i == quantidade ? total - peca * (quantidade - 1) : peca; }
};
Pecas dividirPeso(qint64 total, int quantidade);

// What the recording reads from the station's controls.
struct EntradaGravacao {
    ControlesPeca peca;
    double pesoDigitado = 0;       // Edit2
    bool pesagemManual = false;    // ChkPesagemManual
    bool gancheira = false;        // cbGancheira
    int pecasGancheira = 1;        // SpinGancheira
    bool qtdManualVisivel = false; // pnlQtdManual
    double qtdManual = 1;          // nEdtQtdManual
    QString produto;               // Edit3
    QString descricaoProduto;      // Label13
    QString lote;                  // Edit4
    db::Value qtdeRestanteProduto; // QTDE_RESTANTE_PRODUTO and RESTANTES of Q_Total
    db::Value restantes;
    double tara = 0; // the number shown in Label19
    bool taraGancheiraHabilitada = false;
    bool taraCarretilhaHabilitada = false;
    bool checkBox2 = false; // "F12 - Manual "
    QString tipoLeitor;
    bool protocoloPrix = false; // capture protocol 1
    QString portaImpressora;
    // The tracked labels of a multi-piece hook (the summary window's list); null without one.
    const EtiquetasRastreadas* rastreadas = nullptr;
    // What the start's checks read for this label (their reading memory): the first piece's
    // destination rules at write time answer from it, taking it over; null reads them again.
    station::sql::MemoriaLeitura* leiturasInicio = nullptr;
};

// How a confirmation ended and what the window does next.
struct ResultadoGravacao {
    enum class Fim {
        Recusada,   // refused before any write: the end steps only
        Agrupado,   // a grouped-by-lot list records the weight (pecas), then the end steps
        NaoGravada, // nothing to record (or a refused weight): the closing steps
        Gravada,    // recorded, label printed, committed: finishing and closing steps
        Desfeita, // refused or failed while recording, rolled back: finishing steps (closing after a failure)
    };
    Fim fim = Fim::Recusada;
    std::vector<Decisao> decisoes; // shown in order, after the transaction has ended
    Pecas pecas;
    bool pressionarF1 = false;      // F1 pressed before the messages: the weighing closes
    bool fechar = false;            // the closing steps run
    bool somOk = false;             // the closing steps' OK sound (only after a recording)
    bool pesoConfirmado = false;    // "Peso Confirmado!", pnlMensagem hidden, Timer1 on
    bool confirmaHabilitado = true; // "F5 - &Confirma" once a recording started
};

// Steps after the checks of a plain weighing: weight and pieces, the grouped-by-lot branch,
// the preparation, the decision and the recording of every piece with its label, all in one
// transaction: a refusal or error while recording leaves nothing of this confirmation.
// Destination refusals of the label unit reach `acoes` only after the transaction ended. The box
// labels of layouts kept for the session are read in the round trip of the last piece's recording
// and reach the port only after every check passed, just before the commit.
ResultadoGravacao gravarConfirmacao(EstadoEstacao& estado, const ContextoLista& lista,
                                    const DadosEstacao& dados, ControlesLeitura& leitura, AcoesLeitura& acoes,
                                    const EntradaGravacao& e, DonoTransacao dono);

// A refusal's weighing-log row. Written at once outside a transaction; while the shared
// connection is in one, whose rollback would take the row along, it waits in the station's state
// (after the rows already waiting) for gravarLogsPendentes.
void gravarLogPesagem(EstadoEstacao& estado, sql::LogPesagem log);
// Writes the waiting rows, in order, once no transaction is open. Never throws: a row that cannot
// be written now waits for the next call.
void gravarLogsPendentes(EstadoEstacao& estado) noexcept;

// The weighing-log text of a refusal: " ID_PESAGEM: " + id (0 before one is drawn) + " NÚMERO: "
// + piece number + " PESO: " + piece weight + " ", numbers in plain decimal form, at most 250
// characters.
QString textoLogPesagem(const db::Value& idPesagem, int numero, qint64 pesoMilesimos);

// The weight-limit refusal of a piece outside [minimo, maximo] (thousandths): the refusal
// window's text (size 16) and its weighing-log text ("PESO INVÁLIDO - " + textoLogPesagem).
struct PesoInvalido {
    QString texto;
    QString log;
};
PesoInvalido pesoInvalido(const db::Value& idPesagem, int numero, qint64 peca, qint64 minimo, qint64 maximo);

// The yield-control checks of one piece: the product belongs to the piece type's yield family
// (mode Leitor e Balança) or to the entry's family. A refusal returns the refusal window's
// decision with textoLog() as the log text (asked only for a refusal), sets v_erro and, for the entry's
// family, pressionarF1.
// consulta: what the confirmation's start read for the same product, which answers the entry's
// family; null reads it.
std::optional<Decisao> validarRendimento(EstadoEstacao& estado, const ContextoLista& lista,
                                         const EntradaGravacao& e, const std::function<QString()>& textoLog,
                                         bool& pressionarF1, const sql::Consulta* consulta = nullptr);

} // namespace desossa::station::confirmacao
