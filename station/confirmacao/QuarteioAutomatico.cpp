/*
 * Completes the values of a weighed piece with those of an automatic quarter and its new box, so
 * that one recording call carries them all. A single query brings the product's tares and draws
 * the box number and ids; a negative total tare stops the step with a dialog and the error flag in
 * the station's state. Otherwise the values are laid over those already in v, so the common values
 * must be set first. The function only fills v; the recording itself is left to the caller.
 */
#include "station/confirmacao/QuarteioAutomatico.h"

#include "db/Query.h"
#include "station/estacao/Milesimos.h"
#include "station/confirmacao/NumeroCaixa.h"

#include <QCoreApplication>

namespace desossa::station::quarteio {
namespace {

// The context is named by hand because these are free functions without a QObject class; it must
// match the context in the translation files.
QString tr(const char* texto)
{
    return QCoreApplication::translate("QuarteioAutomatico", texto);
}

bool modoLeitor(FormaEntrada forma)
{
    return forma == FormaEntrada::Leitor || forma == FormaEntrada::LeitorBalanca;
}

// The composite product read from a third party's label: its box leaves stock.
void valoresComposicao(gravacao::ValoresPeca& v, const Registro& lote)
{
    // The box that was read goes under its own set of names, since NUMERO_CAIXA, ID_LINHA_PRODUCAO
    // and similar plain names describe the new box in the same call. The flag has to be set here,
    // as it counts as 0 otherwise.
    v.set(QStringLiteral("PRODUTO_COMPOSTO"), 1);
    v.set(QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO"), lote.campo(QStringLiteral("ID_LOTE_ENTRADA")));
    v.set(QStringLiteral("ESPECIE_MOVIMENTO_COMPOSICAO"), lote.campo(QStringLiteral("ESPECIE_MOVIMENTO")));
    v.set(QStringLiteral("NUMERO_CAIXA_COMPOSICAO"), lote.campo(QStringLiteral("NUMERO_CAIXA")));
    v.set(QStringLiteral("TIPO_MOVIMENTO_COMPOSICAO"), lote.campo(QStringLiteral("TIPO_MOVIMENTO")));
    v.set(QStringLiteral("PESO_COMPOSICAO"), lote.campo(QStringLiteral("PESO")));
    v.set(QStringLiteral("ID_PARAMETRO_LOTE_COMPOSICAO"), lote.campo(QStringLiteral("ID_PARAMETRO_LOTE")));
    v.set(QStringLiteral("QUANTIDADE_COMPOSICAO"), lote.campo(QStringLiteral("QUANTIDADE")));
    v.set(QStringLiteral("ID_LINHA_PRODUCAO_COMPOSICAO"), lote.campo(QStringLiteral("ID_LINHA_PRODUCAO")));
    v.set(QStringLiteral("CODIGO_ALMOXARIFADO_COMPOSICAO"), lote.campo(QStringLiteral("CODIGO_ALMOXARIFADO")));
}

} // namespace

// The left join keeps a product without packaging, whose PESO_EMBALAGEM is then 0. The piece and
// box quantities are parameters that feed only TARA_TOTAL.
const char* const sqlTara = R"(
SELECT P.TIPO_CLASSIFICACAO, P.UTILIZA_GANCHEIRA, P.TARA_GANCHEIRA, P.TARA_CARRETILHA,
       coalesce(P.EMBALAGEM_INDIVIDUAL, 0) EMBALAGEM_INDIVIDUAL, coalesce(P.EMBALAGEM_COLETIVA, 0) EMBALAGEM_COLETIVA,
       korvo_ven.peso_bruto_produto(P.SEQUENCIAL_PRODUTO, 0, CAST(:p_qtd_pc AS numeric), CAST(:p_qtd_cx AS numeric))
           TARA_TOTAL,
       coalesce(E.PESO, 0) PESO_EMBALAGEM, P.DIAS_VALIDADE
  FROM KORVO_VEN.PRODUTO P
  LEFT JOIN KORVO_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P.ID_EMBALAGEM
 WHERE P.SEQUENCIAL_PRODUTO = :sequencial_produto)";

namespace {

// Q_Tara for one piece and one box with, when its total tare is not negative, the box number's
// sequence value and the ids of the quarter and its box: one round trip, and no number drawn
// for a refused tare.
const char* const sqlTaraENumeros = R"(
SELECT T.*,
       CASE WHEN coalesce(T.TARA_TOTAL, 0) >= 0 THEN nextval('korvo_pcp.sq_numero_caixa') END CAIXA,
       CASE WHEN coalesce(T.TARA_TOTAL, 0) >= 0 THEN nextval('korvo_pcp.sq_quarteio') END QUARTEIO,
       CASE WHEN coalesce(T.TARA_TOTAL, 0) >= 0 THEN nextval('korvo_pcp.sq_lote_entrada') END LOTE
  FROM (SELECT 1) UM
  LEFT JOIN (%1) T ON true)";

} // namespace

Decisao valoresQuarteio(gravacao::ValoresPeca& v, EstadoEstacao& estado, const ContextoLista& contexto,
                        const DadosEstacao& dados, const db::Value& sequencialProduto, int pecas, double tara)
{
    // The tare select is put in place of %1 and left-joined to a one-row source, so a row comes
    // back even when the product is not found; its tare columns are then null.
    db::Query q(QString::fromUtf8(sqlTaraENumeros).arg(QString::fromUtf8(sqlTara)));
    q.bind(QStringLiteral("sequencial_produto"), sequencialProduto);
    q.bind(QStringLiteral("p_qtd_pc"), 1);
    q.bind(QStringLiteral("p_qtd_cx"), 1);
    q.open();
    // This test comes before the first change to v, so a refused piece leaves the collected values
    // as they were.
    if (emMilesimos(q.field(QStringLiteral("TARA_TOTAL")).asFloat()) < 0) {
        estado.v_erro = true;
        return Decisao::dialogo(tr("Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do "
                                   "produto as embalagens cadastradas, embalagem individual e coletiva!"),
                                20);
    }

    const db::Query& ids = q;
    const db::Value idLinha = contexto.linha.campo(QStringLiteral("ID_LINHA_PRODUCAO"));
    const db::Value idLote = ids.field(QStringLiteral("LOTE"));

    // Formats the sequence value already drawn by the query above; gerarNumeroCaixa would draw a
    // second one and cost another round trip.
    v.set(QStringLiteral("NUMERO_CAIXA"),
          caixa::numeroCaixa(ids.field(QStringLiteral("CAIXA")).asInteger(), dados.parametroNumeroEtiqueta, idLinha));
    if (estado.LeuProdutoCompostoBalanca)
        valoresComposicao(v, estado.loteEntrada);
    v.set(QStringLiteral("INSERE_QUARTEIO"), 1);
    v.set(QStringLiteral("ID_QUARTEIO"), ids.field(QStringLiteral("QUARTEIO")));
    v.set(QStringLiteral("ID_LOTE_ENTRADA_QUARTEIO"), idLote);
    // In a reader mode with a lot already read, the lot id set earlier in v is kept, so the
    // weighing still points to the lot that was read. In any other case it points to the new box,
    // the same id as ID_LOTE_ENTRADA_QUARTEIO.
    if (!(modoLeitor(estado.forma) && estado.id_lote_entrada != 0))
        v.set(QStringLiteral("ID_LOTE_ENTRADA"), idLote);
    // A carcass weighing id set earlier in v wins, even a null one, because definido only asks
    // whether it was set. In the state, 0 stands for none.
    if (!v.definido(QStringLiteral("ID_CARCACA_PESAGEM")) && estado.id_carcaca_pesagem != 0)
        v.set(QStringLiteral("ID_CARCACA_PESAGEM"), qint64(estado.id_carcaca_pesagem));
    v.set(QStringLiteral("CODIGO_ALMOXARIFADO"), contexto.linha.campo(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
    v.set(QStringLiteral("ID_LINHA_PRODUCAO"), idLinha);
    v.set(QStringLiteral("FORMA_PESAGEM"), QStringLiteral("Q"));
    v.set(QStringLiteral("TIPO_PECA"), estado.tipo_peca);
    v.set(QStringLiteral("TIPO_MOVIMENTO"), dados.parametros.campo(QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA")));
    v.set(QStringLiteral("ESPECIE_MOVIMENTO"), dados.parametros.campo(QStringLiteral("ESPECIE_RELACIONADA_QUARTEIO")));
    // Counted from dataDesossa of the list, not from the current time: DIAS_VALIDADE 30 gives the
    // day thirty days after it.
    v.set(QStringLiteral("DATA_VALIDADE"),
          contexto.dataDesossa.addDays(q.field(QStringLiteral("DIAS_VALIDADE")).asInteger()));
    v.set(QStringLiteral("QUANTIDADE"), 1);
    v.set(QStringLiteral("TIPO_EMBALAGEM"), 1);
    // Collective packaging counts once and individual packaging once per piece: 0.250 and 0.020
    // with 3 pieces give 250 + 20 * 3 = 310, recorded as 0.310. Adding in whole thousandths keeps
    // floating-point error out of the sum.
    v.pesoMilesimos(QStringLiteral("TARA_EMBALAGEM"),
                    emMilesimos(q.field(QStringLiteral("EMBALAGEM_COLETIVA")).asFloat()) +
                        emMilesimos(q.field(QStringLiteral("EMBALAGEM_INDIVIDUAL")).asFloat()) * pecas);
    v.pesoMilesimos(QStringLiteral("TARA_TOTAL"), emMilesimos(q.field(QStringLiteral("TARA_TOTAL")).asFloat()));
    v.pesoMilesimos(QStringLiteral("TARA_CAIXA"), emMilesimos(q.field(QStringLiteral("PESO_EMBALAGEM")).asFloat()));
    // The tare passed in by the caller, unlike the three above, which come from the product's
    // registration.
    v.pesoMilesimos(QStringLiteral("TARA"), emMilesimos(tara));
    v.set(QStringLiteral("CODIGO_SIF"), dados.parametroNumeroEtiqueta.campo(QStringLiteral("SIF")));
    return Decisao::ok();
}

} // namespace desossa::station::quarteio
