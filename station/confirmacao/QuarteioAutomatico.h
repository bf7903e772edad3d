#pragma once

#include "db/Value.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/confirmacao/GravacaoPesagem.h"

namespace desossa::station::quarteio {

// Q_Tara: the product's tares and packages for :p_qtd_pc pieces and :p_qtd_cx boxes
// (TARA_TOTAL from korvo_ven.peso_bruto_produto), with its shelf life DIAS_VALIDADE.
extern const char* const sqlTara;

// Puts the automatic quarter of one piece into v: INSERE_QUARTEIO, the quarter's id and its new
// box (ID_QUARTEIO, ID_LOTE_ENTRADA_QUARTEIO, and ID_LOTE_ENTRADA unless a box label read in
// the reader modes is the one consumed), the box number, the line's store and id, the tares and
// packages of Q_Tara, shelf life from the list's production date, SIF, movement type and kind,
// and the composite product's values when its label was read. sequencialProduto is the
// product of the piece, pecas the pieces of the confirmation and tara the number shown in the
// tare display. A negative product tare refuses (v_erro set, nothing put into v, no number drawn).
Decisao valoresQuarteio(gravacao::ValoresPeca& v, EstadoEstacao& estado, const ContextoLista& contexto,
                        const DadosEstacao& dados, const db::Value& sequencialProduto, int pecas, double tara);

} // namespace desossa::station::quarteio
