#pragma once

#include "db/Connection.h"
#include "db/Value.h"
#include "labels/U_GeraEtiquetaProducao.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Query;
}

// Raw-material returns: what the return and reversal windows decide and write, on the shared
// connection, without showing anything (messages come back as values).
namespace desossa::returns {

// The entry list's production line and order item that a return belongs to.
struct ContextoRetorno {
    db::Value idOrdemProducao;
    db::Value codigoProduto;          // product of the list's order item
    db::Value codigoEmpresa;          // the line's CODIGO_EMPRESA
    db::Value codigoFabrica;          // CODIGO_FABRICA
    db::Value tipoMovimento;          // TP_MOV_ENTRADA_RETORNO_DES
    db::Value especieMovimento;       // ESPECIE_RELACIONADA of that movement type
    db::Value codigoAlmoxarifado;     // CODIGO_ALMOXARIFADO_PRODUCAO
    db::Value idEnderecoAlmoxarifado; // ID_ENDERECO_ALMOXARIFADO
};

// A message for the operator: the line-side window with only OK (janelaLinha) or the standard
// message window.
struct Aviso {
    QString texto;
    int tamanhoFonte = 24;
    bool somErro = true;
    bool janelaLinha = false;
};

// The box that was taken in (its label read), as the return needs it.
struct EtiquetaLida {
    db::Value idLoteEntrada;
    db::Value idItemRecepcaoProduto; // the lot's, else the return record's
    db::Value idIdioma;
    db::Value idIdiomaPcp; // smallest language of the production order's items
    QString codigoProduto;
    db::Value idLayoutExp; // the material's layout
    QString descricaoLinha;
    QDate dataProgramacao;
    QDate dataProducao;
    QDate dataValidade;
    double pesoDesossa = 0; // the box's deboning weighing
    qint64 idTabelaPcpProducao = 0;
};

// The box with that label number weighed into the order item; newest entry lot first.
std::optional<EtiquetaLida> buscarEtiqueta(const QString& numeroCaixa, const db::Value& idOrdemProducao);

struct LeituraEtiqueta {
    std::optional<EtiquetaLida> etiqueta; // set only when the reading succeeded
    QList<Aviso> avisos;                  // shown in order
};
// lerDadosEtiqueta: the box, and the running period of its production order.
LeituraEtiqueta lerDadosEtiqueta(const QString& numeroCaixa, const db::Value& idOrdemProducao);

// A typed label padded to 16 characters when the barcode parameters of its length do not
// describe a label number of that length (codes starting with "PA" and reader input are kept).
QString normalizarEtiqueta(const QString& codigo, bool etiquetaDigitada);

// Weight already returned from a box (returns whose new box and product still exist).
double pesoRetornado(const db::Value& idLoteEntradaLido);

// The checks of a confirmation, in order; the first refusal. focarEtiqueta: the label field
// takes the focus afterwards.
struct Recusa {
    QString texto;
    bool focarEtiqueta = true;
};
std::optional<Recusa> verificarConfirmacao(double tara, const QString& etiqueta, const QString& produto,
                                           double liquido, const EtiquetaLida* lida, double jaRetornado);

// The new box's label number for the company and factory code (empty on any failure).
QString gerarNumeroCaixaRetorno(const db::Value& codigoEmpresa, const db::Value& codigoFabrica);

struct RetornoGravado {
    qint64 idLoteEntrada = 0;
    QString numeroCaixa;
    qint64 idEntradaDesossaRetorno = 0;
};
// Records the new box and the return in one transaction (started when none is active) and
// commits; on any error rolls back and raises it again.
RetornoGravado gravarRetorno(const ContextoRetorno& ctx, const EtiquetaLida& lida, double liquido, int pecas,
                             double tara, const QString& nomeTerminal);

// IMPRIMIR_ETIQUETA_PRODUCAO = 1 for the product code.
bool ImprimirEtiqueta(const QString& codigoProduto);
// PERMITE_IMPRESSAO_2_VIA = 1 for the user name.
bool permiteSegundaVia(const QString& usuario);

// Records a second copy of a box on the connection of the user who logged in for it (that user's
// permission is checked by the server); raises db::DbError when refused.
void registrarSegundaVia(const std::shared_ptr<db::Connection>& aprovador, const db::Value& idLoteEntrada,
                         const db::Value& idMotivo, const QString& nomeTerminal);

// The label job of a new return box.
labels::TEtiqueta etiquetaRetorno(const EtiquetaLida& lida, const RetornoGravado& gravado,
                                  const db::Value& codigoEmpresa, const QString& porta,
                                  const QString& nomeTerminal);

// Returns of an order item, newest first (the return window's grid and the reversal).
QString sqlRetornos();
void abrirRetornos(db::Query& q, const db::Value& idOrdemProducao);

// The label job of a second copy of the query's current row.
labels::TEtiqueta etiquetaSegundaVia(const db::Query& retornos, const db::Value& idLoteEntrada,
                                     const db::Value& codigoEmpresa,
                                     const QString& porta, const QString& nomeTerminal);

// localizarRetorno: opens the returns of the order item and stands on the newest one (no label)
// or on the one with that label number. Returns its NUMERO_CAIXA; empty when none (the
// not-found text is then naoEncontrado()).
QString localizarRetorno(db::Query& retornos, const db::Value& idOrdemProducao, const QString& etiqueta);
QString naoEncontrado();

// The reason the current return may not be reversed (shipped or cancelled box); empty when it may.
QString recusaEstorno(const db::Query& retornos);
// Deletes the current return and its box, committed at once.
void estornarRetorno(const db::Query& retornos, const db::Value& codigoEmpresa);

} // namespace desossa::returns
