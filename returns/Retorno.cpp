/*
 * Carries a raw-material return from the label read to the stored record and its label job, and
 * also finds and reverses earlier returns. A reading goes through normalizarEtiqueta and
 * lerDadosEtiqueta, whose EtiquetaLida then feeds verificarConfirmacao, gravarRetorno and
 * etiquetaRetorno. The reversal and second-copy functions share a query opened by abrirRetornos
 * and work on its current row, so the cursor position is part of their input. Weights are compared
 * and stored as whole thousandths of a kilogram. Refusals come back as values, while most database
 * errors reach the caller as exceptions.
 */
#include "returns/Retorno.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/FormatFloat.h"

#include <QCoreApplication>

#include <cmath>

namespace desossa::returns {

namespace {

// Whole grams as an integer, so that comparisons are exact. As doubles 0.1 + 0.2 is greater than
// 0.3, but here 100 + 200 equals 300. Halves round away from zero, and anything under half a gram
// becomes 0.
qint64 milesimos(double kg)
{
    return std::llround(kg * 1000.0);
}

// The inner join on PESAGEM_DESOSSA limits the result to boxes weighed into the given order item,
// so a box of another item counts as not found. One label number can match several lots or
// weighings; the descending order puts the latest lot, then its latest weighing, in the first row,
// the one buscarEtiqueta reads. The left joins keep a box that has no material or no return
// record.
const char* const kSqlEtiqueta = R"(
SELECT L.ID_LOTE_ENTRADA, L.SEQUENCIAL_PRODUTO, L.DATA_VALIDADE, L.DATA_PRODUCAO, L.TIPO_EMBALAGEM, L.ORIGEM,
       coalesce(L.ID_ITEM_RECEPCAO_PRODUTO, R.ID_ITEM_RECEPCAO_PRODUTO) ID_ITEM_RECEPCAO_PRODUTO,
       OP.ID_IDIOMA, P.CODIGO_PRODUTO, M.ID_LAYOUT_EXP, LP.DESCRICAO DESCRICAO_LINHA, T.DATA_PROGRAMACAO,
       PD.PESO PESO_DESOSSA, OP.ID_TABELA_PCP ID_TABELA_PCP_PRODUCAO,
       (SELECT min(O2.ID_IDIOMA) FROM KORVO_PCP.ORDEM_PRODUCAO O2
         WHERE O2.ID_TABELA_PCP = OP.ID_TABELA_PCP) ID_IDIOMA_PCP,
       L.CODIGO_SIF, L.DATA_IMPRESSA
  FROM KORVO_PCP.LOTE_ENTRADA L
  JOIN KORVO_PEC.PESAGEM_DESOSSA PD ON PD.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA
                                   AND PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  JOIN KORVO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
  LEFT JOIN KORVO_PEC.ENTRADA_DESOSSA_RETORNO R ON R.ID_LOTE_ENTRADA_RETORNO = L.ID_LOTE_ENTRADA
 WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA
 ORDER BY L.ID_LOTE_ENTRADA DESC, PD.ID_PESAGEM_DESOSSA DESC)";

// The order matters to localizarRetorno, which takes the first row as the newest return. EXPEDIDO
// and CANCELADO turn null into 0, so recusaEstorno sees a box without these marks as reversible.
// The inner joins leave out a return whose box or product row is gone.
const char* const kSqlRetornos = R"(
SELECT E.ID_ENTRADA_DESOSSA_RETORNO, E.ID_ORDEM_PRODUCAO, E.PESO_RETORNO, E.QTDE_PECAS_RETORNO,
       E.ID_LOTE_ENTRADA_RETORNO, substr(P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO, 1, 250) DESCRICAO_PRODUTO,
       LE.NUMERO_CAIXA, P.DESCRICAO, P.CODIGO_PRODUTO, LE.DATA_PRODUCAO, LE.DATA_VALIDADE, LE.PESO, LE.QUANTIDADE,
       coalesce(LE.EXPEDIDO, 0) EXPEDIDO, coalesce(LE.CANCELADO, 0) CANCELADO, LE.SEGUNDA_VIA, OP.ID_IDIOMA,
       LE.ID_LOTE_ENTRADA, M.ID_LAYOUT_EXP,
       (SELECT min(O2.ID_IDIOMA) FROM KORVO_PCP.ORDEM_PRODUCAO O2
         WHERE O2.ID_TABELA_PCP = OP.ID_TABELA_PCP) ID_IDIOMA_PCP
  FROM KORVO_PEC.ENTRADA_DESOSSA_RETORNO E
  JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = E.ID_LOTE_ENTRADA_RETORNO
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = E.ID_ORDEM_PRODUCAO
  LEFT JOIN KORVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
 WHERE E.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
 ORDER BY E.ID_ENTRADA_DESOSSA_RETORNO DESC)";

} // namespace

std::optional<EtiquetaLida> buscarEtiqueta(const QString& numeroCaixa, const db::Value& idOrdemProducao)
{
    db::Query q(QString::fromUtf8(kSqlEtiqueta));
    q.bind(QStringLiteral("NUMERO_CAIXA"), numeroCaixa);
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao);
    q.open();
    // No row means that the number is unknown or that the box was not weighed into this order
    // item; the caller cannot tell the two apart.
    if (q.eof())
        return std::nullopt;
    auto f = [&](const char* nome) { return q.field(QString::fromLatin1(nome)); };
    EtiquetaLida e;
    e.idLoteEntrada = f("ID_LOTE_ENTRADA");
    e.idItemRecepcaoProduto = f("ID_ITEM_RECEPCAO_PRODUTO");
    e.idIdioma = f("ID_IDIOMA");
    e.idIdiomaPcp = f("ID_IDIOMA_PCP");
    e.codigoProduto = f("CODIGO_PRODUTO").asString();
    e.idLayoutExp = f("ID_LAYOUT_EXP");
    e.descricaoLinha = f("DESCRICAO_LINHA").asString();
    e.dataProgramacao = f("DATA_PROGRAMACAO").asDate();
    e.dataProducao = f("DATA_PRODUCAO").asDate();
    e.dataValidade = f("DATA_VALIDADE").asDate();
    e.pesoDesossa = f("PESO_DESOSSA").asFloat();
    e.idTabelaPcpProducao = f("ID_TABELA_PCP_PRODUCAO").asInteger();
    return e;
}

// Ends in one of three ways: the box with no message, one message that the production order is not
// active, or the not-found messages. Callers should test etiqueta for success and show avisos in
// list order.
LeituraEtiqueta lerDadosEtiqueta(const QString& numeroCaixa, const db::Value& idOrdemProducao)
{
    LeituraEtiqueta r;
    const std::optional<EtiquetaLida> e = buscarEtiqueta(numeroCaixa, idOrdemProducao);
    // Does not return yet: a label that is not found skips the next block and also gets the
    // closing message, so avisos then holds two entries. A box whose production order id is 0 gets
    // only the closing one.
    if (!e)
        r.avisos.append({QLatin1Char('\n') + QCoreApplication::translate(
                                                 "desossa::returns::Retorno",
                                                 "Etiqueta inválida, ou não Efetuada a Entrada na Desossa!"),
                         16, false, true});
    if (e && e->idTabelaPcpProducao != 0) {
        const QString situacao =
            db::selectValue(
                QStringLiteral("SELECT korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_historico("
                               ":ID_TABELA_PCP)"),
                {{QStringLiteral("ID_TABELA_PCP"), e->idTabelaPcpProducao}})
                .asString();
        // Only the situations A and E let the return go on; other values, an empty one included,
        // are refused.
        if (situacao != QLatin1String("A") && situacao != QLatin1String("E")) {
            r.avisos.append(
                {QCoreApplication::translate("desossa::returns::Retorno", "Atenção! ") + QLatin1Char('\n') +
                     QCoreApplication::translate("desossa::returns::Retorno", "A Ordem de Produção ") +
                     QString::number(e->idTabelaPcpProducao) +
                     QCoreApplication::translate("desossa::returns::Retorno", " Linha: ") +
                     e->descricaoLinha + QCoreApplication::translate("desossa::returns::Retorno", " Data: ") +
                     e->dataProgramacao.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\n') +
                     QCoreApplication::translate("desossa::returns::Retorno",
                                                 " , não esta ativa no Controle de Produção!"),
                 24, true, false});
            // etiqueta stays unset although the box was found, so a caller cannot go on with a box
            // of an inactive order.
            return r;
        }
        r.etiqueta = e;
        return r;
    }
    r.avisos.append({QLatin1Char('\n') + QCoreApplication::translate(
                                             "desossa::returns::Retorno",
                                             "Não foi encontrada a Ordem de Produção para a Etiqueta Lida!"),
                     16, false, true});
    return r;
}

// Turns a short typed number into the 16-character form: one letter, zeros, then the digits. Typed
// 1234 becomes R000000000001234, and A1234 becomes A000000000001234. Reader input, codes starting
// with PA and codes of 16 or more characters leave before the database is asked.
QString normalizarEtiqueta(const QString& codigo, bool etiquetaDigitada)
{
    if (codigo.startsWith(QLatin1String("PA")) || !etiquetaDigitada || codigo.size() >= 16)
        return codigo;
    const db::Value digitos = db::selectValue(QStringLiteral(R"(
SELECT I.QTD_DIGITOS
  FROM KORVO_PCP.PARAMETRO_CODIGO_BARRAS P
  JOIN KORVO_PCP.ITEM_PARAMETRO_CODIGO_BARRAS I ON I.ID_PARAMETRO_CODIGO_BARRAS = P.ID_PARAMETRO_CODIGO_BARRAS
 WHERE P.CAMPO_CHAVE = :TAMANHO
   AND upper(I.COLUNA_RELACIONADA) = 'NUMERO_CAIXA'
 ORDER BY I.ID_ITEM_PARAMETRO_CODIGO_BARRAS)"),
                                              {{QStringLiteral("TAMANHO"), int(codigo.size())}});
    // The parameters are looked up by the typed length. If they give the box number that same
    // count of digits, the code is already a complete number and padding would spoil it.
    if (digitos.asInteger() == codigo.size())
        return codigo;
    const bool prefixo = codigo.startsWith(QLatin1Char('R')) || codigo.startsWith(QLatin1Char('A'));
    const QString letra = prefixo ? codigo.left(1) : QStringLiteral("R");
    const QString resto = prefixo ? codigo.mid(1) : codigo;
    // The zero count cannot go negative: codes of 16 or more characters have already left, so
    // resto has at most 15 characters without a prefix and 14 with one.
    return letra + QString(15 - resto.size(), QLatin1Char('0')) + resto;
}

// Sums by the box that was read, not by the new boxes made from it, so several partial returns of
// one box add up. The coalesce gives 0 for a box with no returns, where a bare sum would be null.
// The result is suited to jaRetornado in verificarConfirmacao.
double pesoRetornado(const db::Value& idLoteEntradaLido)
{
    return db::selectValue(QStringLiteral(R"(
SELECT coalesce(sum(E.PESO_RETORNO), 0)
  FROM KORVO_PEC.ENTRADA_DESOSSA_RETORNO E
  JOIN KORVO_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = E.ID_LOTE_ENTRADA_RETORNO
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
 WHERE E.ID_LOTE_ENTRADA_LIDO = :ID_LOTE_ENTRADA)"),
                           {{QStringLiteral("ID_LOTE_ENTRADA"), idLoteEntradaLido}})
        .asFloat();
}

// Checks run from tare to label, product, net weight and remaining weight, and stop at the first
// refusal, so the operator gets one reason at a time. Nothing is written here; an empty result
// means that the confirmation may go on.
std::optional<Recusa> verificarConfirmacao(double tara, const QString& etiqueta, const QString& produto,
                                           double liquido, const EtiquetaLida* lida, double jaRetornado)
{
    // Tested after rounding: a tare of -0.0004 counts as 0 and passes, while -0.001 is refused.
    if (milesimos(tara) < 0)
        return Recusa{
            QCoreApplication::translate("desossa::returns::Retorno", "Valor Tara (") +
            FormatFloat(QStringLiteral("###,###,##0.00"), tara) +
            QCoreApplication::translate("desossa::returns::Retorno", ") não pode ser menor que zero!")};
    if (etiqueta.trimmed().isEmpty())
        return Recusa{QCoreApplication::translate("desossa::returns::Retorno",
                                                  "É necessário informar o Código de Barras!")};
    if (produto.trimmed().isEmpty())
        return Recusa{QCoreApplication::translate("desossa::returns::Retorno",
                                                  "É necessário informar o Código do Produto!")};
    // A net weight under half a gram rounds to 0 and is refused as well. The false leaves the
    // focus off the label field, since the label is not what was wrong.
    if (milesimos(liquido) <= 0)
        return Recusa{QCoreApplication::translate("desossa::returns::Retorno", "Peso Zerado(0)!") +
                          QLatin1Char('\n') +
                          QCoreApplication::translate("desossa::returns::Retorno", "Peso Inválido!!"),
                      false};
    // Returning exactly the rest of a box is allowed. With 20.000 weighed in and 12.500 already
    // returned, 7.500 gives 20000 > 20000 and passes, but 7.501 gives 20001 and is refused.
    // Without a box read, this limit is not checked.
    if (lida && milesimos(jaRetornado) + milesimos(liquido) > milesimos(lida->pesoDesossa))
        return Recusa{
            QCoreApplication::translate("desossa::returns::Retorno", "Atenção! O Peso da Etiqueta Lida: ") +
            FormatFloat(QStringLiteral("#0.000"), lida->pesoDesossa) +
            QCoreApplication::translate("desossa::returns::Retorno", " é Menor que o Peso de Retorno: ") +
            FormatFloat(QStringLiteral("#0.000"),
                        double(milesimos(jaRetornado) + milesimos(liquido)) / 1000.0) +
            QStringLiteral(" ! ")};
    return std::nullopt;
}

QString gerarNumeroCaixaRetorno(const db::Value& codigoEmpresa, const db::Value& codigoFabrica)
{
    try {
        db::Query p(QStringLiteral(
            "SELECT FORMATO_NUMERO_CAIXA, IMPRIME_EMPRESA FROM KORVO_PCP.PARAMETRO_NUMERO_ETIQUETA\n"
            " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
        p.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
        p.open();
        // A sequence value is used up even if the surrounding transaction is rolled back later, so
        // box numbers can have gaps.
        const double sequencial =
            db::selectValue(QStringLiteral("SELECT nextval('korvo_pcp.sq_numero_caixa')")).asFloat();
        // A company without a parameter row gets an empty format and no company mark;
        // formatarNumeroCaixa still builds the number.
        const QString formato =
            p.eof() ? QString() : p.field(QStringLiteral("FORMATO_NUMERO_CAIXA")).asString();
        const bool imprimeEmpresa = !p.eof() && p.field(QStringLiteral("IMPRIME_EMPRESA")).asInteger() == 1;
        return labels::formatarNumeroCaixa(sequencial, formato, imprimeEmpresa, codigoFabrica.asFloat());
    } catch (const std::exception&) {
        return QString();
    }
}

// Call it after verificarConfirmacao has accepted the values, as no weight limit is checked here.
// The ids and the box number are fetched first and passed to the server function, so the returned
// RetornoGravado can go straight to etiquetaRetorno.
RetornoGravado gravarRetorno(const ContextoRetorno& ctx, const EtiquetaLida& lida, double liquido, int pecas,
                             double tara, const QString& nomeTerminal)
{
    const std::shared_ptr<db::Connection> conn = db::registry::get();
    // Joins a transaction that is already open. The commit below then also commits what the caller
    // did in it, and a failure rolls that work back too.
    if (!conn->inTransaction())
        conn->startTransaction();
    try {
        RetornoGravado g;
        g.idLoteEntrada =
            qint64(std::llround(ProximoSequencial(QStringLiteral("KORVO_PCP.SQ_LOTE_ENTRADA"))));
        g.numeroCaixa = gerarNumeroCaixaRetorno(ctx.codigoEmpresa, ctx.codigoFabrica);
        db::Query q(QStringLiteral(
            "SELECT korvo_desossa.gravar_retorno_materia_prima(:ID_LOTE_ENTRADA, :NUMERO_CAIXA,\n"
            "  :ID_LOTE_ENTRADA_LIDO, :ID_ORDEM_PRODUCAO, :PESO, :QUANTIDADE, :TARA_TOTAL, :TIPO_MOVIMENTO,\n"
            "  :ESPECIE_MOVIMENTO, :CODIGO_ALMOXARIFADO, :ID_ENDERECO_ALMOXARIFADO, :NOME_TERMINAL,\n"
            "  :ID_TABELA_PCP, :ID_ITEM_RECEPCAO_PRODUTO) ID"));
        q.bind(QStringLiteral("ID_LOTE_ENTRADA"), g.idLoteEntrada);
        q.bind(QStringLiteral("NUMERO_CAIXA"), g.numeroCaixa);
        q.bind(QStringLiteral("ID_LOTE_ENTRADA_LIDO"), lida.idLoteEntrada);
        q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), ctx.idOrdemProducao);
        // Stores the same rounded weight that verificarConfirmacao compared: 12.34567 becomes
        // 12346 grams and is bound as 12.346.
        q.bind(QStringLiteral("PESO"), double(milesimos(liquido)) / 1000.0);
        q.bind(QStringLiteral("QUANTIDADE"), pecas);
        q.bind(QStringLiteral("TARA_TOTAL"), double(milesimos(tara)) / 1000.0);
        q.bind(QStringLiteral("TIPO_MOVIMENTO"), ctx.tipoMovimento);
        q.bind(QStringLiteral("ESPECIE_MOVIMENTO"), ctx.especieMovimento);
        q.bind(QStringLiteral("CODIGO_ALMOXARIFADO"), ctx.codigoAlmoxarifado);
        q.bind(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), ctx.idEnderecoAlmoxarifado);
        q.bind(QStringLiteral("NOME_TERMINAL"), nomeTerminal);
        q.bind(QStringLiteral("ID_TABELA_PCP"), lida.idTabelaPcpProducao);
        q.bind(QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO"), lida.idItemRecepcaoProduto);
        q.open();
        g.idEntradaDesossaRetorno = q.field(QStringLiteral("ID")).asInteger();
        conn->commit();
        return g;
    } catch (...) {
        // The transaction may already have ended when the error arrives, for example in the
        // commit, so the rollback runs only if one is still open. The original exception then goes
        // on to the caller.
        if (conn->inTransaction())
            conn->rollback();
        throw;
    }
}

// Both label builders use this to set imprimeTesteira, so the product decides whether that flag is
// on. Only a stored 1 gives true.
bool ImprimirEtiqueta(const QString& codigoProduto)
{
    return db::selectValue(QStringLiteral("SELECT IMPRIMIR_ETIQUETA_PRODUCAO FROM KORVO_VEN.PRODUTO\n"
                                          " WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"),
                           {{QStringLiteral("CODIGO_PRODUTO"), codigoProduto}})
               .asInteger() == 1;
}

bool permiteSegundaVia(const QString& usuario)
{
    // The name is trimmed and compared without regard to case, so " oper1 " finds OPER1.
    return db::selectValue(QStringLiteral("SELECT PERMITE_IMPRESSAO_2_VIA FROM KORVO_RH.FUNCIONARIO\n"
                                          " WHERE upper(USERNAME) = upper(:USERNAME)"),
                           {{QStringLiteral("USERNAME"), usuario.trimmed()}})
               .asInteger() == 1;
}

void registrarSegundaVia(const std::shared_ptr<db::Connection>& aprovador, const db::Value& idLoteEntrada,
                         const db::Value& idMotivo, const QString& nomeTerminal)
{
    // The query is built on the approver's connection instead of the shared one, because the
    // server judges the user who is logged in there.
    db::Query q(aprovador, QStringLiteral("SELECT korvo_desossa.registrar_segunda_via(:ID_LOTE_ENTRADA, :ID_MOTIVO, "
                                          ":ESTACAO)"));
    q.bind(QStringLiteral("ID_LOTE_ENTRADA"), idLoteEntrada);
    q.bind(QStringLiteral("ID_MOTIVO"), idMotivo);
    q.bind(QStringLiteral("ESTACAO"), nomeTerminal);
    q.exec();
}

// Mixes two boxes: number and lot come from the new box in gravado, while layout, language and
// product come from the box that was read. It therefore needs the result of a finished
// gravarRetorno.
labels::TEtiqueta etiquetaRetorno(const EtiquetaLida& lida, const RetornoGravado& gravado,
                                  const db::Value& codigoEmpresa, const QString& porta,
                                  const QString& nomeTerminal)
{
    labels::TEtiqueta e;
    e.numeroCaixa = gravado.numeroCaixa;
    e.idLoteEntrada = gravado.idLoteEntrada;
    e.idLayoutImpressao = lida.idLayoutExp.asFloat();
    // An order item without its own language takes the smallest one found in its production order.
    // etiquetaSegundaVia follows the same rule, so both copies of a label choose their language
    // alike.
    e.idIdioma = lida.idIdioma.isNull() ? lida.idIdiomaPcp : lida.idIdioma;
    e.codigoEmpresa = codigoEmpresa;
    e.idLinhaProducao = 0;
    e.portaImpressora = porta.trimmed();
    e.nomeTerminal = nomeTerminal;
    e.imprimeTesteira = ImprimirEtiqueta(lida.codigoProduto);
    return e;
}

QString sqlRetornos()
{
    return QString::fromUtf8(kSqlRetornos);
}

void abrirRetornos(db::Query& q, const db::Value& idOrdemProducao)
{
    // The query object is reused, so the old result is closed before the SQL is set, and the
    // parameter is bound after the SQL that names it.
    q.close();
    q.setSql(sqlRetornos());
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao);
    q.open();
}

// Reads the row on which the query stands, so the returns must be open and positioned, for example
// by localizarRetorno. The lot comes from the caller instead of the row. Unlike etiquetaRetorno,
// it marks the job as a second copy.
labels::TEtiqueta etiquetaSegundaVia(const db::Query& retornos, const db::Value& idLoteEntrada,
                                     const db::Value& codigoEmpresa,
                                     const QString& porta, const QString& nomeTerminal)
{
    auto f = [&](const char* nome) { return retornos.field(QString::fromLatin1(nome)); };
    labels::TEtiqueta e;
    e.seta2ViaImpressa = true;
    e.idLoteEntrada = idLoteEntrada;
    e.numeroCaixa = f("NUMERO_CAIXA").asString().trimmed();
    e.idLayoutImpressao = f("ID_LAYOUT_EXP").asFloat();
    e.idIdioma = f("ID_IDIOMA").isNull() ? f("ID_IDIOMA_PCP") : f("ID_IDIOMA");
    e.codigoEmpresa = codigoEmpresa;
    e.idLinhaProducao = 0;
    e.portaImpressora = porta.trimmed();
    e.nomeTerminal = nomeTerminal;
    e.imprimeTesteira = ImprimirEtiqueta(f("CODIGO_PRODUTO").asString());
    return e;
}

QString naoEncontrado()
{
    return QCoreApplication::translate(
        "desossa::returns::Retorno",
        "Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !");
}

// Besides the number it returns, its effect is the cursor position, which recusaEstorno,
// estornarRetorno and etiquetaSegundaVia depend on. The query is opened again at each call, so the
// search sees returns recorded in the meantime.
QString localizarRetorno(db::Query& retornos, const db::Value& idOrdemProducao, const QString& etiqueta)
{
    abrirRetornos(retornos, idOrdemProducao);
    if (retornos.isEmpty())
        return QString();
    // The freshly opened query stands on its first row, which the descending order makes the
    // newest return.
    if (etiqueta.isEmpty())
        return retornos.field(QStringLiteral("NUMERO_CAIXA")).asString();
    // Leaving the loop on a match keeps the cursor on that row. The comparison is exact, so 1234
    // does not find R000000000001234; a typed number has to be brought to its full form first.
    for (retornos.first(); !retornos.eof(); retornos.next())
        if (retornos.field(QStringLiteral("NUMERO_CAIXA")).asString() == etiqueta)
            return etiqueta;
    // The cursor has run past the last row here, so the current row must not be used after an
    // empty result.
    return QString();
}

// Looks at the current row as it was when the query was opened; a box shipped since then shows
// only after reopening. If both marks are set, the shipped message wins.
QString recusaEstorno(const db::Query& retornos)
{
    if (retornos.field(QStringLiteral("EXPEDIDO")).asInteger() == 1)
        return QCoreApplication::translate(
            "desossa::returns::Retorno", "Operação não permitida! Esta Etiqueta já foi baixada no estoque!");
    if (retornos.field(QStringLiteral("CANCELADO")).asInteger() == 1)
        return QCoreApplication::translate(
            "desossa::returns::Retorno",
            "Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!");
    return QString();
}

// Takes the return id from the current row, so the cursor must not move between recusaEstorno and
// this call, or another return would be reversed than the one that was checked.
void estornarRetorno(const db::Query& retornos, const db::Value& codigoEmpresa)
{
    db::execSql(QStringLiteral("SELECT korvo_desossa.estornar_retorno_materia_prima(:CODIGO_EMPRESA, "
                               ":ID_ENTRADA_DESOSSA_RETORNO)"),
                {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa},
                 {QStringLiteral("ID_ENTRADA_DESOSSA_RETORNO"),
                  retornos.field(QStringLiteral("ID_ENTRADA_DESOSSA_RETORNO"))}});
}

} // namespace desossa::returns
