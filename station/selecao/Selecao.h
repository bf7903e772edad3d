#pragma once

#include "db/Value.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/selecao/Taras.h"

#include <QHash>
#include <QString>

#include <optional>

namespace desossa::station {

// A statement with its bound values, as the search dialog and the units open it.
struct Consulta {
    QString sql;
    QHash<QString, db::Value> parametros;
};

// What the window does after the product was chosen (Edit3Exit).
struct ResultadoProduto {
    Decisao decisao;                      // refusals and their messages
    TelaTara tara;                        // tare panels, displays and Edit2
    bool localizarOrdem = false;          // select the order item of this product in the current order
    std::optional<QString> descricao;     // Label13
    std::optional<QString> lote;          // Edit4
    std::optional<QString> descricaoLote; // Label16
    // The label field reset: Edit6 and CodBarra emptied, Edit6 enabled, LimpaDados, and Edit3
    // emptied when it is read-only.
    bool resetarCampos = false;
    bool novaPesagem = false;         // Nova_Pesagem set again after that reset
    std::optional<bool> f1Habilitado; // SpeedButton10 enabled
    bool abrirPesagem = false;        // click SpeedButton10 when it shows "F1-&Abrir"
    bool ajustarFormaEntrada = false; // run ajustarFormaEntrada (label validation)
    std::optional<bool> btnOpVisivel; // btnOp shown, "F12 - Manual " next to it
    bool focarEtiqueta = false;       // focus Edit6 when it can take focus
    bool atualizarGrids = false;      // AtualizaGrids
};

// The product field as the order choice leaves it.
struct CampoProduto {
    std::optional<bool>
        somenteLeitura;           // Edit3 read-only (button-face colour, SpeedButton1 disabled) or editable
    bool limpar = false;          // Edit3 emptied
    bool mostrarEtiqueta = false; // Panel_Etiqueta shown
    bool desmarcarAutomatica = false; // CheckBox1 unticked when visible
};

struct ResultadoLote {
    Decisao decisao;
    std::optional<bool> f1Habilitado; // SpeedButton10 enabled
    std::optional<QString> descricao; // Label16
};

struct ResultadoBtnOp {
    Decisao decisao;
    std::optional<Consulta> consulta; // the grouped lots to offer; result column 4 into Edit6
    bool focarEtiqueta = false;
};

namespace selecao {

// The product list of the current order (columns of the product chosen, or only "Código"
// and "Descrição" for the search dialog).
Consulta sqlBuscaProduto(const EstadoEstacao& estado, const ContextoLista& contexto,
                         const DadosEstacao& dados, bool colunasPesquisa);

// The product typed (or put there by a reading) in Edit3 was left.
ResultadoProduto Edit3Exit(EstadoEstacao& estado, const ContextoLista& contexto, const DadosEstacao& dados,
                           ControlesTara& taras, const QString& codigoProduto, double bruto);

// Label13 after the product search: the description of the product (with yield control and a
// family, only of a product of the family); empty when none.
QString descricaoProduto(const EstadoEstacao& estado, const ContextoLista& contexto,
                         const QString& codigoProduto);

// The family check of the confirmation; refuses with the family message.
Decisao produtoPertenceFamilia(const EstadoEstacao& estado, const ContextoLista& contexto,
                               const QString& codigoProduto, bool materiaPrimaSobra);

// Version 2: the product comes from the labels (the list row's operation is not "R", its
// movement form not "S", and reclassification is off).
bool produtoPelaEtiqueta(const ContextoLista& contexto);

// The order item chosen in cmbOrdemProducao (the list already moved to it).
CampoProduto cmbOrdemProducaoClick(EstadoEstacao& estado, const ContextoLista& contexto);

// The lot field was left.
ResultadoLote Edit4Exit(EstadoEstacao& estado, const ContextoLista& contexto, const QString& lote);
// The lots the operator may choose for the species of the current Q_Especie row.
Consulta sqlBuscaLote(const EstadoEstacao& estado, const ContextoLista& contexto,
                      const db::Value& idEspecieGado);

// btnOp: the grouped lots of the product in Edit3.
ResultadoBtnOp btnOpClick(const QString& codigoProduto);

} // namespace selecao
} // namespace desossa::station
