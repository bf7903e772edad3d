/*
 * Reverses weighings of one production order item: the last one, one named by a box or tracked
 * label, or those of a whole hook rack. The reversing paths look a label up with
 * consultarEtiqueta, copy the row into the shared TEtiqueta record, set ConfimadoEstorno and call
 * estornarEtiquetas, which runs the server function and empties the record. lerCodigo only
 * searches and fills; the confirmation comes later from the reversal window. The record belongs to
 * the caller and is held by reference, so it must be filled first, confirmed after that, and not
 * read for label data once a reversal has run.
 */
#include "station/estorno/Estorno.h"

#include "db/Query.h"
#include "station/leitura/CodigoBarra.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/leitura/LeituraSql.h"

#include <QScopeGuard>

namespace desossa::station {

namespace {

constexpr int kFonte = 27;

// Finds the weighing of a label within one order item. TIPO 'R' compares the weighing's tracked
// label, any other value the lot's box number. Lots marked as shipped or tied to an order-lot item
// are filtered out, so they come back as not found and cannot be reversed through this lookup.
// When several weighings match, the highest ID_PESAGEM_DESOSSA wins. PESO is the net weight and
// the gross is rebuilt from it: 20.500 net and 1.200 tare give 21.700.
const char* const sqlEtiqueta = R"(/*PRG #5107*/
SELECT PD.ETIQUETA_RASTREABILIDADE, PD.ID_PESAGEM_DESOSSA, LE.NUMERO_CAIXA, LE.ID_LOTE_ENTRADA, LE.ESPECIE_MOVIMENTO,
       LE.TIPO_MOVIMENTO, LE.PESO, LE.ID_PARAMETRO_LOTE, LE.QUANTIDADE, LE.ID_LINHA_PRODUCAO,
       coalesce(LE.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO) CODIGO_ALMOXARIFADO, LE.SEQUENCIAL_PRODUTO,
       coalesce(LE.DESOSSA, 0) DESOSSA, LE.DATA_PRODUCAO, LE.DATA_VALIDADE,
       coalesce(LE.PESO, 0) + coalesce(LE.TARA_TOTAL, 0) PESO_BRUTO, coalesce(LE.TARA_TOTAL, 0) TARA_TOTAL,
       LE.ID_GANCHEIRA, CASE WHEN IRP.SEQUENCIAL_PRODUTO_ORIGEM IS NOT NULL THEN 1 ELSE 0 END PRODUTO_COMPOSTO,
       coalesce(LE.ID_QUARTEIO, (SELECT max(Q.ID_QUARTEIO) FROM KORVO_PEC.QUARTEIO Q
                                  WHERE Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)) ID_QUARTEIO,
       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, PL.NUMERO_LOTE
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
  LEFT JOIN KORVO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = LE.ID_PARAMETRO_LOTE
  LEFT JOIN KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO
 WHERE PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
   AND ((:TIPO = 'R' AND PD.ETIQUETA_RASTREABILIDADE = :ETIQUETA) OR (:TIPO <> 'R' AND LE.NUMERO_CAIXA = :ETIQUETA))
   AND coalesce(LE.EXPEDIDO, 0) = 0
   AND LE.ID_ITEM_PEDIDO_LOTE IS NULL
 ORDER BY PD.ID_PESAGEM_DESOSSA DESC
 LIMIT 1)";

// The lateral sum has no GROUP BY, so it yields one row even for a rack without remaining lots:
// such a rack is still found, with zero quantity and weights. An empty result therefore means that
// the rack itself does not exist. NUMERO is G plus the id padded to 15 digits, so rack 42 becomes
// G, thirteen zeros and 42.
const char* const sqlEtiquetaGancheira = R"(/*PRG #5107*/
SELECT G.ID_GANCHEIRA, G.DATA_CRIACAO, G.USUARIO_CRIACAO, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO,
       coalesce(E.QUANTIDADE, 0) QUANTIDADE, coalesce(E.PESO_BRUTO, 0) PESO_BRUTO, coalesce(E.TARA_TOTAL, 0) TARA_TOTAL,
       coalesce(E.PESO, 0) PESO, 'G' || lpad(G.ID_GANCHEIRA::text, 15, '0') NUMERO
  FROM KORVO_PCP.GANCHEIRA G
  LEFT JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO
  LEFT JOIN LATERAL (
       SELECT sum(LE.QUANTIDADE) QUANTIDADE, sum(coalesce(LE.PESO, 0) + coalesce(LE.TARA_TOTAL, 0)) PESO_BRUTO,
              sum(coalesce(LE.TARA_TOTAL, 0)) TARA_TOTAL, sum(coalesce(LE.PESO, 0)) PESO
         FROM KORVO_PCP.LOTE_ENTRADA LE
        WHERE LE.ID_GANCHEIRA = G.ID_GANCHEIRA
          AND coalesce(LE.EXPEDIDO, 0) = 0
          AND LE.ID_ITEM_PEDIDO_LOTE IS NULL) E ON true
 WHERE G.ID_GANCHEIRA = :ID_GANCHEIRA)";

// The last weighing of the order item at the production place, with its lot's number.
const char* const sqlUltimaPesagem = R"(/*PRG #5107*/
SELECT PD.ID_PESAGEM_DESOSSA, PD.ETIQUETA_RASTREABILIDADE, PD.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA, LE.ID_GANCHEIRA
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  LEFT JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA
 WHERE PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
   AND coalesce(PD.ID_LOCAL_PRODUCAO, 0) = :ID_LOCAL_PRODUCAO
 ORDER BY PD.NUMERO DESC NULLS LAST, PD.ID_PESAGEM_DESOSSA DESC
 LIMIT 1)";

// Runs a query and copies its first row, so the result stays usable after the local query is gone.
// No row gives an empty Registro, which the callers test with vazio().
Registro linha(const char* texto, std::initializer_list<std::pair<const char*, db::Value>> parametros) {
    db::Query q(QString::fromUtf8(texto));
    for (const auto& [nome, valor] : parametros)
        q.bind(QString::fromLatin1(nome), valor);
    q.open();
    return Registro::daLinhaAtual(q);
}

} // namespace

// Starting from a default record means that a field added to TEtiqueta later is emptied without a
// change here; only what must survive is copied over explicitly.
void LimparEtiqueta(TEtiqueta& etiqueta) {
    TEtiqueta vazia;
    vazia.tipoEstorno = etiqueta.tipoEstorno;
    vazia.dataProducao = etiqueta.dataProducao;
    etiqueta = vazia;
}

// Only references are kept: the record, the list context, the station data and the actions must
// all outlive this object, and later changes to them are seen by the next call.
Estorno::Estorno(TEtiqueta& etiqueta, const ContextoLista& lista, const DadosEstacao& dados,
                 AcoesEstorno& acoes)
    : etiqueta_(etiqueta), lista_(lista), dados_(dados), acoes_(acoes) {}

QString Estorno::textoNaoEncontrada() {
    return tr("Etiqueta não Encontrada !");
}

// Read from the list at each use, so a lookup follows the order item that is current at that
// moment.
db::Value Estorno::idOrdemProducao() const {
    return lista_.item.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
}

// The order item is part of the search: a label weighed for another order item gives an empty
// record, just like an unknown one.
Registro Estorno::consultarEtiqueta(const QString& tipo, const QString& etiqueta,
                                    const db::Value& idOrdemProducao) {
    return linha(sqlEtiqueta, {{"TIPO", tipo},
                               {"ETIQUETA", etiqueta},
                               {"ID_ORDEM_PRODUCAO", sql::chave(idOrdemProducao.asFloat())}});
}

Registro Estorno::consultarGancheira(qint64 idGancheira) {
    return linha(sqlEtiquetaGancheira, {{"ID_GANCHEIRA", idGancheira}});
}

// Leaves tipoEstorno and ConfimadoEstorno alone, so filling a record never confirms it. Callers
// set the origin, and where they reverse at once the confirmation, after this call.
void Estorno::preencher(TEtiqueta& e, const Registro& r) {
    auto real = [&](const char* c) { return r.campo(QString::fromLatin1(c)).asFloat(); };
    auto texto = [&](const char* c) { return r.campo(QString::fromLatin1(c)).asString(); };
    e.CodigoBarras = texto("ETIQUETA_RASTREABILIDADE");
    e.flagProdutoComposto = int(real("PRODUTO_COMPOSTO"));
    e.idLoteEntrada = real("ID_LOTE_ENTRADA");
    e.especieMovimento = texto("ESPECIE_MOVIMENTO");
    e.numeroCaixa = texto("NUMERO_CAIXA");
    e.tipoMovimento = texto("TIPO_MOVIMENTO");
    e.peso = real("PESO");
    e.idParametroLote = real("ID_PARAMETRO_LOTE");
    e.quantidade = real("QUANTIDADE");
    e.idLinhaProducao = real("ID_LINHA_PRODUCAO");
    e.codigoAlmoxarifado = real("CODIGO_ALMOXARIFADO");
    e.sequencialProduto = real("SEQUENCIAL_PRODUTO");
    e.flagDesossa = int(real("DESOSSA"));
    e.idQuarteio = real("ID_QUARTEIO");
    e.idPesagemDesossa = real("ID_PESAGEM_DESOSSA");
    e.codigoProduto = texto("CODIGO_PRODUTO");
    e.descricaoProduto = texto("DESCRICAO_PRODUTO");
    e.numeroLote = texto("NUMERO_LOTE");
    e.dataProducao = r.campo(QStringLiteral("DATA_PRODUCAO")).asDate();
    e.pesoBruto = real("PESO_BRUTO");
    e.taraTotal = real("TARA_TOTAL");
}

void Estorno::estornarEtiquetas() {
    // Runs on the early return, on success and when the query throws. A confirmation thus serves
    // for one attempt only, and a second call without refilling the record does nothing.
    auto limpar = qScopeGuard([this] { LimparEtiqueta(etiqueta_); });
    // An unconfirmed record, as left by a cancelled window, is simply discarded without touching
    // the database or the grids.
    if (!etiqueta_.ConfimadoEstorno)
        return;
    // The server takes every value from the rows it locks; the record only names them.
    db::Query q(QStringLiteral(
        "/*PRG #5107*/ SELECT korvo_desossa.estornar_pesagem_desossa(:ID_PESAGEM_DESOSSA, :ID_LOTE_ENTRADA, "
        ":CODIGO_EMPRESA)"));
    q.bind(QStringLiteral("ID_PESAGEM_DESOSSA"), sql::chave(etiqueta_.idPesagemDesossa));
    q.bind(QStringLiteral("ID_LOTE_ENTRADA"), sql::chave(etiqueta_.idLoteEntrada));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), dados_.codigoEmpresa);
    // The reversal must succeed before the product is chosen again and the grids are reloaded; an
    // exception here skips both. The product fields read next are still filled because the guard
    // empties them only on leaving.
    q.open();
    // Automatic quartering: the product is chosen again, as after a reading.
    if (!etiqueta_.codigoProduto.isEmpty() && sql::quarteioAutomatico(sql::chave(etiqueta_.sequencialProduto))
                                                      .campo(QStringLiteral("QUARTEIO_AUTOMATICO"))
                                                      .asInteger() == 1)
        acoes_.selecionarProduto(etiqueta_.codigoProduto);
    // Comes last so that the grids show the state after both the reversal and any new product
    // selection.
    acoes_.atualizaGrids();
}

// One question covers the whole rack, then each label is reversed by its own server call. The
// result is true when at least one was reversed: with three labels of which one is skipped, two
// calls are made and true is returned; if all are skipped it is false.
bool Estorno::estornarDaGancheira(qint64 idGancheira) {
    if (!acoes_.confirmar(tr("Esta etiqueta está na gancheira ") + QString::number(idGancheira) +
                          tr(". Serão estornadas todas as etiquetas desta gancheira.") + QLatin1Char('\n') +
                          tr("Deseja continuar?")))
        return false;
    bool estornou = false;
    for (const QString& numero : sql::etiquetasDaGancheira(idGancheira)) {
        // Labels of the rack that are no weighing of this order item (or were reversed) are skipped.
        const Registro r = consultarEtiqueta(QStringLiteral("C"), numero, idOrdemProducao());
        if (r.vazio())
            continue;
        // The record is filled anew on each turn, because estornarEtiquetas emptied it at the end
        // of the previous one.
        preencher(etiqueta_, r);
        etiqueta_.tipoEstorno.Estono = TEstorno::ULTIMA_PESAGEM;
        etiqueta_.ConfimadoEstorno = true;
        estornarEtiquetas();
        estornou = true;
    }
    return estornou;
}

// Asks first and searches afterwards. A last weighing that belongs to a rack leads to a second
// question, and answering No to either one returns false with nothing reversed.
bool Estorno::estornarUltimaPesagem() {
    if (!acoes_.confirmar(tr("Deseja estornar a ultima pesagem?")))
        return false;
    // Without production places the filter is 0, which the query matches against weighings whose
    // place is null or 0. With places in use, only the last weighing of this station's own place
    // is considered.
    const int local = lista_.UsandoLocalProducao ? lista_.LocalProducao : 0;
    const Registro ultima =
        linha(sqlUltimaPesagem,
              {{"ID_ORDEM_PRODUCAO", sql::chave(idOrdemProducao().asFloat())}, {"ID_LOCAL_PRODUCAO", local}});
    if (ultima.vazio())
        return false;
    const QString codigo = ultima.campo(QStringLiteral("ETIQUETA_RASTREABILIDADE")).asString();
    if (!codigo.isEmpty()) {
        // A label on a rack is never reversed alone here: the rest of its rack goes with it,
        // through estornarDaGancheira.
        const db::Value gancheira = sql::gancheiraDaEtiqueta(codigo);
        if (!gancheira.isNull())
            return estornarDaGancheira(gancheira.asInteger());
    }
    // The lot of the weighing itself: the consumed lot is no stock label any more.
    const Registro r = consultarEtiqueta(
        QStringLiteral("C"), ultima.campo(QStringLiteral("NUMERO_CAIXA")).asString(), idOrdemProducao());
    LimparEtiqueta(etiqueta_);
    // The two queries order differently: this lookup takes the highest id for the lot number, the
    // other the highest NUMERO. The row is used only when both name the same weighing, otherwise
    // data of a different weighing would enter the record. Without a match the record keeps empty
    // product data, which also skips the product selection in estornarEtiquetas.
    if (!r.vazio() && r.campo(QStringLiteral("ID_PESAGEM_DESOSSA")).asInteger() ==
                          ultima.campo(QStringLiteral("ID_PESAGEM_DESOSSA")).asInteger())
        preencher(etiqueta_, r);
    etiqueta_.tipoEstorno.Estono = TEstorno::ULTIMA_PESAGEM;
    // Code and weighing id are set after preencher and from the last weighing itself, so they are
    // present even when no label row was accepted.
    etiqueta_.CodigoBarras = codigo;
    etiqueta_.idPesagemDesossa = ultima.campo(QStringLiteral("ID_PESAGEM_DESOSSA")).asFloat();
    etiqueta_.ConfimadoEstorno = true;
    estornarEtiquetas();
    return true;
}

// Has three outcomes: ignored (processado false), refused (processado true with a refusal in
// decisao) and found (detalhes filled). It reverses nothing and does not set ConfimadoEstorno.
LeituraEstorno Estorno::lerCodigo(const QString& recebido) {
    LeituraEstorno leitura;
    const QString codigo = recebido.trimmed();
    const bool gancheira = codigo.startsWith(QLatin1Char('G'));
    const bool imprimeEmpresa =
        dados_.parametroNumeroEtiqueta.campo(QStringLiteral("IMPRIME_EMPRESA")).asInteger() == 1;
    // Rack codes are recognised by their G alone and need no layout. Every other code, including
    // tracked ones starting with R, needs a layout for its exact length or it is ignored just
    // below.
    const LayoutCodigoBarras layout =
        gancheira ? LayoutCodigoBarras() : sql::layoutCodigoBarras(int(codigo.size()), imprimeEmpresa);
    if (codigo.isEmpty() || (!gancheira && layout.posicao == 0))
        return leitura;
    leitura.processado = true;
    auto naoEncontrada = [&] {
        leitura.decisao = Decisao::recusa(textoNaoEncontrada(), kFonte);
        leitura.detalhes = Registro();
        return leitura;
    };
    if (gancheira) {
        // A code that starts with G but yields no rack id is treated like a rack that does not
        // exist. The shared record is not touched in this branch: a rack is passed on by
        // idGancheira only.
        const std::optional<qint64> id = reconhecerCodigo(codigo).idGancheira;
        const Registro r = id ? consultarGancheira(*id) : Registro();
        if (r.vazio())
            return naoEncontrada();
        leitura.detalhes = r;
        leitura.idGancheira = id;
        return leitura;
    }
    QString etiqueta = codigo;
    QString tipo = QStringLiteral("R");
    // A tracked code is compared whole, R included. For a box code the number is first cut out at
    // the place the layout gives.
    if (!codigo.startsWith(QLatin1Char('R'))) {
        tipo = QStringLiteral("C");
        const NumeroCaixa numero = cortarNumeroCaixa(codigo, layout);
        // posicao counts from 1, so posicao - 1 characters precede the number. With posicao 3 and
        // 10 digits expected, a code needs at least 2 + 10 = 12 characters; 11 are refused.
        if (codigo.size() < layout.posicao - 1 + numero.esperado) {
            leitura.decisao = Decisao::recusa(tr("Código de barra inválido !"), kFonte, Campo::Etiqueta);
            return leitura;
        }
        // Long enough but without a valid number: the reading is ignored silently, unlike the
        // short code above, which gets a message.
        if (!numero.valido()) {
            leitura.processado = false;
            return leitura;
        }
        etiqueta = numero.numero;
        // A box on a rack is turned away with the rack's number, because racks are reversed as a
        // whole from their own label.
        const db::Value rack = sql::gancheiraDaEtiqueta(etiqueta);
        if (!rack.isNull()) {
            leitura.decisao = Decisao::recusa(tr("A Etiqueta lida pertence à Gancheira ") + rack.asString() +
                                                  QLatin1Char('.') + QLatin1Char('\n') +
                                                  tr("Para estornar informe a etiqueta da Gancheira!"),
                                              kFonte, Campo::Etiqueta);
            return leitura;
        }
    }
    const Registro r = consultarEtiqueta(tipo, etiqueta, idOrdemProducao());
    if (r.vazio())
        return naoEncontrada();
    // Reached only for a found label, so a refused or ignored reading leaves the shared record as
    // it was.
    LimparEtiqueta(etiqueta_);
    preencher(etiqueta_, r);
    etiqueta_.tipoEstorno.Estono = TEstorno::ETIQUETA;
    leitura.detalhes = r;
    return leitura;
}

// Reverses label by label without a question of its own. If the second of three labels is not
// found, the first is already reversed, the third is not tried and the refusal is returned. A rack
// with no labels gives ok.
Decisao Estorno::estornarGancheira(qint64 idGancheira) {
    // The list is fetched once, before the first reversal, so the reversals cannot change which
    // labels the loop visits.
    for (const QString& numero : sql::etiquetasDaGancheira(idGancheira)) {
        const Registro r = consultarEtiqueta(QStringLiteral("C"), numero, idOrdemProducao());
        if (r.vazio())
            return Decisao::recusa(tr("Etiqueta de Gancheira não encontrada nessa Pesagem !"), kFonte);
        LimparEtiqueta(etiqueta_);
        preencher(etiqueta_, r);
        etiqueta_.tipoEstorno.Estono = TEstorno::ETIQUETA;
        etiqueta_.ConfimadoEstorno = true;
        estornarEtiquetas();
    }
    // Tells whoever holds the record that nothing is left to reverse, even if the loop had no
    // labels.
    etiqueta_.ConfimadoEstorno = false;
    return Decisao::ok();
}

} // namespace desossa::station
