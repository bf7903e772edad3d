/*
 * Checks the totals of weighed and remaining pieces and kilograms for an order item, its order and
 * its day, then the values built on them: display texts, average weight, next piece number, the
 * production mark and the weighings grid. Most tests write rows with sql(), load the item with
 * carregar() and let AtualizaGrids fill a db::Query, which textoTotal and TestaNumeracaoPecas then
 * read, so that call has to come first. The table-driven tests call reiniciar() for each case to
 * keep rows from adding up. The last test instead lets its steps accumulate and compares the
 * stored running totals with the weighings, as seen from two database sessions.
 */
#include "db/Query.h"
#include "station/GradePesagens.h"
#include "station/Totais.h"
#include "tests/station/SelecaoFixture.h"

#include <map>

using namespace desossa::station;
using selecaotest::SelecaoTest;

namespace {

// Weighings of an order item: n pieces of the given weight, numbered from 1.
QString pesagens(int idOrdem, int n, const char* peso, int primeiroId)
{
    // Numbers continue after the item's highest one, while ids start at primeiroId + 1: with ten
    // pieces present, pesagens(1002, 1, "2.6", 20) adds id 21 with number 11. Calls whose rows
    // coexist need id ranges that do not overlap. The weight is pasted in as text, so the database
    // reads it as an exact decimal, and the final semicolon lets calls be joined.
    return QStringLiteral(
               "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero) "
               "SELECT %4 + g, %1, %3, g + (SELECT coalesce(max(numero), 0) FROM korvo_pec.pesagem_desossa "
               "WHERE id_ordem_producao = %1) FROM generate_series(1, %2) g;")
        .arg(idOrdem)
        .arg(n)
        .arg(QString::fromLatin1(peso))
        .arg(primeiroId);
}

struct TotalCase {
    const char* name;
    // Runs on freshly reset rows and before the item is loaded, so the load already sees its
    // changes.
    QString setup;
    int item;            // current order item
    // With "100" typed while item 1002 is current, the totals are those of item 1001, which has
    // that product: 100 kg and 40 pieces remain. When the line permits substitution the text is
    // ignored and item 1002 is used. Empty text also means the current item.
    const char* produto; // text of the product field
    // The keys are compared by address, not by text, so the map serves for iteration and not for
    // lookup by name.
    std::map<const char*, double> esperado;
    // Unit stored in the totals row for the product; it can differ from legenda, as in the first
    // case with "UN" here and "KG" there.
    const char* unidadeProduto;
    // Which panels and quantities are to be displayed. An industrialised entry has all three
    // false, and the day panel is on only in the case whose table has origem 'P'.
    bool painelOP, painelDia, quantidadeProduto;
    const char* legenda; // product unit captions
};

} // namespace

// Registered and remaining pieces and kilograms against hand-computed values.
TEST_F(SelecaoTest, Totais)
{
    // Three tables are added to show what belongs to the day. Table 501 is on another line but has
    // today's date, so it counts. Table 502 is dated yesterday and is left out although its order
    // row carries today's date, and 503 is left out for its origem 'N'. The pieces weighed are
    // therefore 2 + 4 = 6 and the kilograms 2 * 3 + 4 * 2.6 = 16.4; the five pieces of order 5021
    // do not appear.
    const QString dia =
        QStringLiteral(
            "UPDATE korvo_pcp.tabela_pcp SET origem = 'P';"
            "UPDATE korvo_pcp.ordem_producao SET quantidade = 101 WHERE id_ordem_producao = 1001;"
            "INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, "
            "data_programacao, situacao,"
            " origem) VALUES (501, 1, 20, current_date, 'I', 'P'), (502, 1, 10, current_date - 1, 'I', 'P'),"
            " (503, 1, 10, current_date, 'I', 'N');"
            "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data, "
            "quantidade,"
            " codigo_unidade_medida, sequencial_produto) VALUES (5011, 501, 1, current_date, 7, 'UN', 200),"
            " (5021, 502, 1, current_date, 99, 'UN', 200), (5031, 503, 1, current_date, 99, 'UN', 200);") +
        pesagens(5011, 2, "3", 100) + pesagens(5021, 5, "3", 200) + pesagens(1002, 4, "2.6", 0);
    // First case: 10 pieces of 2.5 kg are 25 kg, less 10.4 leaves 14.6. Tracked lots: only lots 1
    // and 2 match both product and origin, (18 + 22) / 2 = 20 kg, so 100 kg are 5 pieces and 3
    // remain; the order uses the same 20 kg for item 1002 too, 100 + 200 - 42 = 258.
    // Industrialised entry: the planned 10 counts as kilograms, 10 - 10.4 = -0.4, with no planned
    // pieces, so remainders may be negative. Day: only its pieces are rounded up; the order keeps
    // 40.4 + 10 - 4 = 46.4.
    const TotalCase casos[] = {
        {"item de 10 pecas de 2.5 kg com quatro pesagens de 2.6",
         pesagens(1002, 4, "2.6", 0),
         1002,
         "",
         {{"QTDE_REGISTRADA_PRODUTO", 4},
          {"PESO_REGISTRADO_PRODUTO", 10.4},
          {"QTDE_RESTANTE_PRODUTO", 6},
          {"PESO_RESTANTE_PRODUTO", 14.6},
          {"RESTANTES", 14.6},
          // Order: item 1001 (100 KG = 40 pieces of 2.5) and item 1002 (10 pieces = 25 kg).
          {"QTDE_REGISTRADA_OP", 4},
          {"PESO_REGISTRADO_OP", 10.4},
          {"QTDE_RESTANTE_OP", 46},
          {"PESO_RESTANTE_OP", 114.6},
          {"QTDE_REGISTRADA_DIA", 0},
          {"PESO_RESTANTE_DIA", 0}},
         "UN",
         true,
         false,
         true,
         "KG"},
        {"item em KG de lotes rastreados de 20 kg em media",
         QStringLiteral("UPDATE korvo_pcp.ordem_producao SET id_recepcao_item_rastreado = 55 WHERE "
                        "id_ordem_producao = 1001;"
                        "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, "
                        "id_rastreio_origem)"
                        " VALUES (1, 100, 18, 55), (2, 100, 22, 55), (3, 100, 90, 56), (4, 200, 90, 55);") +
             pesagens(1001, 2, "21", 0),
         1001,
         "",
         {{"QTDE_REGISTRADA_PRODUTO", 2},
          {"PESO_REGISTRADO_PRODUTO", 42},
          {"QTDE_RESTANTE_PRODUTO", 3},
          {"PESO_RESTANTE_PRODUTO", 58},
          {"RESTANTES", 58},
          {"QTDE_RESTANTE_OP", 13},
          {"PESO_RESTANTE_OP", 258}},
         "KG",
         true,
         false,
         true,
         "KG"},
        {"entrada industrializada: so o painel do produto, com a unidade do item",
         QStringLiteral("UPDATE korvo_pcp.tabela_pcp SET origem = 'I';") + pesagens(1002, 4, "2.6", 0),
         1002,
         "",
         {{"QTDE_REGISTRADA_PRODUTO", 4},
          {"PESO_REGISTRADO_PRODUTO", 10.4},
          {"QTDE_RESTANTE_PRODUTO", -4},
          {"PESO_RESTANTE_PRODUTO", -0.4},
          {"QTDE_REGISTRADA_OP", 0},
          {"PESO_RESTANTE_OP", 0},
          {"QTDE_RESTANTE_DIA", 0}},
         "UN",
         false,
         false,
         false,
         "UN"},
        {"dia: ordens planejadas da data, pecas arredondadas para cima",
         dia,
         1002,
         "",
         // 101 kg / 2.5 = 40.4 pieces, 10 pieces, 7 pieces: 57.4 -> 58; 101 + 25 + 17.5 kg.
         {{"QTDE_REGISTRADA_DIA", 6},
          {"PESO_REGISTRADO_DIA", 16.4},
          {"QTDE_RESTANTE_DIA", 52},
          {"PESO_RESTANTE_DIA", 127.1},
          {"QTDE_RESTANTE_OP", 46.4}},
         "UN",
         true,
         true,
         true,
         "KG"},
        {"campo do produto escolhe o item",
         pesagens(1002, 4, "2.6", 0),
         1002,
         "100",
         {{"QTDE_REGISTRADA_PRODUTO", 0}, {"PESO_RESTANTE_PRODUTO", 100}, {"QTDE_RESTANTE_PRODUTO", 40}},
         "KG",
         true,
         false,
         true,
         "KG"},
        {"linha com substituicao usa o produto do item",
         QStringLiteral("UPDATE korvo_pcp.linha_producao SET permitir_subst_mp_ent_prod = 1;") +
             pesagens(1002, 4, "2.6", 0),
         1002,
         "100",
         {{"QTDE_REGISTRADA_PRODUTO", 4}, {"PESO_RESTANTE_PRODUTO", 14.6}},
         "UN",
         true,
         false,
         true,
         "KG"},
        {"item sem produto: totais do produto vazios",
         QStringLiteral("UPDATE korvo_pcp.ordem_producao SET sequencial_produto = NULL WHERE "
                        "id_ordem_producao = 1002;") +
             pesagens(1002, 4, "2.6", 0),
         1002,
         "",
         {{"QTDE_REGISTRADA_PRODUTO", 0}, {"PESO_RESTANTE_PRODUTO", 0}, {"RESTANTES", 0}},
         "",
         true,
         false,
         true,
         "KG"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        // Without the reset, weighings of the previous case would enter the sums and their ids
        // would collide, as several cases start from id 1.
        reiniciar();
        sql(c.setup);
        carregar(c.item);
        db::Query total;
        const PainelTotais painel =
            totais::AtualizaGrids(total, contexto, dados, QString::fromLatin1(c.produto));
        // The field's decimal text is parsed to a double, which gives the same value as the
        // literal in the table, so exact comparison works. An empty field parses as 0, hence an
        // expected 0 also covers a total that is blank.
        for (const auto& [coluna, valor] : c.esperado)
            EXPECT_EQ(total.field(QString::fromLatin1(coluna)).asString().toDouble(), valor) << coluna;
        EXPECT_EQ(total.field(QStringLiteral("UNIDADE_REGISTRADA_PRODUTO")).asString(),
                  QString::fromLatin1(c.unidadeProduto));
        EXPECT_EQ(painel.painelOP, c.painelOP);
        EXPECT_EQ(painel.painelDia, c.painelDia);
        EXPECT_EQ(painel.quantidadeProduto, c.quantidadeProduto);
        EXPECT_EQ(painel.unidadeProduto, QString::fromLatin1(c.legenda));
        // The id stays that of the item's own table, even in the day case, where three more tables
        // exist.
        EXPECT_EQ(painel.idTabelaPcp.asInteger(), 500);
    }
}

TEST_F(SelecaoTest, TextosDosTotais)
{
    // Ids 1 to 4 and 11, so the two calls do not clash. The order then has 10.4 + 1234.5 = 1244.9
    // kg, enough to show the thousands separator.
    sql(pesagens(1002, 4, "2.6", 0) + pesagens(1001, 1, "1234.5", 10));
    carregar(1002);
    db::Query total;
    totais::AtualizaGrids(total, contexto, dados, QString());
    // Pieces are padded to four digits; weights below get two decimals.
    EXPECT_EQ(totais::textoTotal(total, QStringLiteral("QTDE_REGISTRADA_PRODUTO")), QStringLiteral("0004"));
    EXPECT_EQ(totais::textoTotal(total, QStringLiteral("PESO_REGISTRADO_PRODUTO")), QStringLiteral("10.40"));
    EXPECT_EQ(totais::textoTotal(total, QStringLiteral("PESO_REGISTRADO_OP")), QStringLiteral("1,244.90"));
    EXPECT_EQ(totais::textoTotal(total, QStringLiteral("UNIDADE_REGISTRADA_OP")), QStringLiteral("PC"));
    // RESTANTES is 14.6 here and is shown as a whole number, rounded to 15 and padded like a piece
    // count.
    EXPECT_EQ(totais::textoTotal(total, QStringLiteral("RESTANTES")), QStringLiteral("0015"));
}

// The average comes from the tracked lots if the item has an origin, otherwise from the product's
// gross weight. Whatever yields no usable weight gives 1: no lots, a gross weight of zero or NULL,
// or an unknown item. A tracked item without lots does not fall back to the gross weight, which
// would be 20.
TEST_F(SelecaoTest, PesoMedioOrdem)
{
    const struct {
        const char* name;
        const char* setup;
        int item;
        double peso;
    } casos[] = {
        {"peso bruto do produto", "", 1001, 20},
        {"media dos lotes rastreados",
         "UPDATE korvo_pcp.ordem_producao SET id_recepcao_item_rastreado = 55 WHERE id_ordem_producao = 1001;"
         "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, id_rastreio_origem)"
         " VALUES (1, 100, 18.5, 55), (2, 100, 21.5, 55)",
         1001, 20},
        {"rastreado sem lotes", "UPDATE korvo_pcp.ordem_producao SET id_recepcao_item_rastreado = 55", 1001,
         1},
        {"peso bruto zero", "UPDATE korvo_ven.produto SET peso_bruto = 0", 1001, 1},
        {"sem peso bruto", "UPDATE korvo_ven.produto SET peso_bruto = NULL", 1002, 1},
        {"item inexistente", "", 9999, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        reiniciar();
        // An empty string means that the case runs on the rows as reiniciar() leaves them.
        if (*c.setup)
            sql(QString::fromLatin1(c.setup));
        // The function takes the item id and reads the rows itself, so no carregar() is needed
        // before it.
        EXPECT_DOUBLE_EQ(totais::pesoMedioOrdem(c.item), c.peso);
    }
}

// The next number is the item's highest plus one, not a count: with pieces 1 to 7 and number 5
// deleted, six rows remain and the answer is 8, so a gap is not filled again. The fifty pieces of
// item 1002 leave the other item at 3.
TEST_F(SelecaoTest, AtualizaNumeroCarcaca)
{
    const struct {
        const char* name;
        QString setup;
        int proximo;
    } casos[] = {
        {"primeira pesagem", QString(), 1},
        {"pesagens 1 a 7 com a 5 estornada",
         pesagens(1001, 7, "10", 0) +
             QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa WHERE numero = 5;"),
         8},
        {"numeros de outro item nao contam", pesagens(1002, 50, "1", 100) + pesagens(1001, 2, "10", 0), 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        reiniciar();
        if (!c.setup.isEmpty())
            sql(c.setup);
        EstadoEstacao e;
        // A value that no case expects, so that the check below proves the field was written and
        // not merely left alone.
        e.numero_carcaca = 99;
        EXPECT_EQ(totais::AtualizaNumeroCarcaca(e, dados), c.proximo);
        EXPECT_EQ(e.numero_carcaca, c.proximo);
    }
}

// The order item is marked in production once per opening, and only while something remains.
TEST_F(SelecaoTest, TestaNumeracaoPecas)
{
    carregar(1002);
    db::Query total;
    // Totals are recomputed before each check, because TestaNumeracaoPecas judges by the query it
    // is given and would otherwise miss weighings added since.
    const auto testa = [&] {
        totais::AtualizaGrids(total, contexto, dados, QString());
        return totais::TestaNumeracaoPecas(estado, total, 1002);
    };
    const auto situacao = [] {
        return db::selectValue(
                   QStringLiteral(
                       "SELECT situacao FROM korvo_pcp.ordem_producao WHERE id_ordem_producao = 1002"))
            .asString();
    };

    // 10 pieces of 2.5 kg weighed to the gram: nothing remains, nothing is written.
    sql(pesagens(1002, 10, "2.5", 0) + QStringLiteral("UPDATE korvo_pcp.ordem_producao SET situacao = 'A';"));
    // 10 * 2.5 = 25 kg equals the plan, so the result is false and AtualizouOrdem stays clear,
    // leaving the mark still to be made later.
    EXPECT_FALSE(testa());
    EXPECT_FALSE(estado.AtualizouOrdem);
    EXPECT_EQ(situacao(), QStringLiteral("A"));

    // One more piece: the item is marked 'P', once.
    sql(pesagens(1002, 1, "2.6", 20));
    // The extra piece brings the weight to 27.6 kg against a plan of 25. The difference of -2.6
    // counts as well: what matters is that it is not zero, not that it is positive.
    EXPECT_TRUE(testa());
    EXPECT_TRUE(estado.AtualizouOrdem);
    EXPECT_EQ(situacao(), QStringLiteral("P"));
    sql(QStringLiteral("UPDATE korvo_pcp.ordem_producao SET situacao = 'A'"));
    // The result is still true, but AtualizouOrdem is already set, so the 'A' just put back is not
    // overwritten with 'P'.
    EXPECT_TRUE(testa());
    EXPECT_EQ(situacao(), QStringLiteral("A"));
}

// The weighings grid: one item, one location (0 = any), newest number first.
TEST_F(SelecaoTest, GradeDePesagens)
{
    // Weighing 5 belongs to item 1002 and has the highest number, 9, so it would head the list if
    // the item filter failed. Weighing 3 has no location and weighing 1 has no entry form.
    sql(QStringLiteral(R"(
INSERT INTO korvo_pec.especie_gado (id_especie_gado, descricao) VALUES (1, 'BOVINO');
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero, id_local_producao,
                                       sequencial_produto, id_especie_gado, forma_entrada, id_parametro_lote)
VALUES (1, 1001, 10, 1, 1, 100, 1, NULL, 1), (2, 1001, 11, 2, 2, 100, 1, 'M', 1), (3, 1001, 12, 3, NULL, 100, 1, 'L', 1),
       (4, 1001, 13, 4, 1, 100, 1, 'A', 1), (5, 1002, 14, 9, 1, 200, 1, 'B', NULL);
)"));
    GradePesagens q;
    const auto abrir = [&q](int local) { q.abrir(1001, local); };
    const auto lidas = [&q] {
        QStringList linhas;
        for (int r = 0; r < q.rowCount(); ++r)
            linhas << q.value(r, QStringLiteral("NUMERO")).asString() + QLatin1Char(' ') +
                          q.value(r, QStringLiteral("D_FORMA_ENTRADA")).asString();
        return linhas.join(QLatin1Char(','));
    };
    abrir(0);
    // Location 0 includes the row whose location is NULL, and a NULL entry form reads as
    // "Balança".
    EXPECT_EQ(lidas(), QStringLiteral("4 Leitor/Bal,3 Leitor,2 Manual,1 Balança"));
    EXPECT_EQ(q.value(0, QStringLiteral("CODIGO_PRODUTO")).asString(), QStringLiteral("100"));
    EXPECT_EQ(q.value(0, QStringLiteral("DESCRICAO_ESPECIE")).asString(), QStringLiteral("BOVINO"));
    EXPECT_EQ(q.value(0, QStringLiteral("NUMERO_LOTE")).asString(), QStringLiteral("L001"));
    // Reopens the same object, so rows from the first opening must be gone. Weighing 3, without a
    // location, no longer matches.
    abrir(1);
    EXPECT_EQ(lidas(), QStringLiteral("4 Leitor/Bal,1 Balança"));
}

namespace {

// Items and locations whose running totals differ from the weighings the session sees (count,
// kilograms, sum of ids, or a highest id below the highest weighing).
const char* const kTotaisDiferentes = R"(
SELECT count(*) FROM (SELECT id_ordem_producao, coalesce(id_local_producao, 0) l, count(*) c, sum(peso) p,
                             sum(id_pesagem_desossa) s, max(id_pesagem_desossa) m
                        FROM korvo_pec.pesagem_desossa GROUP BY 1, 2) F
  FULL JOIN korvo_desossa.total_pesagem_ordem T ON T.id_ordem_producao = F.id_ordem_producao AND T.id_local_producao = F.l
 WHERE coalesce(T.pecas, 0) <> coalesce(F.c, 0) OR coalesce(T.peso, 0) <> coalesce(F.p, 0)
    OR coalesce(T.soma_ids, 0) <> coalesce(F.s, 0) OR T.maior_id < F.m)";

// Returns how many item and location pairs disagree, 0 when all match. The result depends on conn,
// as each session sees its own uncommitted rows. The full join also finds pairs present on one
// side only. A highest id above the real one is accepted, since deletions can leave it behind.
qint64 diferentes(const std::shared_ptr<db::Connection>& conn) {
    db::Query q(conn, QString::fromUtf8(kTotaisDiferentes));
    q.open();
    return q.field(0).asInteger();
}

} // namespace

// The running totals equal the weighings after every kind of write: bulk loads, the recording
// and the reversal of the plant's session, deletions, changes of item, location and weight, a
// rolled-back transaction, an emptied table; another session's uncommitted recording is in
// neither until it commits.
TEST_F(SelecaoTest, TotaisCorridosIguaisAsPesagens) {
    struct Passo {
        const char* nome;
        const char* admin;  // statements of another session, committed
        const char* sessao; // statements of the plant's session
    };
    // The steps build on one another, without a reset between them. The bulk load creates ids 101
    // to 160 on two items, a third of them without location, and the reversal then takes 105 from
    // it. The last step leaves three pieces of item 1002 without location, the starting point for
    // the checks after the loop.
    const Passo passos[] = {
        {"carga em lote",
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero, "
         "id_local_producao)"
         " SELECT 100 + g, 1001 + g % 2, 1 + g / 10.0, g, nullif(g % 3, 0) FROM generate_series(1, 60) g",
         nullptr},
        {"gravacao da estacao", nullptr,
         "SELECT * FROM korvo_desossa.gravar_pesagem_desossa(p_peso => 3.5, p_id_ordem_producao => 1002, "
         "p_numerar_ordem => 1002, p_id_local_producao => 2)"},
        {"estorno da estacao", nullptr, "SELECT korvo_desossa.estornar_pesagem_desossa(105, 0, 1)"},
        {"exclusao de varias", "DELETE FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa % 7 = 0",
         nullptr},
        {"peso, local e item alterados",
         "UPDATE korvo_pec.pesagem_desossa SET peso = peso * 2 WHERE id_pesagem_desossa < 110;"
         "UPDATE korvo_pec.pesagem_desossa SET id_local_producao = NULL WHERE id_pesagem_desossa BETWEEN 110 "
         "AND 120;"
         "UPDATE korvo_pec.pesagem_desossa SET id_ordem_producao = 1001 WHERE id_pesagem_desossa BETWEEN 130 "
         "AND 140;"
         "UPDATE korvo_pec.pesagem_desossa SET id_pesagem_desossa = id_pesagem_desossa + 1000 "
         " WHERE id_pesagem_desossa > 150",
         nullptr},
        {"transacao desfeita",
         "BEGIN; INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso) "
         "VALUES (5000, 1001, 9); DELETE FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 1; "
         "ROLLBACK",
         nullptr},
        {"tabela esvaziada e carregada",
         "TRUNCATE korvo_pec.pesagem_desossa;"
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso)"
         " SELECT 100 + g, 1002, 2.5 FROM generate_series(1, 3) g",
         nullptr},
    };
    for (const Passo& p : passos) {
        if (p.admin)
            sql(QString::fromUtf8(p.admin));
        if (p.sessao)
            sessionSql(QString::fromUtf8(p.sessao));
        // Read through the other session even when the plant's session wrote, so the totals must
        // be right in what was committed.
        EXPECT_EQ(diferentes(adminConn), 0) << p.nome;
    }

    // A recording of the plant's session, not committed yet, then committed.
    sessionSql(QStringLiteral("BEGIN; SELECT * FROM korvo_desossa.gravar_pesagem_desossa(p_peso => 4, "
                              "p_id_ordem_producao => 1002, p_numerar_ordem => 1002)"));
    // The open transaction is invisible here: both the new weighing and its total are missing, so
    // they still agree.
    EXPECT_EQ(diferentes(adminConn), 0);
    // The writing session sees its own weighing and must find it already in the total before the
    // commit.
    EXPECT_EQ(diferentes(hostConn), 0);
    // Agreement alone would not show that the recording is hidden; the count of 3 from the last
    // step does. A weighing without location is totalled under location 0.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT pecas FROM korvo_desossa.total_pesagem_ordem "
                                        "WHERE id_ordem_producao = 1002 AND id_local_producao = 0"))
                  .asInteger(),
              3);
    sessionSql(QStringLiteral("COMMIT"));
    EXPECT_EQ(diferentes(adminConn), 0);
    // The commit publishes weighing and total together, 3 + 1 = 4.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT pecas FROM korvo_desossa.total_pesagem_ordem "
                                        "WHERE id_ordem_producao = 1002 AND id_local_producao = 0"))
                  .asInteger(),
              4);
}
