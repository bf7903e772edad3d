/*
 * Loads the labels behind a scanned pallet or grouped-lot code and either queues them for a later
 * weighing or records them at once. A "P" code goes first to the Tendal route, which fills
 * cdsPalletTendal; if that declines without an error, the common route checks each label and has
 * the server record the whole pallet in one transaction. A grouped code leaves its key in the
 * state, from which palletAgrupadoPorLote can read the group again during the confirmation.
 * Refusals travel through v_erro, and CodBarra is overwritten label by label, so it names the last
 * label handled and no longer the scanned code.
 */
#include "station/pallets/Pallet.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "station/confirmacao/ConfirmacaoGravacao.h"
#include "station/confirmacao/TransacaoLaco.h"
#include "station/leitura/LeituraSql.h"

#include <QScopeGuard>

#include <cmath>

namespace desossa::station {

namespace {

// Null stays null, because the queries use a null parameter to switch a condition off. Other
// values are rounded to the nearest whole number, halves away from zero.
db::Value inteiro(const db::Value& v)
{
    return v.isNull() ? v : db::Value(qint64(std::llround(v.asFloat())));
}

// The side of a tracked label's position 15 as validarExigenciasDestino takes it.
QString bandaDaEtiqueta(const QString& numero)
{
    // The index counts from zero, so 14 is the fifteenth character; a shorter number yields an
    // empty text.
    return numero.mid(14, 1);
}

// Order items of the entry date with the label's product (at this workstation when
// production is controlled by terminal): of a Tendal pallet only when the slaughter record of
// positions 2-14 of the label exists, of a grouped code only those of its production order.
db::Value ordemDaEtiqueta(const Registro& lote, const QString& numeroCaixa, const ContextoLista& lista,
                          const db::Value& idTabelaPcp)
{
    // A null idTabelaPcp selects the Tendal rule, based on the slaughter record, and any other
    // value the rule of the grouped code's production order.
    const bool porRegistro = idTabelaPcp.isNull();
    const std::optional<qint64> registro = numeroDeDigitos(numeroCaixa.mid(1, 13));
    // When positions 2 to 14 give no number there is no record to look for, so the result is null
    // and the caller keeps the order already selected.
    if (porRegistro && !registro)
        return {};
    // Each call leaves one of ID_TABELA_PCP and ID_REGISTRO_ABATE null, and the IS NULL tests then
    // disable that condition. CONTROLA = 0 disables the workstation test in the same way. Among
    // several matches the lowest order id wins.
    return db::selectValue(QStringLiteral(R"(/*PRG #5107*/
SELECT OP.ID_ORDEM_PRODUCAO
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
 WHERE OP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND OP.DATA = :DATA
   AND (CAST(:ID_TABELA_PCP AS integer) IS NULL OR OP.ID_TABELA_PCP = :ID_TABELA_PCP)
   AND (CAST(:CONTROLA AS integer) = 0
        OR EXISTS (SELECT 1 FROM KORVO_PCP.ORDEM_PRODUCAO_TERMINAL OPT
                     JOIN KORVO_PCP.PARAMETRO_BALANCA PB ON PB.ID_PARAMETRO_BALANCA = OPT.ID_PARAMETRO_BALANCA
                    WHERE OPT.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO AND PB.ESTACAO = :ESTACAO))
   AND (CAST(:ID_REGISTRO_ABATE AS bigint) IS NULL
        OR EXISTS (SELECT 1 FROM KORVO_PEC.REGISTRO_ABATE RA WHERE RA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE))
 ORDER BY OP.ID_ORDEM_PRODUCAO LIMIT 1)"),
                           {{QStringLiteral("SEQUENCIAL_PRODUTO"), inteiro(lote.campo(QStringLiteral("SEQUENCIAL_PRODUTO")))},
                            {QStringLiteral("DATA"), lista.item.campo(QStringLiteral("DATA"))},
                            {QStringLiteral("ID_TABELA_PCP"), inteiro(idTabelaPcp)},
                            {QStringLiteral("CONTROLA"),
                             lista.parametros.campo(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).asInteger() == 1 ? 1 : 0},
                            {QStringLiteral("ESTACAO"), lista.NomeTerminal},
                            {QStringLiteral("ID_REGISTRO_ABATE"), porRegistro ? db::Value(*registro) : db::Value()}});
}

const QString kLinha = QStringLiteral("\n");

} // namespace

// Wraps an exception as a decision that is not accepted, with the error's own text first and the
// cancellation notice on the next line.
Decisao erroProcesso(const std::exception& e)
{
    Aviso aviso;
    aviso.janela = Aviso::Janela::Erro;
    aviso.texto = QString::fromUtf8(e.what()) + kLinha +
                  QCoreApplication::translate("Pallet", "Problemas ao confirmar processo. Processo cancelado!");
    Decisao d;
    d.aceita = false;
    d.avisos.push_back(aviso);
    return d;
}

// Does nothing but request a repaint, so the screen can keep up between the rows of a long loop.
void aliviarMemoria(AcoesLeitura& acoes)
{
    acoes.pintar();
}

// A row of Q_Pallet.
struct Pallet::LinhaQPallet {
    QString NUMERO_CAIXA;
    double ID_LOTE_ENTRADA = 0;
    QString CODIGO_PRODUTO;
    // 1 when yield control is off or the product's material belongs to the entry's family; 0 marks
    // a product foreign to that family.
    qint64 EXISTE_PRODUTO_RENDIMENTO = 0;
    qint64 PESO = 0;       // thousandths
    qint64 PESO_TOTAL = 0; // of the pallet
    // This id, the carcass id and the side come from an optional QUARTEIO row, so a lot without
    // one has no value for them.
    double id_registro_abate = 0;
    double id_carcaca_pesagem = 0;
    QString banda;
};

// validacao_ is built on the same state and controls, so what it refuses or fills in is visible
// here at once. The referenced objects must outlive this one.
Pallet::Pallet(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados, ControlesLeitura& controles,
               AcoesLeitura& acoes, AcoesPallet& acoesPallet, const ControlesPallet& controlesPallet)
    : estado_(estado), lista_(lista), dados_(dados), c_(controles), acoes_(acoes), acoesPallet_(acoesPallet),
      controlesPallet_(controlesPallet), validacao_(estado, lista, dados, controles, acoes)
{
}

bool Pallet::erroUsbDoLeitor() const
{
    return validacao_.erroUsbDoLeitor();
}

// Q_Pallet: the pallet's entry lots that no deboning weighing consumed, by product code.
std::vector<Pallet::LinhaQPallet> Pallet::qPallet(qint64 idPallet) const
{
    // The window sums are computed after the WHERE clause, so PESO_TOTAL covers only labels not
    // yet consumed. It is rounded after summing and can therefore differ slightly from the sum of
    // the rounded PESO values. The product order lets alimentarPalletComum handle equal products
    // in one run.
    db::Query q(QStringLiteral(R"(/*PRG #5107*/
SELECT LE.NUMERO_CAIXA, LE.ID_PALLET, LE.ID_LOTE_ENTRADA, max(coalesce(LE.BLOQUEADO, 0)) OVER () BLOQUEADO,
       P.CODIGO_PRODUTO,
       CASE WHEN coalesce((SELECT max(C.UTILIZA_RENDIMENTO) FROM KORVO.CONFIG_KORVO C), 0) = 0
              OR EXISTS (SELECT 1 FROM KORVO_PCP.FAMILIA_MATERIA_PRIMA F
                          WHERE F.ID_FAMILIA = :ID_FAMILIA AND F.CODIGO_MATERIAL = P.CODIGO_MATERIAL)
            THEN 1 END EXISTE_PRODUTO_RENDIMENTO,
       round(sum(LE.PESO) OVER () * 1000)::bigint PESO_TOTAL, round(LE.PESO * 1000)::bigint PESO,
       Q.ID_REGISTRO_ABATE, Q.ID_CARCACA_PESAGEM, Q.BANDA
  FROM KORVO_PCP.LOTE_ENTRADA LE
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_PEC.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO
 WHERE LE.ID_PALLET = :ID_PALLET
   AND NOT EXISTS (SELECT 1 FROM KORVO_PEC.PESAGEM_DESOSSA PD WHERE PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)
 ORDER BY P.CODIGO_PRODUTO, LE.ID_LOTE_ENTRADA)"));
    q.bind(QStringLiteral("ID_PALLET"), idPallet);
    q.bind(QStringLiteral("ID_FAMILIA"), inteiro(lista_.item.campo(QStringLiteral("ID_FAMILIA"))));
    q.open();
    std::vector<LinhaQPallet> linhas;
    linhas.reserve(size_t(q.rowCount()));
    for (; !q.eof(); q.next()) {
        LinhaQPallet l;
        l.NUMERO_CAIXA = q.field(QStringLiteral("NUMERO_CAIXA")).asString();
        l.ID_LOTE_ENTRADA = q.field(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        l.CODIGO_PRODUTO = q.field(QStringLiteral("CODIGO_PRODUTO")).asString();
        l.EXISTE_PRODUTO_RENDIMENTO = q.field(QStringLiteral("EXISTE_PRODUTO_RENDIMENTO")).asInteger();
        l.PESO = q.field(QStringLiteral("PESO")).asInteger();
        l.PESO_TOTAL = q.field(QStringLiteral("PESO_TOTAL")).asInteger();
        l.id_registro_abate = q.field(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
        l.id_carcaca_pesagem = q.field(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
        l.banda = q.field(QStringLiteral("BANDA")).asString();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// The lot is opened first because the order search takes its product from estado_.loteEntrada.
// Finding no order, or being in the middle of validating a pallet, leaves the current selection
// alone.
void Pallet::selecionarOrdemDaEtiqueta(const QString& numeroCaixa, const db::Value& idTabelaPcp)
{
    if (!validacao_.abrirLoteEntrada(numeroCaixa))
        return;
    const db::Value ordem = ordemDaEtiqueta(estado_.loteEntrada, numeroCaixa, lista_, idTabelaPcp);
    if (!ordem.isNull() && !estado_.ValidandoPallet)
        acoes_.selecionarOrdemProducao(ordem);
}

// comEtiqueta chooses the depth of the check. Without it the slaughter and carcass ids are zeroed
// and only the general destination rules run; with it the rules tied to this label's record, side
// and carcass must pass as well.
bool Pallet::regrasDestino(const LinhaQPallet& linha, bool comEtiqueta)
{
    validacao_.abrirLoteEntrada(linha.NUMERO_CAIXA);
    if (!comEtiqueta) {
        estado_.id_registro_abate = 0;
        estado_.id_carcaca_pesagem = 0;
    }
    if (!validacao_.validarExigenciasDestino(bandaDaEtiqueta(linha.NUMERO_CAIXA)))
        return false;
    return !comEtiqueta || validacao_.validarExigenciasDestinoEtiqueta(linha.NUMERO_CAIXA, linha.id_registro_abate,
                                                                       linha.banda, linha.id_carcaca_pesagem);
}

// ---------------------------------------------------------------------------------------------
// "P" codes

void Pallet::alimentarPallet()
{
    // The id is taken before either route runs, because both overwrite CodBarra with label
    // numbers. A code without a pallet id changes nothing.
    const std::optional<qint64> idPallet = reconhecerCodigo(estado_.CodBarra).idPallet;
    if (!idPallet)
        return;
    estado_.vLendoPalletTendal = alimentarPalletTendal(*idPallet);
    // A false result from the Tendal route has two meanings, told apart by v_erro: clear means
    // that the pallet is not for that route, set means that it was refused and must not be tried
    // again.
    if (!estado_.vLendoPalletTendal && !estado_.v_erro && !estado_.CodBarra.isEmpty())
        alimentarPalletComum(*idPallet);
}

// Selects the pallet's order and product before deciding on the route, so the common route
// inherits those selections. True is returned only with a complete list in cdsPalletTendal.
bool Pallet::alimentarPalletTendal(qint64 idPallet)
{
    const std::vector<LinhaQPallet> linhas = qPallet(idPallet);
    if (!linhas.empty()) {
        c_.produto = linhas.front().CODIGO_PRODUTO;
        selecionarOrdemDaEtiqueta(linhas.front().NUMERO_CAIXA, db::Value());
    }
    acoes_.selecionarProduto();

    // Queuing for a weighing needs the reader and scale entry form; with any other form the pallet
    // is left to the common route.
    if (estado_.forma != FormaEntrada::LeitorBalanca)
        return false;
    estado_.cdsPalletTendal.clear();
    if (linhas.empty()) {
        if (erroUsbDoLeitor())
            estado_.erroUSB = true;
        estado_.v_erro = true;
        acoes_.mostrar(Decisao::recusa(tr("Pallet não Encontrado!"), 20));
        return false;
    }
    // Counts the pallet's labels whose product line has origin T, whether or not a weighing has
    // consumed them.
    const qint64 tendal = db::selectValue(QStringLiteral(R"(/*PRG #5107*/
SELECT count(*) QTDE
  FROM KORVO_PCP.LOTE_ENTRADA LE
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  JOIN KORVO_VEN.LINHA L ON L.ID_LINHA = P.ID_LINHA
 WHERE LE.ID_PALLET = :ID_PALLET AND L.ORIGEM = 'T')"),
                                          {{QStringLiteral("ID_PALLET"), idPallet}})
                              .asInteger();
    // Unconsumed labels and T labels must match in number. Five labels of which four are T give 5
    // against 4, and the pallet goes to the common route with v_erro still clear.
    if (qint64(linhas.size()) != tendal)
        return false;

    const int total = int(linhas.size());
    int i = 0;
    acoesPallet_.progresso(1, total);
    for (const LinhaQPallet& l : linhas) {
        estado_.CodBarra = l.NUMERO_CAIXA;
        // Only numbers beginning with R pass through the destination rules. One refusal ends the
        // loop, and the code after it discards the rows already queued.
        if (l.NUMERO_CAIXA.startsWith(QLatin1Char('R')) && !regrasDestino(l, false)) {
            estado_.erroUSB = true;
            estado_.v_erro = true;
            estado_.Pesando = false;
            acoesPallet_.habilitarConfirma(false);
            break;
        }
        EstadoEstacao::LinhaPallet linha;
        linha.CODIGO_PRODUTO = l.CODIGO_PRODUTO;
        linha.CODBAR_ETIQUETA = l.NUMERO_CAIXA;
        linha.PESO_LOTE_ENTRADA = l.PESO;
        // The pallet's total is repeated in each row because confirmarPalletTendal divides by it
        // to work out each label's share.
        linha.PESO_TOTAL = l.PESO_TOTAL;
        linha.ID_ETIQUETA = l.ID_LOTE_ENTRADA;
        linha.ID_PALLET = double(idPallet);
        estado_.cdsPalletTendal.push_back(std::move(linha));
        acoesPallet_.progresso(++i, total);
        aliviarMemoria(acoes_);
    }
    // Placed before the error test so that progress is reset after a refusal as well.
    acoesPallet_.progresso(0, 0);
    if (estado_.v_erro) {
        // A refused pallet leaves no half list behind.
        estado_.cdsPalletTendal.clear();
        return false;
    }
    // Set only once the whole list is in place, so a refused pallet does not put the station into
    // weighing.
    estado_.Pesando = true;
    return true;
}

void Pallet::alimentarPalletComum(qint64 idPallet)
{
    // Version 1 refuses the entry form before reading anything. The similar test for version 2
    // sits inside the loop, after the first label's product has been selected.
    if (estado_.forma != FormaEntrada::Leitor && estado_.versaoControleEstoque == 1) {
        validacao_.recusaEtiqueta(tr("É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! "), 20);
        return;
    }
    // While this is set, selecionarOrdemDaEtiqueta does not switch the production order. Both ways
    // out after the loop clear it again.
    estado_.ValidandoPallet = true;
    const std::vector<LinhaQPallet> linhas = qPallet(idPallet);
    const int total = int(linhas.size());
    if (total > 0)
        acoesPallet_.progresso(1, total);

    // The rows arrive sorted by product, so comparing with the previous code selects each product
    // once per run: codes A, A, B cause two selections.
    QString anterior = QStringLiteral("0");
    QStringList estranhos;
    int i = 0;
    for (const LinhaQPallet& l : linhas) {
        if (l.CODIGO_PRODUTO != anterior) {
            anterior = l.CODIGO_PRODUTO;
            c_.produto = l.CODIGO_PRODUTO;
            acoes_.selecionarProduto();
        }
        if (estado_.forma != FormaEntrada::Leitor && estado_.versaoControleEstoque == 2) {
            validacao_.recusaEtiqueta(
                tr("É Necessário Informar Ignorar Pesagem na Matéria-Prima da O.P, para a leitura de Pallet! "), 20);
            break;
        }
        // A foreign product does not stop the loop. The distinct codes are collected so that one
        // message can name them together.
        if (l.EXISTE_PRODUTO_RENDIMENTO == 0 && !estranhos.contains(l.CODIGO_PRODUTO))
            estranhos << l.CODIGO_PRODUTO;
        estado_.CodBarra = l.NUMERO_CAIXA;
        c_.etiqueta = l.NUMERO_CAIXA;
        estado_.id_lote_entrada = l.ID_LOTE_ENTRADA;
        // This pass applies the full rules, including those of the label itself; registrarPallet
        // later repeats only the general ones inside its transaction.
        if (l.NUMERO_CAIXA.startsWith(QLatin1Char('R')) && !regrasDestino(l, true))
            estado_.v_erro = true;
        // Whatever refused a label (the product's exit included) refuses the pallet.
        if (estado_.v_erro)
            break;
        acoesPallet_.progresso(++i, total);
        acoes_.pintar();
    }

    // Foreign products are reported even when the loop stopped for another reason, and nothing is
    // recorded.
    if (!estranhos.isEmpty()) {
        acoesPallet_.progresso(0, 0);
        validacao_.recusaEtiqueta(tr("O(s) Produto(s) ") + estranhos.join(QStringLiteral(", ")) +
                                      tr(" não pertence à Família ") +
                                      lista_.item.campo(QStringLiteral("DESC_FAMILIA")).asString(),
                                  27);
        // The loop may have changed the selection while going through the products, so the
        // pallet's own production order is selected again.
        acoes_.selecionarOrdemProducao(estado_.idOrdemProducaoPallet);
        estado_.ValidandoPallet = false;
        return;
    }
    estado_.ValidandoPallet = false;
    if (linhas.empty()) {
        validacao_.recusaEtiqueta(tr("Não foi encontrado o Pallet ") + QString::number(idPallet) +
                                      tr(", verifique se o mesmo foi desmontado!"),
                                  16);
        return;
    }
    acoesPallet_.progresso(1, total);
    // Called even when the loop stopped on a refusal: registrarPallet tests v_erro itself, skips
    // the recording and lets its ending refresh the grids and clear the entry.
    registrarPallet(idPallet, linhas);
}

// Works in two stages inside one transaction: each label is read again as a single box, and only
// if all of them pass does one server call record the pallet, which is then dismantled. A refusal
// or exception at any point sets v_erro and undoes both stages.
void Pallet::registrarPallet(qint64 idPallet, const std::vector<LinhaQPallet>& linhas)
{
    // The pallet's labels are consumed together or not at all.
    // Refusal log rows met inside the transaction are written once it has ended.
    const auto logs = qScopeGuard([this] { confirmacao::gravarLogsPendentes(estado_); });
    // Must stay declared after the log guard: locals are destroyed in reverse order, so the
    // transaction object is gone before the pending log rows are written.
    TransacaoLaco transacao(estado_, dados_, acoes_);
    estado_.lendo_pallet = true;
    const int total = int(linhas.size());
    try {
        if (!estado_.v_erro) {
            int i = 0;
            for (const LinhaQPallet& l : linhas) {
                estado_.CodBarra = l.NUMERO_CAIXA;
                c_.etiqueta = l.NUMERO_CAIXA;
                estado_.id_lote_entrada = l.ID_LOTE_ENTRADA;
                if (l.NUMERO_CAIXA.startsWith(QLatin1Char('R')) && !regrasDestino(l, false))
                    estado_.v_erro = true;
                if (!estado_.v_erro)
                    validacao_.lerEtiquetaCaixa();
                if (estado_.v_erro)
                    break;
                // Cleared after each accepted label so that the next one starts empty. On a
                // refusal the break comes first, and the refused number stays until the ending
                // below.
                estado_.CodBarra.clear();
                c_.etiqueta.clear();
                acoesPallet_.progresso(++i, total);
                acoes_.pintar();
            }
        }
        if (!estado_.v_erro) {
            // Records all labels in one call, with the order, cattle look-ups, address, terminal
            // and tare shared by the whole pallet.
            db::Query q(QStringLiteral(R"(/*PRG #5107*/
SELECT korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(:p_id_pallet, :p_id_tabela_pcp, :p_id_tipificacao_gado,
       :p_id_especie_gado, :p_id_qualidade_carcaca, :p_id_endereco, :p_nome_terminal, :p_tara,
       CAST(:p_etiquetas AS integer[])))"));
            q.bind(QStringLiteral("p_id_pallet"), idPallet);
            q.bind(QStringLiteral("p_id_tabela_pcp"), inteiro(dados_.ordem.campo(QStringLiteral("ID_TABELA_PCP"))));
            q.bind(QStringLiteral("p_id_tipificacao_gado"), inteiro(c_.tipificacao));
            q.bind(QStringLiteral("p_id_especie_gado"), inteiro(c_.especie));
            q.bind(QStringLiteral("p_id_qualidade_carcaca"), inteiro(c_.qualidade));
            q.bind(QStringLiteral("p_id_endereco"), inteiro(controlesPallet_.endereco));
            q.bind(QStringLiteral("p_nome_terminal"), NomeEstacao());
            // The tare is sent as a decimal text with three places, so 1.5 is bound as 1.500.
            q.bind(QStringLiteral("p_tara"), db::Value::numeric(QString::number(controlesPallet_.taraCarretilha, 'f', 3)));
            // Exactly the labels checked above: one consumed meanwhile refuses the pallet.
            QStringList etiquetas;
            for (const LinhaQPallet& l : linhas)
                etiquetas << QString::number(qint64(l.ID_LOTE_ENTRADA));
            // Labels 101 and 102 are bound as the single text {101,102}, which the statement casts
            // to an array.
            q.bind(QStringLiteral("p_etiquetas"), QLatin1Char('{') + etiquetas.join(QLatin1Char(',')) + QLatin1Char('}'));
            q.open();
            acoesPallet_.progresso(0, 0);
            acoes_.atualizaGrids();
            // Dismantled after the recording and within the same transaction, so a failure in
            // either keeps the pallet whole.
            sql::desmontarPallet(idPallet);
            // The label field is enabled for the next reading unless the reader type is S, and
            // this is settled before the focus request.
            c_.etiquetaHabilitada = c_.tipoLeitor != QLatin1Char('S');
            Decisao foco;
            foco.focar = Campo::Etiqueta;
            acoes_.mostrar(foco);
        }
    } catch (const std::exception& e) {
        // Set before the ending so that the transaction closes as failed.
        estado_.v_erro = true;
        acoesPallet_.progresso(0, 0);
        transacao.falha(e);
    }
    // A false result counts as an error even if v_erro was clear until now; the grids are then
    // reloaded and the entry emptied.
    if (!transacao.terminar(estado_.v_erro)) {
        estado_.v_erro = true;
        acoes_.atualizaGrids();
        acoes_.limpaDados();
    }
    // Reached after success, refusal and a caught exception alike, so the flag does not stay
    // raised for the next reading.
    estado_.lendo_pallet = false;
    acoesPallet_.progresso(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Grouped by lot

std::vector<EstadoEstacao::LinhaPallet> palletAgrupadoPorLote(const EstadoEstacao& estado,
                                                               std::optional<qint64> pesagemMilesimos)
{
    // CHAVE is matched against the production order table id for OP and against the reception for
    // any other type. In the second case the ID_PALLET column holds the reception id, so callers
    // must not treat it as a pallet. RASTREIO = 0 disables the tracking filter, and both totals
    // cover only the rows that pass the filters.
    db::Query q(QStringLiteral(R"(/*PRG #5107*/
SELECT X.TIPO, X.NUMERO_CAIXA, X.DATA_PRODUCAO, X.ID_PALLET, X.ID_LOTE_ENTRADA, X.CODIGO_PRODUTO, X.PESO,
       sum(X.PESO) OVER (PARTITION BY X.ID_PALLET) PESO_TOTAL_PALLET, sum(X.PESO) OVER () PESO_TOTAL
  FROM (SELECT CAST(:TIPO AS varchar) TIPO, LE.NUMERO_CAIXA, LE.DATA_PRODUCAO,
               CASE WHEN CAST(:TIPO AS varchar) = 'OP' THEN LE.ID_PALLET ELSE IRP.ID_RECEPCAO_PRODUTO END ID_PALLET,
               LE.ID_LOTE_ENTRADA, P.CODIGO_PRODUTO, round(LE.PESO * 1000)::bigint PESO
          FROM KORVO_PCP.LOTE_ENTRADA LE
          JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
          LEFT JOIN KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO
         WHERE ((CAST(:TIPO AS varchar) = 'OP' AND LE.ID_TABELA_PCP = :CHAVE)
                OR (CAST(:TIPO AS varchar) <> 'OP' AND IRP.ID_RECEPCAO_PRODUTO = :CHAVE))
           AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
           AND coalesce(LE.EXPEDIDO, 0) = 0 AND coalesce(LE.CANCELADO, 0) = 0
           AND (CAST(:RASTREIO AS integer) = 0 OR LE.ID_RASTREIO_ORIGEM = :RASTREIO)) X
 ORDER BY CASE WHEN CAST(:PESAGEM AS bigint) IS NULL THEN 0 ELSE abs(X.PESO - :PESAGEM) END,
          X.DATA_PRODUCAO, X.ID_PALLET, X.ID_LOTE_ENTRADA)"));
    // The search key comes from the state, so alimentarPalletAgrupadoPorLote must have stored it
    // first. That is also what lets the confirmation repeat the query between pieces.
    q.bind(QStringLiteral("TIPO"), estado.vTipoEtqAgrupadaPorLote);
    q.bind(QStringLiteral("CHAVE"), estado.idChaveAgrupado);
    q.bind(QStringLiteral("CODIGO_PRODUTO"), estado.codigoProdutoAgrupado);
    q.bind(QStringLiteral("RASTREIO"), estado.idRastreioAgrupado);
    // Without a weight the distance term is 0 for every row, and the order becomes production
    // date, pallet and lot, which puts the oldest labels first.
    q.bind(QStringLiteral("PESAGEM"), pesagemMilesimos ? db::Value(*pesagemMilesimos) : db::Value());
    q.open();
    std::vector<EstadoEstacao::LinhaPallet> linhas;
    linhas.reserve(size_t(q.rowCount()));
    for (; !q.eof(); q.next()) {
        EstadoEstacao::LinhaPallet l;
        l.CODIGO_PRODUTO = q.field(QStringLiteral("CODIGO_PRODUTO")).asString();
        l.CODBAR_ETIQUETA = q.field(QStringLiteral("NUMERO_CAIXA")).asString();
        l.PESO_LOTE_ENTRADA = q.field(QStringLiteral("PESO")).asInteger();
        l.PESO_TOTAL = q.field(QStringLiteral("PESO_TOTAL")).asInteger();
        l.PESO_TOTAL_PALLET = q.field(QStringLiteral("PESO_TOTAL_PALLET")).asInteger();
        l.ID_ETIQUETA = q.field(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        l.ID_PALLET = q.field(QStringLiteral("ID_PALLET")).asFloat();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

bool Pallet::alimentarPalletAgrupadoPorLote()
{
    const CodigoBarra codigo = reconhecerCodigo(estado_.CodBarra);
    // The first two characters give the type. The code compares it only with OP, so anything else
    // follows the reception rules.
    estado_.vTipoEtqAgrupadaPorLote = codigo.codigo.left(2);
    estado_.idChaveAgrupado = codigo.idChave;
    // Converting to a number and back drops leading zeros, as the query compares product codes for
    // equality: 000123 becomes 123, and a code without digits becomes 0.
    estado_.codigoProdutoAgrupado = QString::number(numeroDeDigitos(codigo.codigoProdutoAgrupado).value_or(0));
    estado_.idRastreioAgrupado = dados_.ordem.campo(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO")).asInteger();
    // Has to follow the four assignments above, since the query reads its whole key from them.
    std::vector<EstadoEstacao::LinhaPallet> linhas = palletAgrupadoPorLote(estado_);

    if (!linhas.empty()) {
        c_.produto = linhas.front().CODIGO_PRODUTO;
        // Passing the group's key instead of null limits the order search to that key and skips
        // the slaughter record test.
        selecionarOrdemDaEtiqueta(linhas.front().CODBAR_ETIQUETA, db::Value(estado_.idChaveAgrupado));
    }
    acoes_.selecionarProduto();
    acoesPallet_.zerarTaras();
    // Order, product and tares have been set by now for any entry form, but only the reader and
    // scale form receives a list to weigh against.
    if (estado_.forma != FormaEntrada::LeitorBalanca)
        return false;

    estado_.cdsPalletAgrupadoPorLote.clear();
    QString recusa;
    // Two different situations are refused: no label matches the code, or labels exist but their
    // weights add up to nothing.
    if (linhas.empty())
        recusa = tr("Pallet não Encontrado!");
    else if (linhas.front().PESO_TOTAL <= 0)
        recusa = tr("Não Existe(m) mais Etiqueta(s) para ser(em) lida(s) nesta O.P. Por favor verifique!");
    if (!recusa.isEmpty()) {
        if (erroUsbDoLeitor())
            estado_.erroUSB = true;
        estado_.v_erro = true;
        acoes_.mostrar(Decisao::recusa(recusa, 20));
        return false;
    }
    // Moved only after its last use. What is stored has at least one row and a positive total, so
    // a first weight can be compared with the front row's PESO_TOTAL.
    estado_.cdsPalletAgrupadoPorLote = std::move(linhas);
    estado_.Pesando = true;
    return true;
}

} // namespace desossa::station
