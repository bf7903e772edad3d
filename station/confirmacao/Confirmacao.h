#pragma once

#include "station/confirmacao/ConfirmacaoSql.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/leitura/ValidacaoEtiqueta.h"

#include <QString>

#include <optional>

namespace desossa::station::confirmacao {

// What B_ConfirmaClick reads from the station's controls.
struct EntradaConfirmacao {
    QString edit6; // the label field
    bool edit6Focavel = false;
    bool panelEtiquetaVisivel = false; // Panel_Etiqueta
    bool pnlPararVisivel = false;      // the stop panel
    QString edit3;                     // the product field
    bool confirmaHabilitado = false;   // "F5 - &Confirma" enabled
    std::optional<FormaEntrada> forma; // none when no entry mode is selected
    bool pesagemAberta = false;        // F1 does not show "F1-&Abrir"
    bool remetentePacote = false;      // called by the scale's data packet (protocol 1)
    bool protocoloPrix = false;        // protocoloBalancaPrix = 1
    bool checkBox2 = false;            // "F12 - Manual "
    QString tipoLeitor;
};

// The start of a confirmation: its start steps and checks, in their order.
struct InicioConfirmacao {
    Decisao decisao;                 // refused with its message, or accepted: the recording may go on
    QString edit6;                   // the label field after the start steps
    bool registrarAtividade = false; // the stop panel is shown: the idle watch counts this as activity
    bool solicitarPeso = false;      // protocol 1: ask the scale for a weight (nothing is recorded)
    bool ocultarAguardando = false;  // protocol 1 frame: hide "Aguardando Pesagem ..."
    bool palletTendal = false;       // a Tendal pallet is weighed: its confirmation records it
};

// validacao: the label unit over the station's reading controls, for the destination checks
// (they show their own refusals through its actions).
InicioConfirmacao iniciarConfirmacao(EstadoEstacao& estado, const ContextoLista& lista,
                                     const DadosEstacao& dados, ValidacaoEtiqueta& validacao,
                                     const EntradaConfirmacao& e);

// The slaughter date of the label read (loteEntrada) against the order item's, when the
// destinations require equal dates and the label is not a slaughter quarter's (consulta). A
// refusal is shown through the label unit (confirmation dialog, size 15) and sets v_erro.
bool validarDataAbateCaixa(EstadoEstacao& estado, const ContextoLista& lista, ValidacaoEtiqueta& validacao,
                           const sql::Consulta& consulta);

// True when the order item has no reception or the product was received in one of them
// (consulta); otherwise the refusal text (size 18) is set.
bool validarProdutoRecepcao(const sql::Consulta& consulta, const ContextoLista& lista, QString& recusa);

} // namespace desossa::station::confirmacao
