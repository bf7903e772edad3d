#pragma once

#include "db/Query.h"
#include "db/Value.h"
#include "station/estacao/Registro.h"

#include <QDate>
#include <QString>

#include <optional>

namespace desossa::station {
enum class FormaEntrada;
struct EstadoEstacao;
struct ContextoLista;
struct DadosEstacao;
} // namespace desossa::station

namespace desossa::station::confirmacao::sql {

// What one confirmation reads about its order item, product and label, in one round trip at
// its first check; each check and step uses its part where the confirmation reaches it.
struct Consulta {
    QString recepcoes;             // the order item's receptions, joined by ", " (empty when none)
    bool recebido = false;         // the product was received in one of them
    QString situacao;              // SITUACAO of the list row's production order
    bool pertenceFamilia = true;   // the entry has no family or the family holds the product's material
    double pesoBruto = 0;          // Q_PesoBruto of the product (0 when none)
    db::Value sequencialProduto;   // of the product; 0 when none
    bool semQuarteioAbate = true;  // of the label read (NUMERO_CAIXA of Q_LoteEntrada)
    bool quarteioExpedido = false; // the slaughter record's quarter was shipped (quarteioExpedido)
    Registro loteEtiqueta;         // LOTE_ETIQUETA and DIA of the slaughter record
};
// The reads of one confirmation for the product code typed in Edit3; forma is the selected
// entry mode (the shipped-quarter check looks at the label's lot in the reader modes).
Consulta consulta(const EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                  const QString& produto, std::optional<FormaEntrada> forma);
// The same statement with its values, not run yet (to share a round trip with other reads), and
// its answer once it was opened.
db::Query sqlConsulta(const EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                      const QString& produto, std::optional<FormaEntrada> forma);
Consulta lerConsulta(const db::Query& aberta);

// A row of the station's weighing log (GravaLog, LIBERACAO 1).
struct LogPesagem {
    db::Value idPesagem; // the weighing of the list's current row (0 when the list is empty)
    QDate data;
    QString usuario;
    QString descricao;
    db::Value idOrdemProducao;
};
void gravarLog(const LogPesagem& log);

// Q_RegistroQuarteio: the first entry lot in stock (CODBARRA, ID_LOTE_ENTRADA) sharing the label
// number of a non-reversed quarter of the slaughter record, side and piece type, or of a quarter
// without piece type numbered numeroCaixa. Empty when none.
Registro registroQuarteio(const db::Value& idRegistroAbate, int tipoPeca, int banda,
                          const QString& numeroCaixa);
// Q_Lote: whether the user may use a lot parameter of the company for the species (and, with
// yield control, the family); idParametroLote 0 means any.
bool lotePermitido(const db::Value& codigoEmpresa, const db::Value& idEspecie, double idParametroLote,
                   const QString& usuario, const db::Value& idFamilia);
// Q_ParametroRendimento: a yield family of the piece type (9 counts as 2) holds the product's material.
bool parametroRendimento(int tipoPeca, const QString& codigoProduto);
// Q_Familia: the family holds the product's material.
bool familiaPermite(const db::Value& idFamilia, const QString& codigoProduto);
// The next value of KORVO_PEC.SQ_PESAGEM_DESOSSA.
db::Value novoIdPesagem();

} // namespace desossa::station::confirmacao::sql
