#pragma once

#include "db/Value.h"
#include "station/estacao/EstadoEstacao.h"

#include <QString>

namespace db {
class Query;
}

namespace desossa::station {

// How the totals panels are arranged for the current entry.
struct PainelTotais {
    bool painelOP = true;                          // pnlTotalOP
    bool painelDia = true;                         // pnlTotalDIA
    bool quantidadeProduto = true;                 // the product panel's quantity fields
    QString unidadeProduto = QStringLiteral("KG"); // lblUnidadeProduto and lblUnidadeProdutoRestante
    db::Value idTabelaPcp;                         // txtOrdemProducao, and the production-stop window's order
};

namespace totais {

// Q_Total: one row of pieces and kilograms registered and remaining for the order
// (…_OP), the product (…_PRODUTO) and the production day (…_DIA), with RESTANTES; the
// expected weight of a piece is that of the order item :ID_ORDEM_PRODUCAO (pesoMedioOrdem).
extern const char* const sqlTotal;

// Expected weight of one piece of the order item: the average of its tracked reception's
// lots, else the product's PESO_BRUTO; 1 when missing or zero.
double pesoMedioOrdem(const db::Value& idOrdemProducao);

// Recomputes the totals of the current order item (the window then reloads its weighings).
// codigoProduto is the text of the product field Edit3.
PainelTotais AtualizaGrids(db::Query& total, const ContextoLista& contexto, const DadosEstacao& dados,
                           const QString& codigoProduto);

// A column of the open Q_Total as its label shows it: quantities and RESTANTES "0000",
// weights "##,###,##0.00", units as they are.
QString textoTotal(const db::Query& total, const QString& coluna);

// numero_carcaca := the highest piece number of the current order item + 1.
int AtualizaNumeroCarcaca(EstadoEstacao& estado, const DadosEstacao& dados);

// After a recorded weighing and AtualizaGrids: while something remains to be produced, marks
// the order item of the weighings grid's current row as in production, once per window
// opening. True when the species, typification and quality look-ups are to be enabled.
bool TestaNumeracaoPecas(EstadoEstacao& estado, const db::Query& total,
                         const db::Value& idOrdemProducaoGrade);

} // namespace totais
} // namespace desossa::station
