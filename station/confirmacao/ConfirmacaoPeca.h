#pragma once

#include "db/Value.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/confirmacao/GravacaoPesagem.h"

#include <QString>

namespace desossa::station::confirmacao {

// What the station's controls give to every piece of a weighing.
struct ControlesPeca {
    FormaEntrada forma = FormaEntrada::Balanca;
    QString etiqueta;           // Edit6
    bool painelEspecie = false; // pnlDadosEspecie visible
    db::Value especie;          // current rows of Q_Especie, Q_SiglaTipificacao, Q_QualidadeCarcaca
    db::Value tipificacao;
    db::Value qualidade;
    db::Value endereco;        // key of DBLookupComboBox4; null when it shows nothing
    double taraGancheira = 0;  // edtTaraGancheira
    double taraCarretilha = 0; // NumEdit1
    double taraBalancim = 0;   // edtTaraBalancim
    db::Value idRecipiente;    // Q_RecipienteIndustrial's row; null without the panel or a row
    db::Value pesoRecipiente;
    double varas = 0; // edtVaras
};

// One piece of a plain weighing: its weight, weighing id (null: the recording draws it) and
// product. The recording numbers the piece in the station's order item and books it at the
// server's time (by the start of the production day with yield control).
struct Peca {
    qint64 pesoMilesimos = 0;
    db::Value idPesagem;
    db::Value sequencialProduto;
};

// The values of one piece of a plain weighing: the order item, the label read, the tares
// and the station's settings. The tracked-label path and the automatic quarter set their own
// values on top of these.
gravacao::ValoresPeca valoresPeca(const EstadoEstacao& estado, const ContextoLista& lista,
                                  const DadosEstacao& dados, const ControlesPeca& c, const Peca& peca);

} // namespace desossa::station::confirmacao
