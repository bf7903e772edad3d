/*
 * Decides which products a deboning station may take as raw material and which lot they enter
 * under, and tells the window how to react. The functions read the selected line, item and order,
 * update the shared EstadoEstacao and return small result records with fields to fill, keys to
 * enable and messages to show. The searches are built as a Consulta, SQL text plus the parameters
 * it uses; Edit3Exit runs the same product list that the search window can show, so both follow
 * one set of rules. versaoControleEstoque selects most of the behaviour: in version 2 the
 * production order decides, in version 1 the family and the lot do. Edit4Exit stores
 * id_parametro_lote, which Edit3Exit later needs to enable F1, and cmbOrdemProducaoClick prepares
 * the product field and the movement form before either.
 */
#include "station/selecao/Selecao.h"

#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "station/estacao/Milesimos.h"

#include <QCoreApplication>
#include <QStringList>

namespace desossa::station::selecao {

namespace {

// Trimming matters because callers compare the result with one-letter codes or test it with
// isEmpty, and padding blanks would break both.
QString campo(const Registro& registro, const char* nome)
{
    return registro.campo(QString::fromLatin1(nome)).asString().trimmed();
}

// Product sets of the order's product list, as conditions on KORVO_VEN.PRODUTO P.

// A: products of any order item of the order.
const char* const kConjuntoOrdem =
    "P.SEQUENCIAL_PRODUTO IN (SELECT OP.SEQUENCIAL_PRODUTO FROM KORVO_PCP.ORDEM_PRODUCAO OP "
    "WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP)";

// B: products made of exactly one component, that component being an order item's product.
const char* const kConjuntoReclassificacao = R"((coalesce(P.ROMANEIO_COMPOSICAO, 0) = 0
      AND (SELECT count(*) FROM KORVO_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) = 1
      AND EXISTS (SELECT 1 FROM KORVO_VEN.COMPOSICAO C
                    JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_COMPONENTE
                   WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND OP.ID_TABELA_PCP = :ID_TABELA_PCP)))";

// F: products whose material is a raw material of the family.
const char* const kConjuntoFamilia =
    "P.CODIGO_MATERIAL IN (SELECT FMP.CODIGO_MATERIAL FROM KORVO_PCP.FAMILIA_MATERIA_PRIMA FMP "
    "WHERE FMP.ID_FAMILIA = :ID_FAMILIA)";

// O: the item's product, when it is an order item's product of the order.
const char* const kConjuntoItem = R"((P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
      AND EXISTS (SELECT 1 FROM KORVO_PCP.ORDEM_PRODUCAO OP
                   WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP AND OP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)))";

// S: substitutes of the item product's material in the technical sheets of the products
// planned in the order.
const char* const kConjuntoSubstitutos = R"(P.CODIGO_MATERIAL IN (
      SELECT FTS.CODIGO_MATERIAL
        FROM KORVO_PCP.ITEM_TABELA_PCP ITP
        JOIN KORVO_PCP.FICHA_TECNICA FT ON FT.SEQUENCIAL_PRODUTO = ITP.SEQUENCIAL_PRODUTO
        JOIN KORVO_PCP.FICHA_TECNICA_ITEM FTI ON FTI.ID_FICHA_TECNICA = FT.ID_FICHA_TECNICA
        JOIN KORVO_PCP.FICHA_TECNICA_ITEM_SUB FTS ON FTS.ID_FICHA_TECNICA_ITEM = FTI.ID_FICHA_TECNICA_ITEM
        JOIN KORVO_VEN.PRODUTO PI ON PI.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
       WHERE ITP.ID_TABELA_PCP = :ID_TABELA_PCP
         AND FTI.ALTERACAO_PRODUCAO = 1
         AND FTI.CODIGO_MATERIAL = PI.CODIGO_MATERIAL
         AND EXISTS (SELECT 1 FROM KORVO_PCP.ORDEM_PRODUCAO OP
                      WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP AND OP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)))";

// The outer parentheses keep the pair together when sqlBuscaProduto joins the sets with OR.
QString e(const char* a, const char* b)
{
    return QStringLiteral("(%1 AND %2)").arg(QString::fromUtf8(a), QString::fromUtf8(b));
}

// The two entry forms in which a weight is taken at the station; only these open the weighing or
// enable F1.
bool modoBalancaOuManual(const EstadoEstacao& estado)
{
    return estado.forma == FormaEntrada::Balanca || estado.forma == FormaEntrada::Manual;
}

// The product code as a number, as the field holds it; anything else is the conversion
// error of a numeric field.
double numeroProduto(const QString& codigo)
{
    bool ok = false;
    const double numero = codigo.toDouble(&ok);
    if (!ok)
        throw HelperError(
            QCoreApplication::translate("desossa::station::Selecao", "'%1' não é um valor numérico válido.")
                .arg(codigo)
                .toStdString());
    return numero;
}

// PesoMinimo: limite_peso_minimo per cent of the product's average weight.
double pesoMinimo(double limitePercentual, double pesoMedio)
{
    // Works in integer thousandths, so no binary fraction disturbs the rounding. The product
    // carries a factor of 1000 twice and the percentage another 100; dividing by 100000 leaves
    // thousandths. For an average of 12.345 and a limit of 33.5: 12345 * 33500 = 413557500, plus
    // 50000 and divided by 100000 gives 4136, that is 4.136.
    const qint64 produto = emMilesimos(pesoMedio) * emMilesimos(limitePercentual);
    // Integer division truncates toward zero, so the half is added to the magnitude and the sign
    // put back afterwards; halves then round away from zero on both sides.
    const qint64 sinal = produto < 0 ? -1 : 1;
    return deMilesimos(sinal * ((sinal * produto + 50000) / 100000));
}

// The message window alone (it sounds by itself).
Decisao mensagem(const QString& texto, int fonte)
{
    Decisao d = Decisao::recusa(texto, fonte);
    // Clears the sound of the refusal, which would otherwise play on top of the window's own.
    d.som = Decisao::Som::Nenhum;
    return d;
}

} // namespace

// Collects the product sets that the station's rules allow and joins them with OR, so a product
// qualifies by belonging to one of them. The query lists all allowed products and does not filter
// by a typed code. With colunasPesquisa it returns two titled columns for display, otherwise the
// fields that Edit3Exit and the tare rules read.
Consulta sqlBuscaProduto(const EstadoEstacao& estado, const ContextoLista& contexto,
                         const DadosEstacao& dados, bool colunasPesquisa)
{
    const bool reclassifica =
        contexto.parametros.campo(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).asInteger() == 1;
    const bool substitui =
        contexto.linha.campo(QStringLiteral("PERMITIR_SUBST_MP_ENT_PROD")).asInteger() == 1;
    const bool exigeOP = estado.exigeMateriaPrimaOP == 1;
    // A yield rule without a family on the item cannot be applied; such an entry falls through to
    // the order rule below.
    const bool temFamilia = !contexto.item.campo(QStringLiteral("ID_FAMILIA")).isNull();

    QStringList conjuntos;
    // Version 2 looks only at the order's products; the family, order-item and substitute rules
    // belong to the other branches.
    if (estado.versaoControleEstoque == 2) {
        conjuntos << QString::fromUtf8(kConjuntoOrdem);
    } else if (estado.utiliza_rendimento == 1 && temFamilia) {
        // With the order rule on, the family alone is not enough: the product must also be the
        // selected order item. Substitutes then come in as a separate set, since they are by
        // nature not that item's product.
        conjuntos << (exigeOP ? e(kConjuntoFamilia, kConjuntoItem) : QString::fromUtf8(kConjuntoFamilia));
        if (exigeOP && substitui)
            conjuntos << QString::fromUtf8(kConjuntoSubstitutos);
    } else if (exigeOP) {
        conjuntos << QString::fromUtf8(kConjuntoItem);
        // Here substitutes must also belong to the item's family. If the item has no family the
        // parameter is null, the comparison is never true in SQL and this set adds no product.
        if (substitui)
            conjuntos << e(kConjuntoSubstitutos, kConjuntoFamilia);
    }
    // An empty list means that every product is allowed. Adding the reclassification set to it
    // would turn that freedom into a restriction, so it only widens a list that already has a
    // rule.
    if (reclassifica && !conjuntos.isEmpty())
        conjuntos << QString::fromUtf8(kConjuntoReclassificacao);

    const QString colunas =
        colunasPesquisa
            ? QStringLiteral("P.CODIGO_PRODUTO AS \"Código\", P.DESCRICAO AS \"Descrição\"")
            : QStringLiteral(
                  "P.FORMA_MOVIMENTACAO, P.SEQUENCIAL_PRODUTO, P.DESCRICAO, P.CODIGO_PRODUTO, "
                  "P.TARA_CARRETILHA, P.TARA_GANCHEIRA, P.APURACAO_QUANTIDADE_EXPEDIDA, P.TARA_BALANCIM, "
                  "P.TIPO_CLASSIFICACAO");
    // Without any rule on the raw material (version 1, no family rule, no order rule) every
    // product may be deboned.
    const QString condicao =
        conjuntos.isEmpty() ? QStringLiteral("true") : conjuntos.join(QStringLiteral("\n    OR "));

    Consulta consulta;
    consulta.sql =
        QStringLiteral("SELECT DISTINCT %1\n  FROM KORVO_VEN.PRODUTO P\n WHERE %2").arg(colunas, condicao);
    // Candidate values for the sets; which of them are needed depends on the branches taken above.
    const QHash<QString, db::Value> valores{
        {QStringLiteral("ID_TABELA_PCP"), dados.ordem.campo(QStringLiteral("ID_TABELA_PCP"))},
        {QStringLiteral("SEQUENCIAL_PRODUTO"), dados.ordem.campo(QStringLiteral("SEQUENCIAL_PRODUTO"))},
        {QStringLiteral("ID_FAMILIA"), contexto.item.campo(QStringLiteral("ID_FAMILIA"))},
    };
    // Passes on only the parameters named in the text, so the caller can bind the whole map
    // blindly. With the family set alone, only ID_FAMILIA goes in. The test is a plain substring
    // search: a new parameter whose name starts with one of these keys would also match it.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (consulta.sql.contains(QLatin1Char(':') + it.key()))
            consulta.parametros.insert(it.key(), it.value());
    return consulta;
}

// Handles leaving the product field: resets the error state, proposes the item's lot, settles the
// tares, then looks the code up in the allowed list. A refusal sets v_erro and returns early, so
// the tare copies and the grid refresh at the end are reached only by an accepted, tolerated or
// blank code.
ResultadoProduto Edit3Exit(EstadoEstacao& estado, const ContextoLista& contexto, const DadosEstacao& dados,
                           ControlesTara& taras, const QString& codigoProduto, double bruto)
{
    ResultadoProduto r;
    const QString codigo = codigoProduto.trimmed();
    // A blank code or "0" means no product: the error flag, lot and weights stay as they are and
    // only the closing steps run.
    if (!codigo.isEmpty() && codigo != QLatin1String("0")) {
        estado.vTaraBalancim = 0;
        estado.v_erro = false;
        // Throws on text that is not a number, before the lot, the tares or the remembered code
        // are touched.
        const double numero = numeroProduto(codigo);
        const QString numeroLote = campo(contexto.item, "NUMERO_LOTE");
        // The item's lot is proposed only when the code changes, so leaving the field again with
        // the same product does not overwrite a lot typed since. The comparison is numeric: "0123"
        // and "123" count as the same product here.
        if (numero != estado.codigoProdutoOld && !numeroLote.isEmpty()) {
            estado.codigoProdutoOld = numero;
            r.lote = numeroLote;
            r.descricaoLote = contexto.item.campo(QStringLiteral("DESCRICAO_LOTE")).asString();
        }
        r.tara = taras::paineisTara(estado, contexto, taras, codigo);
        // Set ahead of the search, so it reaches the caller with a refusal too.
        r.localizarOrdem = estado.versaoControleEstoque == 2;

        // The whole allowed list is read rather than just the typed code, because an empty list
        // and a list without this code are answered differently below.
        const Consulta lista = sqlBuscaProduto(estado, contexto, dados, false);
        db::Query q(lista.sql);
        for (auto it = lista.parametros.cbegin(); it != lista.parametros.cend(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        const QString ordem = campo(dados.ordem, "ID_TABELA_PCP");

        if (!q.isEmpty()) {
            // This comparison is by text, unlike the numeric one above: "0123" does not find a
            // product stored as "123".
            while (!q.eof() && q.field(QStringLiteral("CODIGO_PRODUTO")).asString().trimmed() != codigo)
                q.next();
            if (q.eof()) {
                r.decisao =
                    mensagem(QCoreApplication::translate(
                                 "desossa::station::Selecao",
                                 "O Produto %1 não está cadastrado como Matéria-Prima na OP %2! Verifique!")
                                 .arg(codigo, ordem),
                             20);
                // The refused product also ends any pallet validation in progress and asks for a
                // new weighing, in the state as well as in the result.
                r.resetarCampos = true;
                estado.v_erro = true;
                estado.ValidandoPallet = false;
                estado.Nova_Pesagem = r.novaPesagem = true;
                return r;
            }
            const Registro produto = Registro::daLinhaAtual(q);
            r.descricao = produto.campo(QStringLiteral("DESCRICAO")).asString();
            estado.vFormaMovimentacao = produto.campo(QStringLiteral("FORMA_MOVIMENTACAO")).asString();
            estado.vTipoClassificacao = produto.campo(QStringLiteral("TIPO_CLASSIFICACAO")).asString();

            // Fetched separately because the list's columns do not include PESO_BRUTO. It must
            // come before the minimum weight, which is a percentage of it.
            estado.PesoMedioProduto =
                db::selectValue(
                    QStringLiteral(
                        "SELECT PESO_BRUTO FROM KORVO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"),
                    {{QStringLiteral("CODIGO_PRODUTO"), codigo}})
                    .asFloat();
            estado.PesoMinimo =
                pesoMinimo(dados.parametros.campo(QStringLiteral("LIMITE_PESO_MINIMO")).asFloat(),
                           estado.PesoMedioProduto);
            // The scale's minimum starts equal to the product's and is stored apart from it.
            estado.PesoMinimoBalanca = estado.PesoMinimo;

            // Adds the product's own tares to the panel result obtained before the search, so the
            // caller receives both in one r.tara.
            r.tara.juntar(taras::tarasDoProduto(estado, dados, taras, produto, codigo, bruto));
            if (modoBalancaOuManual(estado)) {
                // F1 needs a lot already recognised by Edit4Exit, which stores 0 when it finds
                // none. The weighing opens either way.
                if (estado.id_parametro_lote > 0)
                    r.f1Habilitado = true;
                r.abrirPesagem = true;
            }
            r.ajustarFormaEntrada = estado.versaoControleEstoque == 2;
        } else {
            r.f1Habilitado = false;
            // In version 2 an empty list refuses the product, except while erroUSB is set; then
            // the code passes with "-" as its description.
            if (estado.versaoControleEstoque == 2 && !estado.erroUSB) {
                r.decisao =
                    mensagem(QCoreApplication::translate(
                                 "desossa::station::Selecao",
                                 "Este Produto não está cadastrado como Matéria-Prima na OP %1! Verifique!")
                                 .arg(ordem),
                             20);
                r.resetarCampos = true;
                estado.v_erro = true;
                return r;
            }
            // Version 1 sends the operator back to the product field and, unlike the version 2
            // refusals, does not ask for the fields to be reset.
            if (estado.versaoControleEstoque == 1) {
                r.decisao = mensagem(
                    QCoreApplication::translate(
                        "desossa::station::Selecao",
                        "Este Produto não pertence à Família %1 ou não é o produto selecionado na Ordem "
                        "de Produção!")
                        .arg(contexto.item.campo(QStringLiteral("DESC_FAMILIA")).asString()),
                    20);
                r.decisao.focar = Campo::Produto;
                estado.v_erro = true;
                return r;
            }
            r.descricao = QStringLiteral("-");
        }
        // Only products moved as "L" can be listed by btnOpClick, whose query has the same
        // condition. If the product list was empty, the form is still the one stored earlier, for
        // instance by cmbOrdemProducaoClick.
        r.btnOpVisivel = estado.vFormaMovimentacao == QLatin1String("L");
        r.focarEtiqueta = true;
    }
    // Taken after the tare rules have run, since they receive these controls by reference and may
    // change them.
    estado.tara_carretilha_produto = taras.carretilha;
    estado.tara_gancheira_produto = taras.gancheira;
    r.atualizarGrids = true;
    return r;
}

// Looks up the description for a code. Under the yield rule a product outside the item's family
// gives no row, so it is treated like an unknown code.
QString descricaoProduto(const EstadoEstacao& estado, const ContextoLista& contexto,
                         const QString& codigoProduto)
{
    const db::Value familia = contexto.item.campo(QStringLiteral("ID_FAMILIA"));
    QString sql = QStringLiteral(
        "SELECT P.DESCRICAO FROM KORVO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    QHash<QString, db::Value> valores{{QStringLiteral("CODIGO_PRODUTO"), codigoProduto.trimmed()}};
    if (estado.utiliza_rendimento == 1 && !familia.isNull()) {
        sql += QStringLiteral(" AND ") + QString::fromUtf8(kConjuntoFamilia);
        valores.insert(QStringLiteral("ID_FAMILIA"), familia);
    }
    return db::selectValue(sql, valores).asString();
}

// Checks a product against the raw materials of the item's family and refuses it with a message if
// it is not among them. It changes no state.
Decisao produtoPertenceFamilia(const EstadoEstacao& estado, const ContextoLista& contexto,
                               const QString& codigoProduto, bool materiaPrimaSobra)
{
    const db::Value familia = contexto.item.campo(QStringLiteral("ID_FAMILIA"));
    // Only version 1 checks. Without the yield rule, leftover raw material is exempt: with
    // utiliza_rendimento 0 and materiaPrimaSobra true, the product is accepted with no query.
    const bool aplica = estado.versaoControleEstoque == 1 &&
                        ((estado.utiliza_rendimento == 1 && !familia.isNull()) || !materiaPrimaSobra);
    // An entry without a family has no raw materials to check the product against.
    if (!aplica || familia.isNull())
        return Decisao::ok();
    // The query selects the constant 1, so a null value can only mean that no row was found.
    const bool pertence = !db::selectValue(QStringLiteral("SELECT 1 FROM KORVO_VEN.PRODUTO P "
                                                          "WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO AND ") +
                                               QString::fromUtf8(kConjuntoFamilia),
                                           {{QStringLiteral("CODIGO_PRODUTO"), codigoProduto.trimmed()},
                                            {QStringLiteral("ID_FAMILIA"), familia}})
                               .isNull();
    if (pertence)
        return Decisao::ok();
    return mensagem(
        QCoreApplication::translate("desossa::station::Selecao", "O Produto %1 não pertence à Família %2")
            .arg(codigoProduto.trimmed(), contexto.item.campo(QStringLiteral("DESC_FAMILIA")).asString()),
        27);
}

// True when the product is to come from the label rather than be typed. Operation "R", movement
// form "S" or the reclassification parameter each rule that out.
bool produtoPelaEtiqueta(const ContextoLista& contexto)
{
    return campo(contexto.item, "OPERACAO") != QLatin1String("R") &&
           campo(contexto.item, "FORMA_MOVIMENTACAO") != QLatin1String("S") &&
           contexto.parametros.campo(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).asInteger() != 1;
}

// Prepares the product field for a newly chosen order. In version 2 the field is either locked and
// cleared for label reading, or left open with the automatic option unticked; version 1 only
// clears it.
CampoProduto cmbOrdemProducaoClick(EstadoEstacao& estado, const ContextoLista& contexto)
{
    CampoProduto r;
    if (estado.versaoControleEstoque == 2) {
        const bool pelaEtiqueta = produtoPelaEtiqueta(contexto);
        r.somenteLeitura = pelaEtiqueta;
        r.limpar = pelaEtiqueta;
        r.mostrarEtiqueta = pelaEtiqueta;
        r.desmarcarAutomatica = !pelaEtiqueta;
    } else if (estado.versaoControleEstoque == 1) {
        r.limpar = true;
    }
    const QString forma = campo(contexto.item, "FORMA_MOVIMENTACAO");
    // An item without a movement form keeps the one already in the state, which Edit3Exit uses to
    // show the order button.
    if (!forma.isEmpty())
        estado.vFormaMovimentacao = forma;
    return r;
}

// Handles leaving the lot field: finds the typed lot in the line's company and keeps its key in
// id_parametro_lote for Edit3Exit. Only version 1 does this; in other versions, or with a blank
// lot, the stored key stays unchanged.
ResultadoLote Edit4Exit(EstadoEstacao& estado, const ContextoLista& contexto, const QString& lote)
{
    ResultadoLote r;
    if (lote.trimmed().isEmpty() || estado.versaoControleEstoque != 1)
        return r;
    const bool porFamilia = estado.utiliza_rendimento == 1;
    QString sql =
        QStringLiteral("SELECT PL.ID_PARAMETRO_LOTE, PL.DESCRICAO FROM KORVO_PCP.PARAMETRO_LOTE PL "
                       "WHERE PL.NUMERO_LOTE = :NUMERO_LOTE AND PL.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // Under the yield rule the lot must also be linked to the item's family; the same flag decides
    // below whether the parameter is bound, and the two must agree.
    if (porFamilia)
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM KORVO_PCP.FAMILIA_LOTE FL WHERE FL.ID_PARAMETRO_LOTE = "
            "PL.ID_PARAMETRO_LOTE AND FL.ID_FAMILIA = :ID_FAMILIA)");
    // A lot number may match several records; the order makes the lowest key win each time.
    db::Query q(sql + QStringLiteral(" ORDER BY PL.ID_PARAMETRO_LOTE"));
    q.bind(QStringLiteral("NUMERO_LOTE"), lote.trimmed());
    q.bind(QStringLiteral("CODIGO_EMPRESA"), contexto.linha.campo(QStringLiteral("CODIGO_EMPRESA")));
    if (porFamilia)
        q.bind(QStringLiteral("ID_FAMILIA"), contexto.item.campo(QStringLiteral("ID_FAMILIA")));
    q.open();
    // 0 stands for "no lot" and is what keeps F1 from being enabled in Edit3Exit.
    estado.id_parametro_lote = q.eof() ? 0 : q.field(QStringLiteral("ID_PARAMETRO_LOTE")).asFloat();
    r.descricao = q.eof() ? QString() : q.field(QStringLiteral("DESCRICAO")).asString();
    // Only the yield rule turns a missing lot into a refusal. Without it, an unknown number just
    // leaves an empty description and key 0, and F1 is not decided here.
    if (porFamilia) {
        if (q.eof()) {
            r.f1Habilitado = false;
            r.decisao.aceita = false;
            r.decisao.avisos.push_back(
                {Aviso::Janela::Erro,
                 QCoreApplication::translate("desossa::station::Selecao",
                                             "Este Lote não pertence à Família %1!")
                     .arg(contexto.item.campo(QStringLiteral("DESC_FAMILIA")).asString()),
                 0, false});
        } else if (modoBalancaOuManual(estado)) {
            r.f1Habilitado = true;
        }
    }
    return r;
}

// Builds the lot search: lots of the line's company that are assigned both to the database user
// and to the given cattle species. The column aliases are the titles the user sees.
Consulta sqlBuscaLote(const EstadoEstacao& estado, const ContextoLista& contexto,
                      const db::Value& idEspecieGado)
{
    Consulta c;
    c.sql = QStringLiteral(R"(SELECT PL.NUMERO_LOTE AS "Número Lote", PL.DESCRICAO AS "Descrição",
       PL.CODIGO_EMPRESA AS "Empresa", PL.ORIGEM AS "Origem", PL.OPERACAO AS "Operação"
  FROM KORVO_PCP.PARAMETRO_LOTE PL
 WHERE PL.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND EXISTS (SELECT 1 FROM KORVO_PCP.PARAMETRO_LOTE_USUARIO U
                WHERE U.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND upper(U.USUARIO) = upper(:USUARIO))
   AND EXISTS (SELECT 1 FROM KORVO_PCP.PARAMETRO_LOTE_ESPECIE E
                WHERE E.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND E.ID_ESPECIE_GADO = :ID_ESPECIE_GADO))");
    c.parametros.insert(QStringLiteral("CODIGO_EMPRESA"),
                        contexto.linha.campo(QStringLiteral("CODIGO_EMPRESA")));
    // The user name is compared in upper case on both sides, so its spelling in the assignment
    // table does not matter.
    c.parametros.insert(QStringLiteral("USUARIO"), UsuarioBanco());
    c.parametros.insert(QStringLiteral("ID_ESPECIE_GADO"), idEspecieGado);
    // Same family condition as in Edit4Exit, so under the yield rule the search does not offer a
    // lot that the field would then refuse.
    if (estado.utiliza_rendimento == 1) {
        c.sql += QStringLiteral(R"(
   AND EXISTS (SELECT 1 FROM KORVO_PCP.FAMILIA_LOTE FL
                WHERE FL.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND FL.ID_FAMILIA = :ID_FAMILIA))");
        c.parametros.insert(QStringLiteral("ID_FAMILIA"), contexto.item.campo(QStringLiteral("ID_FAMILIA")));
    }
    return c;
}

// Builds the list of stock labels for a product; the caller runs it. Each label is a two-letter
// prefix, the key padded to nine digits and the product code padded to eight: order 1234 with
// product 567 gives OP00000123400000567. The production date is not part of the label, so one
// label can appear on several rows, one per date.
ResultadoBtnOp btnOpClick(const QString& codigoProduto)
{
    ResultadoBtnOp r;
    // Without a product there is nothing to list: the result carries a warning and no query.
    if (codigoProduto.trimmed().isEmpty()) {
        r.decisao.aceita = false;
        r.decisao.avisos.push_back({Aviso::Janela::Atencao,
                                    QCoreApplication::translate("desossa::station::Selecao",
                                                                "Atenção! É necessário informar o produto. "),
                                    0, false});
        return r;
    }
    // The chosen code is to be read through the label field, hence the focus. A box that has both
    // an order and a reception is counted in both halves of the union, once under each label.
    r.focarEtiqueta = true;
    // Boxes of the product in stock, not yet consumed by a weighing, grouped per production
    // order ("OP") and per reception ("RP"); the code is the 19-character grouped-lot code.
    r.consulta = Consulta{QStringLiteral(R"(WITH LOTES AS (
SELECT LE.ID_TABELA_PCP, LE.ID_ITEM_RECEPCAO_PRODUTO, LE.DATA_PRODUCAO, LE.PESO,
       lpad(trim(P.CODIGO_PRODUTO), 8, '0') PRODUTO
  FROM KORVO_PCP.LOTE_ENTRADA LE
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
 WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO
   AND P.FORMA_MOVIMENTACAO = 'L'
   AND LE.ID_ITEM_PEDIDO_LOTE IS NULL
   AND coalesce(LE.CANCELADO, 0) = 0
   AND coalesce(LE.EXPEDIDO, 0) = 0
   AND NOT EXISTS (SELECT 1 FROM KORVO_PEC.PESAGEM_DESOSSA PD WHERE PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)
)
SELECT X."OP/RP", X."Data Produção", to_char(X.PESO, 'FM999G999D000') AS "Peso", X."Etiqueta" FROM (
SELECT L.ID_TABELA_PCP AS "OP/RP", L.DATA_PRODUCAO AS "Data Produção", sum(L.PESO) PESO,
       'OP' || lpad(L.ID_TABELA_PCP::text, 9, '0') || L.PRODUTO AS "Etiqueta"
  FROM LOTES L
 WHERE L.ID_TABELA_PCP IS NOT NULL
 GROUP BY L.ID_TABELA_PCP, L.DATA_PRODUCAO, L.PRODUTO
UNION ALL
SELECT IRP.ID_RECEPCAO_PRODUTO, L.DATA_PRODUCAO, sum(L.PESO),
       'RP' || lpad(IRP.ID_RECEPCAO_PRODUTO::text, 9, '0') || L.PRODUTO
  FROM LOTES L
  JOIN KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = L.ID_ITEM_RECEPCAO_PRODUTO
 GROUP BY IRP.ID_RECEPCAO_PRODUTO, L.DATA_PRODUCAO, L.PRODUTO
) X
 ORDER BY 1, 2)"),
                          {{QStringLiteral("CODIGO_PRODUTO"), codigoProduto.trimmed()}}};
    return r;
}

} // namespace desossa::station::selecao
