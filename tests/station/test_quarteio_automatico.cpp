/*
 * Records a weighed piece with its automatic quarter in the test database, then reads the rows
 * back to see which boxes were created and consumed. The fixture's state, context and station data
 * go into quarteio::valoresQuarteio, which completes the piece's values and decides whether the
 * weighing stands; an accepted piece then goes to gravar. Tests for the reader modes must set up
 * the state before they call gravarComQuarteio. The refusal test calls valoresQuarteio directly,
 * without recording.
 */
#include "tests/station/GravacaoFixture.h"

#include "station/NumeroCaixa.h"
#include "station/QuarteioAutomatico.h"

#include <utility>
#include <vector>

using namespace gravacaotest;
using namespace desossa::station;

class QuarteioTest : public GravacaoTest {
  protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        contexto.linha.definir(QStringLiteral("ID_LINHA_PRODUCAO"), 7);
        contexto.linha.definir(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"), 50);
        contexto.dataDesossa = QDate(2026, 12, 1);
        dados.parametroNumeroEtiqueta = numeracao(QString(), 1);
        dados.parametros.definir(QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA"), 5);
        dados.parametros.definir(QStringLiteral("ESPECIE_RELACIONADA_QUARTEIO"), QStringLiteral("EPQ"));
        // With setval at 122 the next number drawn is 123, which fixes the box number the tests
        // expect.
        sql(QStringLiteral("SELECT setval('korvo_pcp.sq_numero_caixa', 122)"));
    }
    // One piece of 16.005 kg of product 100 with its automatic quarter (2 pieces in the box, the
    // tare display showing -1.300), recorded.
    Decisao gravarComQuarteio(const db::Value& idLoteLido = db::Value())
    {
        ValoresPeca v = peca(1, 16005, idLoteLido);
        const Decisao d = quarteio::valoresQuarteio(v, estado, contexto, dados, 100, 2, -1.3);
        // A refused piece is not recorded; the caller gets the Decisao and must check aceita
        // before looking for rows.
        if (d.aceita)
            gravar(v);
        return d;
    }

    EstadoEstacao estado;
    ContextoLista contexto;
    DadosEstacao dados;
};

// Mode Balança: one quarter and one new box, numbered from SQ_NUMERO_CAIXA, consumed by the same
// call.
TEST_F(QuarteioTest, AutomaticQuarterCreatesItsBoxAndConsumesIt)
{
    ASSERT_TRUE(gravarComQuarteio().aceita);
    // One NULL column would make the whole joined text NULL, so an unfilled column fails here too.
    // The number 00000123007 is 123 from the sequence in eight digits, then line id 7 in three;
    // 2026-12-31 is dataDesossa plus 30 days.
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT numero_caixa || '|' || peso || '|' || tara_total || '|' || tara_embalagem || '|' || "
                  "tara_caixa || '|' || data_validade || '|' || codigo_sif || '|' || tipo_movimento || '|' || "
                  "especie_movimento || '|' || quantidade || '|' || tipo_embalagem || '|' || codigo_almoxarifado "
                  "|| '|' || "
                  "cancelado FROM korvo_pcp.lote_entrada WHERE origem = 'QA'")),
              QStringLiteral("00000123007|16.005|0.600|0.700|0.800|2026-12-31|1234|5|EPQ|1.000|1|50|1"));
    // The quarter keeps the tare with the sign of the display. The CROSS JOIN yields one row
    // because a single piece was recorded.
    EXPECT_EQ(
        texto(QStringLiteral("SELECT Q.tara || '|' || Q.id_linha_producao || '|' || Q.forma_pesagem || '|' || "
                             "(Q.id_lote_entrada = L.id_lote_entrada) || '|' || "
                             "(P.id_lote_entrada = L.id_lote_entrada) "
                             "FROM korvo_pec.quarteio Q JOIN korvo_pcp.lote_entrada L ON L.id_quarteio = Q.id_quarteio "
                             "CROSS JOIN korvo_pec.pesagem_desossa P")),
        QStringLiteral("-1.300|7|Q|true|true"));
}

// A box label read in the reader modes is consumed; the quarter's new box, with a key of its own,
// is consumed by the same weighing (one box in, the same box out): stock holds one box less.
TEST_F(QuarteioTest, InReaderModesTheLabelReadIsTheConsumedBox)
{
    estado.forma = FormaEntrada::LeitorBalanca;
    // The label read is given twice, here and as the piece's lot id below, and both must name the
    // same box.
    estado.id_lote_entrada = 2;
    const qint64 emEstoque = inteiro(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE cancelado = 0"));
    ASSERT_TRUE(gravarComQuarteio(2).aceita);
    // Each entry is origem followed by cancelado, so "-1" means no origin and cancelled, not a
    // negative number.
    EXPECT_EQ(
        texto(QStringLiteral("SELECT string_agg(coalesce(origem, '-') || cancelado, ',' ORDER BY id_lote_entrada) "
                             "FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 2 OR origem = 'QA'")),
        QStringLiteral("-1,QA1"));
    // The read box leaves the count and the new one is already cancelled when counted, hence a net
    // change of one.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE cancelado = 0")), emEstoque - 1);
}

// A composite product read from a third party's label: its box leaves stock with the quarter.
TEST_F(QuarteioTest, CompositeLabelLeavesStockWithTheQuarter)
{
    estado.forma = FormaEntrada::LeitorBalanca;
    estado.id_lote_entrada = 3;
    estado.LeuProdutoCompostoBalanca = true;
    for (const auto& [coluna, valor] :
         std::vector<std::pair<QString, db::Value>>{{"ID_LOTE_ENTRADA", 3},
                                                    {"NUMERO_CAIXA", "C3"},
                                                    {"ESPECIE_MOVIMENTO", "SCP"},
                                                    {"TIPO_MOVIMENTO", 9},
                                                    {"PESO", db::Value::numeric("20.000")},
                                                    {"QUANTIDADE", 1},
                                                    {"CODIGO_ALMOXARIFADO", 50}})
        estado.loteEntrada.definir(coluna, valor);
    ASSERT_TRUE(gravarComQuarteio(3).aceita);
    // The movement takes its weight from the box read, 20.000, and not from the piece of 16.005
    // kg.
    EXPECT_EQ(texto(QStringLiteral("SELECT entrada_saida || id_lote_entrada || '|' || peso || '|' || numero_caixa "
                                   "FROM korvo_ven.conta_corrente_produto")),
              QStringLiteral("S3|20.000|C3"));
    EXPECT_EQ(inteiro(QStringLiteral("SELECT cancelado FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 3")), 1);
}

// A negative product tare refuses before anything is drawn or written.
TEST_F(QuarteioTest, NegativeProductTareRefuses)
{
    sql(QStringLiteral("UPDATE korvo_ven.produto SET embalagem_individual = -1"));
    ValoresPeca v;
    const Decisao d = quarteio::valoresQuarteio(v, estado, contexto, dados, 100, 1, 0);
    EXPECT_FALSE(d.aceita);
    EXPECT_EQ(d.som, Decisao::Som::Erro);
    ASSERT_EQ(d.avisos.size(), 1u);
    EXPECT_EQ(d.avisos[0].janela, Aviso::Janela::Confirmacao);
    EXPECT_EQ(d.avisos[0].fonte, 20);
    EXPECT_EQ(d.avisos[0].texto,
              QStringLiteral("Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto "
                             "as embalagens cadastradas, embalagem individual e coletiva!"));
    EXPECT_TRUE(estado.v_erro);
    EXPECT_TRUE(v.valores().empty());
    // This call draws from the sequence itself, so getting 123 proves that the refusal used up no
    // number. With 0 in numeracao the 007 suffix is absent.
    EXPECT_EQ(caixa::gerarNumeroCaixa(numeracao(QString(), 0), 7), QStringLiteral("00000123"));
}
