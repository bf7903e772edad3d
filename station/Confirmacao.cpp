/*
 * Decides whether a weighing confirmation may go on, before anything is recorded.
 * iniciarConfirmacao runs an ordered chain of checks and stops at the first that fails; its result
 * carries the decision along with requests to the caller, such as asking the scale for a weight or
 * switching to the pallet confirmation. Refusals also leave marks in the shared EstadoEstacao,
 * where v_erro and the reader flags tell later steps how the attempt ended. The two validar
 * functions cover the reception and slaughter-date rules and report in different ways: one fills a
 * text, the other shows its refusal itself.
 */
#include "station/Confirmacao.h"

#include "db/Query.h"
#include "station/ConfirmacaoSql.h"
#include "station/Selecao.h"

#include <QCoreApplication>

namespace desossa::station::confirmacao {

namespace {

QString tr(const char* texto) {
    return QCoreApplication::translate("desossa::station::Confirmacao", texto);
}

// An unset form compares unequal to both values, so it counts as no reader.
bool comLeitor(std::optional<FormaEntrada> f) {
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

// The keyboard-wedge reader must read again after a refusal.
void sinalLeitor(EstadoEstacao& estado, const EntradaConfirmacao& e) {
    if (e.checkBox2 && comLeitor(e.forma) && e.tipoLeitor == QLatin1String("L"))
        estado.erroUSB = true;
}

void sinalGancheira(EstadoEstacao& estado) {
    if (estado.lendo_gancheira)
        estado.erroEtqGancheira = true;
}

// Error sound and a message window of size 27; v_erro set.
Decisao recusa(EstadoEstacao& estado, const EntradaConfirmacao& e, const QString& texto, bool gancheira) {
    // The reader signal has its own conditions, while the gancheira signal is also subject to the
    // caller's choice, as some refusals must not raise it.
    sinalLeitor(estado, e);
    if (gancheira)
        sinalGancheira(estado);
    estado.v_erro = true;
    return Decisao::recusa(texto, 27);
}

// An aggregate without GROUP BY returns one row even when nothing matches, and RECEPCOES is then
// null. The LEFT JOIN keeps the order's receptions when the product code is unknown, leaving
// RECEBIDO false. bool_or accepts a product received in just one of several receptions, matched by
// material or by product.
const char* const kSqlRecepcoes = R"(
SELECT string_agg(DISTINCT OP.ID_RECEPCAO_PRODUTO::text, ', ') RECEPCOES,
       bool_or(EXISTS (SELECT 1 FROM KORVO_VEN.ITEM_RECEPCAO_MATERIAL IRM
                        WHERE IRM.ID_RECEPCAO_PRODUTO = OP.ID_RECEPCAO_PRODUTO
                          AND IRM.CODIGO_MATERIAL = PR.CODIGO_MATERIAL)
               OR EXISTS (SELECT 1 FROM KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP
                           WHERE IRP.ID_RECEPCAO_PRODUTO = OP.ID_RECEPCAO_PRODUTO
                             AND IRP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO)) RECEBIDO
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  LEFT JOIN KORVO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = trim(:PRODUTO)
 WHERE OP.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
   AND T.ID_TABELA_PCP = :ID_TABELA_PCP
   AND OP.ID_RECEPCAO_PRODUTO IS NOT NULL)";

} // namespace

// True when the order has no linked reception or the product was received in one; recusa is
// written only on false. For example, with RECEPCOES "10, 12" and the product received only in 12,
// RECEBIDO is true and the product passes.
bool validarProdutoRecepcao(const QString& produto, const db::Value& idOrdemProducao,
                            const db::Value& idTabelaPcp, const ContextoLista& lista, QString& recusa) {
    db::Query q(QString::fromUtf8(kSqlRecepcoes));
    q.bind(QStringLiteral("PRODUTO"), produto);
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao);
    q.bind(QStringLiteral("ID_TABELA_PCP"), idTabelaPcp);
    q.open();
    const QString recepcoes = q.field(QStringLiteral("RECEPCOES")).asString();
    if (recepcoes.isEmpty() || q.field(QStringLiteral("RECEBIDO")).asBoolean())
        return true;
    recusa = tr("Produto não permitido!") + QLatin1Char('\r') +
             tr("O lote de matéria prima %1 da Ordem de Produção %2 está relacionado à recepção [%3] e este "
                "produto "
                "não foi recepcionado!")
                 .arg(lista.item.campo(QStringLiteral("ID_ORDEM_PRODUCAO")).asString(),
                      lista.item.campo(QStringLiteral("ID_TABELA_PCP")).asString(), recepcoes);
    return false;
}

// A missing date on either side passes, as do equal dates. The setting is asked last, so it
// matters only for a real difference: an item dated the 10th and a box dated the 11th are refused
// if the box number satisfies semQuarteioAbate and exigeDataAbate holds. The refusal goes out
// through validacao, so the caller gets only false.
bool validarDataAbateCaixa(EstadoEstacao& estado, const ContextoLista& lista, ValidacaoEtiqueta& validacao) {
    const QDate entrada = lista.item.campo(QStringLiteral("DATA_ABATE")).asDate();
    const QDate etiqueta = estado.loteEntrada.campo(QStringLiteral("DATA_ABATE")).asDate();
    if (!entrada.isValid() || !etiqueta.isValid() || entrada == etiqueta ||
        !sql::semQuarteioAbate(estado.loteEntrada.campo(QStringLiteral("NUMERO_CAIXA")).asString()) ||
        !validacao.exigeDataAbate())
        return true;
    ValidacaoEtiqueta::Recusa r;
    r.aviso = {Aviso::Janela::Confirmacao,
               tr("Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!")
                   .arg(etiqueta.toString(QStringLiteral("dd/MM/yyyy"))),
               15, false};
    validacao.recusaPadrao(r);
    return false;
}

InicioConfirmacao iniciarConfirmacao(EstadoEstacao& estado, const ContextoLista& lista,
                                     const DadosEstacao& dados, ValidacaoEtiqueta& validacao,
                                     const EntradaConfirmacao& e) {
    InicioConfirmacao r;
    // v_erro tells the callers how this confirmation ended, not an earlier one.
    estado.v_erro = false;
    r.edit6 = e.edit6;
    // An "RP" label is remembered and stands in for a blank field in later confirmations: after
    // "RP5" is read, an empty field is treated as "RP5". Another label in the field is used as it
    // is and does not replace the remembered one.
    if (r.edit6.startsWith(QLatin1String("RP")))
        estado.vEtiquetaLoteInformada = r.edit6;
    if (r.edit6.trimmed().isEmpty() && !estado.vEtiquetaLoteInformada.isEmpty())
        r.edit6 = estado.vEtiquetaLoteInformada;
    r.registrarAtividade = e.pnlPararVisivel;
    // Not accepted until the last line, so an early return without a message still stops the
    // confirmation.
    r.decisao.aceita = false;

    // With this protocol a confirmation takes two passes. The first, started by the operator, only
    // requests the weight and returns unaccepted; the second comes with remetentePacote set and
    // goes through the checks below.
    if (e.protocoloPrix && !e.remetentePacote) {
        if (!e.pesagemAberta) {
            r.decisao = recusa(estado, e, tr("É Necessário abrir a pesagem! "), true);
        } else {
            estado.Nova_Pesagem = true;
            estado.Pesando = false;
            r.solicitarPeso = true;
        }
        return r;
    }
    r.ocultarAguardando = e.protocoloPrix;

    QString texto;
    if (!validarProdutoRecepcao(e.edit3, dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")),
                                dados.ordem.campo(QStringLiteral("ID_TABELA_PCP")), lista, texto)) {
        // This refusal is built without recusa(), so it raises no reader signal and leaves v_erro
        // false; the barcode is kept as the last one handled.
        estado.vUltimoCodigoBarraConfirmado = estado.CodBarra;
        r.decisao.avisos.push_back({Aviso::Janela::Mensagem, texto, 18, false});
        return r;
    }
    // Set only once the reception check has passed.
    estado.PermiteGravar = true;

    // The family check brings its own decision and messages; only the reader signal and v_erro are
    // added here.
    if (Decisao familia =
            selecao::produtoPertenceFamilia(estado, lista, e.edit3, validacao.materiaPrimaSobra());
        !familia.aceita) {
        sinalLeitor(estado, e);
        estado.v_erro = true;
        r.decisao = familia;
        return r;
    }
    // The status is read from the database, not from the loaded list, so an order concluded in the
    // meantime is still refused. An item without a table id skips the query.
    const db::Value idTabela = lista.item.campo(QStringLiteral("ID_TABELA_PCP"));
    if (!idTabela.isNull() &&
        db::selectValue(
            QStringLiteral("SELECT SITUACAO FROM KORVO_PCP.TABELA_PCP WHERE ID_TABELA_PCP = :ID_TABELA_PCP"),
            {{QStringLiteral("ID_TABELA_PCP"), idTabela}})
                .asString() == QLatin1String("C")) {
        r.decisao = recusa(estado, e, tr("Operação não Permitida! Ordem de Produção já conclúida! "), true);
        return r;
    }
    // Tests r.edit6, which may already hold the remembered "RP" label, so that label satisfies the
    // requirement too.
    if ((e.edit6Focavel || !estado.leitor_usb) && r.edit6.trimmed().isEmpty() && e.panelEtiquetaVisivel) {
        r.decisao = recusa(
            estado, e,
            tr("Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! "), true);
        return r;
    }
    // A Tendal pallet is recorded by the pallet confirmation; nothing below applies to it.
    if (estado.vLendoPalletTendal) {
        // The decision stays unaccepted here, so the caller has to look at palletTendal to tell
        // this from a refusal.
        r.palletTendal = true;
        return r;
    }
    // Reader-plus-scale entry needs a traceability label, unless a composite product or a
    // grouped-lot pallet was read or the cold-break parameter is not 0.
    if (e.forma == FormaEntrada::LeitorBalanca && !estado.LeuEtiquetaRastreabilidade &&
        !estado.LeuProdutoCompostoBalanca && !estado.vLendoPalletAgrupadoPorLote &&
        dados.parametros.campo(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA")).asInteger() == 0) {
        r.decisao =
            recusa(estado, e,
                   tr("É necessário informar o codigo de barras de rastreabilidade para a forma entrada "
                      "Leitor/Balança!"),
                   false);
        return r;
    }
    // The converse rule: a composite label is valid only with reader-plus-scale entry. An unset
    // form differs from that value as well, so it is refused here and not by the later check for a
    // missing form.
    if (estado.LeuProdutoCompostoBalanca && e.forma != FormaEntrada::LeitorBalanca) {
        r.decisao = recusa(
            estado, e,
            tr("É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro "
               "com produto composto!"),
            true);
        return r;
    }
    if (e.edit3.trimmed().isEmpty()) {
        r.decisao = recusa(estado, e, tr("É necessário informar o produto!"), false);
        return r;
    }
    if (!e.confirmaHabilitado) {
        // A disabled confirm button ends the attempt silently: no message and no v_erro, only the
        // barcode noted.
        estado.vUltimoCodigoBarraConfirmado = estado.CodBarra;
        return r;
    }
    if (!e.forma) {
        estado.v_erro = true;
        r.decisao = Decisao::recusa(tr("Informe a \"Forma de Entrada\" para continuar !"), 20);
        return r;
    }
    // Applies to the reader forms only. The date check runs only if the destination's demands are
    // met, and r.decisao carries no text from either.
    if (comLeitor(e.forma) && (!validacao.validarExigenciasDestino(QString::number(estado.banda)) ||
                               !validarDataAbateCaixa(estado, lista, validacao))) {
        estado.v_erro = true;
        return r;
    }
    r.decisao = Decisao::ok();
    return r;
}

} // namespace desossa::station::confirmacao
