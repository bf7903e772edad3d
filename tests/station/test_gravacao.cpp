/*
 * Records weighed pieces in a live database through one recording call and reads the rows back,
 * each expected value being compared as text. Most tests start from a value set built by peca,
 * adjust it, and pass it to falha when the refusal text matters (an empty string means it was
 * recorded) or to gravacao::executar when the test holds the transaction itself. The tests rely on
 * the fixture's boxes 1 to 5 and its order item for product 100, and change that data with sql
 * before recording. Two further parts check which statements the plant login may run and how box
 * numbers are formed from a sequence value.
 */
#include "tests/station/GravacaoFixture.h"

#include "station/confirmacao/NumeroCaixa.h"
#include "tests/support/IdasEVoltas.h"

#include <functional>
#include <utility>
#include <vector>

using namespace gravacaotest;
using namespace desossa::station;

namespace {

// One row of the table below: the values to add to a plain piece, and what the database must hold
// after that single call.
struct Caso {
    const char* nome;
    std::function<void(ValoresPeca&)> preencher;
    // Each query has to yield one value. Numbers are compared in the database's own spelling, so
    // 16.005 kg must read "16.005" and a zero tare "0.000", decimals included.
    std::vector<std::pair<const char*, const char*>> esperado; // superuser query -> text of its value
};

} // namespace

// What one call writes, for each kind of piece.
TEST_F(GravacaoTest, EachKindOfPieceWritesItsRows)
{
    // The cases share the database and run in this order. Their queries mostly have no filter on
    // the piece, which works because the loop below empties the tables before each case and every
    // case records just one piece.
    const std::vector<Caso> casos = {
        {"plain weighing consumes its box",
         [](ValoresPeca& v) { v.set(QStringLiteral("ID_LOTE_ENTRADA"), 1); },
         {{"SELECT peso || '|' || forma_entrada || '|' || id_lote_entrada || '|' || tara_gancheira || '|' || "
           "registro_capote FROM korvo_pec.pesagem_desossa",
           "16.005|B|1|0.000|1"},
          {"SELECT cancelado || '|' || usuario_cancelamento || '|' || (data_cancelamento = current_date) "
           "FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 1",
           "1|POSTGRES|true"},
          {"SELECT count(*) FROM korvo_pcp.lote_entrada WHERE cancelado = 1", "1"},
          // the movement keeps the server's time of day, not only the day
          {"SELECT (abs(extract(epoch FROM localtime(0) - data_movimento::time)) < 300)::text FROM korvo_pec.pesagem_desossa",
           "true"}}},
        {"no box touches no box",
         [](ValoresPeca&) {},
         {{"SELECT count(*) || '|' || max(coalesce(id_lote_entrada, 0)) FROM korvo_pec.pesagem_desossa", "1|0"},
          {"SELECT count(*) FROM korvo_pcp.lote_entrada WHERE cancelado = 1 OR tara_total IS NOT NULL", "0"}}},
        {"automatic quarter: quarter, new box consumed by the same call",
         [](ValoresPeca& v) {
             // Asks the call to create the quarter and its box before the piece consumes that box.
             // Box 1001 does not exist when the call starts, so the last two expectations prove
             // the order of steps: the piece points to 1001, and 1001 is the one cancelled box.
             v.set(QStringLiteral("INSERE_QUARTEIO"), 1);
             // The same 77 and 1001 are given to setval in the reset below, so the sequences stand
             // where they would after handing out these keys.
             v.set(QStringLiteral("ID_QUARTEIO"), 77);
             v.set(QStringLiteral("ID_LOTE_ENTRADA"), 1001);
             // Has the shape the box-number tests expect: 123 padded to eight digits, then 7
             // padded to three. The call stores it as given.
             v.set(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("00000123007"));
             v.set(QStringLiteral("CODIGO_ALMOXARIFADO"), 50);
             v.set(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), 60);
             v.set(QStringLiteral("ID_LINHA_PRODUCAO"), 7);
             v.set(QStringLiteral("FORMA_PESAGEM"), QStringLiteral("Q"));
             v.set(QStringLiteral("TIPO_PECA"), 2);
             // Weights are passed in thousandths of a kilogram and may be negative here: -1300 is
             // stored as -1.300 on the quarter. The tares set further down go to the box instead,
             // 600 as 0.600 and 800 as 0.800.
             v.pesoMilesimos(QStringLiteral("TARA"), -1300);
             v.set(QStringLiteral("TIPO_MOVIMENTO"), 5);
             v.set(QStringLiteral("ESPECIE_MOVIMENTO"), QStringLiteral("EPQ"));
             // Computed from the client's date but checked against the server's current_date + 30,
             // so both have to be on the same day.
             v.set(QStringLiteral("DATA_VALIDADE"), QDate::currentDate().addDays(30));
             v.set(QStringLiteral("QUANTIDADE"), 1);
             v.set(QStringLiteral("TIPO_EMBALAGEM"), 1);
             v.pesoMilesimos(QStringLiteral("TARA_TOTAL"), 600);
             v.pesoMilesimos(QStringLiteral("TARA_EMBALAGEM"), 600);
             v.pesoMilesimos(QStringLiteral("TARA_CAIXA"), 800);
             v.set(QStringLiteral("CODIGO_SIF"), QStringLiteral("1234"));
         },
         {{"SELECT id_lote_entrada || '|' || peso || '|' || tara || '|' || origem || '|' || forma_pesagem || "
           "'|' || "
           "automatico || '|' || id_endereco_almoxarifado || '|' || usuario_criacao || '|' || "
           "(id_registro_abate IS NULL) FROM korvo_pec.quarteio WHERE id_quarteio = 77",
           "1001|16.005|-1.300|D|Q|1|60|POSTGRES|true"},
          {"SELECT numero_caixa || '|' || peso || '|' || origem || '|' || quarteio || desossa || producao || "
           "'|' || "
           "id_quarteio || '|' || tara_total || '|' || tara_caixa || '|' || codigo_sif || '|' || "
           "(data_validade = current_date + 30) || '|' || (data_producao = current_date) || '|' || liberado "
           "|| '|' || "
           "cancelado FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 1001",
           "00000123007|16.005|QA|111|77|0.600|0.800|1234|true|true|0|1"},
          {"SELECT id_lote_entrada FROM korvo_pec.pesagem_desossa", "1001"},
          {"SELECT count(*) FROM korvo_pcp.lote_entrada WHERE cancelado = 1", "1"}}},
        {"composite product: its box leaves stock with a movement",
         [](ValoresPeca& v) {
             // Two boxes take part: 2 is the piece's own, 3 belongs to the component. Both end up
             // cancelled, but only box 3 gets a stock movement, with entrada_saida 'S'.
             v.set(QStringLiteral("ID_LOTE_ENTRADA"), 2);
             v.set(QStringLiteral("PRODUTO_COMPOSTO"), 1);
             v.set(QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO"), 3);
             v.set(QStringLiteral("ESPECIE_MOVIMENTO_COMPOSICAO"), QStringLiteral("SCP"));
             // The movement carries this weight, 20.000, and not the piece's 16.005. Its company 1
             // and product 100 are not set by this case; they come from the piece or from the
             // database.
             v.pesoMilesimos(QStringLiteral("PESO_COMPOSICAO"), 20000);
             v.set(QStringLiteral("TIPO_MOVIMENTO_COMPOSICAO"), 9);
             v.set(QStringLiteral("NUMERO_CAIXA_COMPOSICAO"), QStringLiteral("C3"));
             v.set(QStringLiteral("QUANTIDADE_COMPOSICAO"), 1);
             v.set(QStringLiteral("ID_LINHA_PRODUCAO_COMPOSICAO"), 7);
             v.set(QStringLiteral("CODIGO_ALMOXARIFADO_COMPOSICAO"), 50);
         },
         {{"SELECT string_agg(id_lote_entrada::text, ',' ORDER BY id_lote_entrada) FROM "
           "korvo_pcp.lote_entrada "
           "WHERE cancelado = 1",
           "2,3"},
          {"SELECT entrada_saida || '|' || id_lote_entrada || '|' || peso || '|' || numero_caixa || '|' || "
           "codigo_empresa || '|' || especie_movimento || '|' || tipo_movimento || '|' || sequencial_produto "
           "FROM korvo_ven.conta_corrente_produto",
           "S|3|20.000|C3|1|SCP|9|100"}}},
        {"tracked label: the box's total tare becomes the hook-rack tare",
         [](ValoresPeca& v) {
             v.set(QStringLiteral("ID_LOTE_ENTRADA"), 4);
             // With this flag the one TARA_GANCHEIRA value lands in two places: 1250 becomes 1.250
             // on the piece and also tara_total of box 4. The no-box case above shows the other
             // side, where no box has a tara_total.
             v.set(QStringLiteral("ATUALIZA_TARA_GANCHEIRA"), 1);
             v.pesoMilesimos(QStringLiteral("TARA_GANCHEIRA"), 1250);
         },
         {{"SELECT tara_total || '|' || cancelado FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 4", "1.250|1"},
          {"SELECT tara_gancheira FROM korvo_pec.pesagem_desossa", "1.250"},
          {"SELECT count(*) FROM korvo_ven.conta_corrente_produto", "0"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Brings the database back to the fixture's state between cases. Boxes above 5 were
        // created by a case and are deleted; boxes 1 to 5 are kept and only lose their consumption
        // marks. Without this, the counts of cancelled boxes would include those of earlier cases.
        sql(QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa; DELETE FROM korvo_pec.quarteio;"
                           "DELETE FROM korvo_ven.conta_corrente_produto;"
                           "DELETE FROM korvo_pcp.lote_entrada WHERE id_lote_entrada > 5;"
                           "UPDATE korvo_pcp.lote_entrada SET cancelado = 0, tara_total = NULL,"
                           " data_cancelamento = NULL, usuario_cancelamento = NULL;"
                           // the quarter's keys, as drawn by the station
                           "SELECT setval('korvo_pcp.sq_quarteio', 77), setval('korvo_pcp.sq_lote_entrada', 1001)"));
        // Piece 1 of 16.005 kg without a box. The case fills in its own values afterwards, so they
        // replace whatever peca had set under the same name.
        ValoresPeca v = peca(1, 16005);
        c.preencher(v);
        // A refusal stops the whole test here, since the row checks below would only fail as a
        // consequence of it.
        ASSERT_EQ(falha(v), QString());
        for (const auto& [consulta, valor] : c.esperado)
            EXPECT_EQ(texto(QString::fromUtf8(consulta)), QString::fromUtf8(valor)) << consulta;
        // Guards against a call that writes the piece twice, which the queries without a filter
        // would not report clearly.
        EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), QStringLiteral("1"));
    }
}

// A weight typed or captured to the gram is recorded to the gram, on the piece, the quarter and
// its box.
TEST_F(GravacaoTest, WeightsAreExactToTheGram)
{
    // Values chosen for exactness: 16.005 has no exact binary fraction, 0.300 must keep its
    // trailing zeros, 0.001 is the smallest weight accepted, and 99.999 uses all five digits.
    // Passing through a double or rounding to fewer decimals would show up here.
    for (const qint64 milesimos : {16005LL, 300LL, 1LL, 99999LL}) {
        ValoresPeca v = peca(1, milesimos);
        gravar(v);
    }
    // Ordering by id gives the weights back in the order they were recorded, since all four pieces
    // carry the number 1.
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(peso::text, ',' ORDER BY id_pesagem_desossa) "
                                   "FROM korvo_pec.pesagem_desossa")),
              QStringLiteral("16.005,0.300,0.001,99.999"));
    // The lower limit: one gram was accepted above, zero is refused.
    EXPECT_EQ(falha(peca(1, 0)), QStringLiteral("Peso Inválido!"));
}

// The consumption runs inside the replication bracket, which is closed again afterwards.
TEST_F(GravacaoTest, ConsumptionRunsInsideTheReplicationBracket)
{
    // A trigger on the consumption itself notes both settings at the moment cancelado is updated,
    // which a query before or after the call could not see. It runs with the rights of the role
    // doing the update, hence the INSERT grant. The second argument of current_setting turns an
    // unknown setting into NULL instead of an error. Box 5 makes the update fail on purpose.
    sql(QStringLiteral(R"(
CREATE TABLE public.visto (modo text, variavel text);
GRANT INSERT ON public.visto TO korvo_desossa_dono;
CREATE FUNCTION public.ver_bracket() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO public.visto VALUES (current_setting('korvo_pkg_rpl.replication_mode', true),
                                     current_setting('korvo_pcp_pkg_lote_entrada.v_setando_expedido_cancelado', true));
    IF NEW.id_lote_entrada = 5 THEN
        RAISE EXCEPTION 'falha simulada';
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER ver_bracket BEFORE UPDATE OF cancelado ON korvo_pcp.lote_entrada
    FOR EACH ROW EXECUTE FUNCTION public.ver_bracket();
)"));
    gravar(peca(1, 1000, 1));
    // Both settings read 1 during the update. A second update of cancelado would add a row to
    // visto, one for each box touched.
    EXPECT_EQ(texto(QStringLiteral("SELECT modo || variavel FROM public.visto")), QStringLiteral("11"));
    // Here current_setting has no second argument, so a setting that was never assigned raises an
    // error instead of passing unnoticed. The query object is opened again after the failure below
    // to read the values afresh.
    db::Query settings(QStringLiteral("SELECT current_setting('korvo_pkg_rpl.replication_mode') || "
                                      "current_setting('korvo_pcp_pkg_lote_entrada.v_setando_expedido_cancelado')"));
    settings.open();
    EXPECT_EQ(settings.field(0).asString(), QStringLiteral("00"));

    // A failure inside the bracket closes it, and the error reaches the caller.
    db::Connection& conn = *db::registry::get();
    // The transaction is held by the test so that the exception of executar can be seen directly
    // and the rollback happens at a known point.
    conn.startTransaction();
    EXPECT_THROW(gravacao::executar(peca(2, 1000, 5)), db::DbError);
    // Must come before the settings are read: PostgreSQL refuses further statements in a failed
    // transaction until it is rolled back.
    conn.rollback();
    settings.open();
    EXPECT_EQ(settings.field(0).asString(), QStringLiteral("00"));
    // Only the first piece remains; the one that failed on box 5 left no row.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 1);
}

// A box that another station consumed, shipped or removed meanwhile: a clear refusal and
// nothing of the piece is written (not even the composite product's movement).
TEST_F(GravacaoTest, ALostRaceForTheBoxIsRefusedAndWritesNothing)
{
    // Puts three boxes into the states another station could have left them in: box 1 consumed,
    // box 2 shipped, box 3 gone.
    sql(QStringLiteral("UPDATE korvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 1;"
                       "UPDATE korvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 2;"
                       "DELETE FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 3"));
    const struct {
        int lote;
        // When true, lote is the component's box and the piece itself uses box 4, which is still
        // free. This checks that a lost component box also undoes the part of the call that would
        // have succeeded.
        bool composto;
        // The text names the label where the box row still exists (C1, C2). For the deleted box 3
        // there is no label left to read, so it names the lot number.
        const char* mensagem;
    } casos[] = {
        {1, false, "Operação não permitida! A etiqueta C1 já foi utilizada em outra pesagem! Leia outra etiqueta!"},
        {2, false, "Operação não permitida! A etiqueta C2 já foi expedida! Leia outra etiqueta!"},
        {3, false, "Operação não permitida! A etiqueta lida (lote 3) não está mais no estoque! Leia outra etiqueta!"},
        {1, true, "Operação não permitida! A etiqueta C1 já foi utilizada em outra pesagem! Leia outra etiqueta!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lote);
        ValoresPeca v = peca(1, 5000, c.composto ? db::Value(4) : db::Value(c.lote));
        if (c.composto) {
            v.set(QStringLiteral("PRODUTO_COMPOSTO"), 1);
            v.set(QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO"), c.lote);
        }
        EXPECT_EQ(falha(v), QString::fromUtf8(c.mensagem));
    }
    // Read once after all four attempts, so any row left behind by any of them is found here.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 0);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM korvo_ven.conta_corrente_produto")), 0);
    // Box 1 was cancelled by the setup. Box 4 missing from the list proves that the refused
    // composite piece did not keep its own box consumed.
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(id_lote_entrada::text, ',' ORDER BY 1) "
                                   "FROM korvo_pcp.lote_entrada WHERE cancelado = 1")),
              QStringLiteral("1"));
}

// The pieces of one box in one confirmation all consume that box; a piece rolled back to its
// savepoint forgets the box again, and a later transaction meets it as consumed.
TEST_F(GravacaoTest, PiecesOfOneBoxInOneTransactionAreNotARace)
{
    db::Connection& conn = *db::registry::get();
    // One transaction around several calls, as when a confirmation records more than one piece.
    conn.startTransaction();
    EXPECT_NO_THROW(gravacao::executar(peca(1, 3333, 1)));
    // Box 1 is already cancelled by the previous call, yet this is accepted because the same
    // transaction consumed it. A check that looked only at cancelado would refuse it.
    EXPECT_NO_THROW(gravacao::executar(peca(2, 3333, 1)));
    conn.execute(QStringLiteral("SAVEPOINT p"));
    // Consumes box 2, and the rollback to the savepoint then undoes both the piece and the
    // consumption, leaving pieces 1 and 2.
    EXPECT_NO_THROW(gravacao::executar(peca(3, 3334, 2)));
    conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT p"));
    conn.commit();
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(numero || ':' || peso || ':' || id_lote_entrada, ',' "
                                   "ORDER BY numero) FROM korvo_pec.pesagem_desossa")),
              QStringLiteral("1:3.333:1,2:3.333:1"));

    conn.startTransaction();
    // Box 2 is free again. If the note of who consumed it had outlived the savepoint, or the
    // cancellation had stayed, this part would behave differently.
    EXPECT_NO_THROW(gravacao::executar(peca(3, 3334, 2)));
    // Box 1 was consumed by a transaction that has since been committed, so it now counts as used
    // by someone else.
    EXPECT_THROW(gravacao::executar(peca(4, 1000, 1)), db::DbError);
    conn.rollback();
    // The rollback also removed piece 3, which had been accepted, so the two committed pieces are
    // all that is left.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 2);
}

// Where the company requires the piece count, the remaining pieces of the item are counted again
// under a lock, as the station's totals count them (LIMITE_PECAS: the pieces this confirmation
// still records); a caller that leaves LIMITE_PECAS out is held to its own piece.
TEST_F(GravacaoTest, PieceCountLimitIsCheckedAgainWhereRequired)
{
    // Turns the requirement on; without this row's flag the recording does not apply the limit, as
    // shown further down.
    sql(QStringLiteral("INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, exige_produto_materia_prima_op)"
                       " VALUES (1, 1, 1)"));
    // limite counts the current piece too: a confirmation of three pieces passes 3, then 2, then
    // 1.
    auto comLimite = [](int numero, int limite) {
        ValoresPeca v = peca(numero, 2000);
        v.set(QStringLiteral("LIMITE_PECAS"), limite);
        v.set(QStringLiteral("ORIGEM"), QStringLiteral("N"));
        v.set(QStringLiteral("DATA_PRODUCAO"), QDate::currentDate());
        return v;
    };
    const QString esgotada = QStringLiteral("Operação não Permitida! Quantidade de peças esgotada! ");
    // Asks for four where three remain, so the first piece is already refused instead of the
    // fourth.
    EXPECT_EQ(falha(comLimite(1, 4)), esgotada); // 3 remain
    // Exactly fits: 3 wanted with 3 remaining, then 2 with 2, then 1 with 1. Each recorded piece
    // lowers both sides by one.
    EXPECT_EQ(falha(comLimite(1, 3)), QString());
    EXPECT_EQ(falha(comLimite(2, 2)), QString());
    EXPECT_EQ(falha(comLimite(3, 1)), QString());
    EXPECT_EQ(falha(comLimite(4, 1)), esgotada);
    EXPECT_EQ(falha(peca(4, 2000)), esgotada); // left out: still this piece
    // Zero does not switch the check off; it is refused like one piece when nothing remains.
    EXPECT_EQ(falha(comLimite(4, 0)), esgotada);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 3);
    // Without the requirement the count is the station's business.
    sql(QStringLiteral("UPDATE korvo_pcp.parametros SET exige_produto_materia_prima_op = 0"));
    // A fourth piece on an item of three is accepted once the flag is 0. The flag is set back to 1
    // for the part that follows.
    EXPECT_EQ(falha(peca(4, 2000)), QString());
    sql(QStringLiteral("UPDATE korvo_pcp.parametros SET exige_produto_materia_prima_op = 1"));

    // ORIGEM "I": refused once no weight remains (the item asks for 3 kg).
    sql(QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa; UPDATE korvo_pcp.tabela_pcp SET origem = 'I'"));
    // Each piece weighs 2 kg against the 3 kg asked for. The first sees 3 kg remaining and the
    // second 1 kg, so both pass although the second goes over; the third sees -1 kg and is
    // refused. The limit looks at what remained before the piece, not after it.
    auto industrial = [&](int numero) {
        ValoresPeca v = comLimite(numero, 1);
        v.set(QStringLiteral("ORIGEM"), QStringLiteral("I"));
        return v;
    };
    EXPECT_EQ(falha(industrial(1)), QString());
    EXPECT_EQ(falha(industrial(2)), QString());
    EXPECT_EQ(falha(industrial(3)), esgotada);
}

// The recording is one round trip, whatever the piece carries.
TEST_F(GravacaoTest, OnePieceIsOneRoundTrip)
{
    // Given a box and a limit so that the count check and the consumption both take part in the
    // measured call.
    ValoresPeca v = peca(1, 12345, 1);
    v.set(QStringLiteral("LIMITE_PECAS"), 1);
    v.set(QStringLiteral("ORIGEM"), QStringLiteral("N"));
    v.set(QStringLiteral("DATA_PRODUCAO"), QDate::currentDate());
    db::Connection& conn = *db::registry::get();
    // Start and commit stay outside the measured lambda, so their own trips to the server are not
    // counted.
    conn.startTransaction();
    EXPECT_EQ(testsupport::idasEVoltas(conn, [&] { gravacao::executar(v); }), 1);
    conn.commit();
    // A misspelt value name is reported as std::invalid_argument and not as DbError, so it is
    // distinguishable from a refusal by the database.
    EXPECT_THROW(
        {
            ValoresPeca errado;
            errado.set(QStringLiteral("PESSO"), 1);
            gravacao::executar(errado);
        },
        std::invalid_argument);
}

// The plant login records only through the function: it cannot write these tables nor call the
// routines the function uses.
TEST_F(GravacaoTest, PlantLoginRecordsOnlyThroughTheFunction)
{
    // The calls have to match the real signatures, argument count and types included. A mismatch
    // would fail with an undefined-function error before any privilege is examined, and the test
    // would no longer show a missing right.
    const char* const recusados[] = {
        "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso) VALUES (1, "
        "1001, 1)",
        "UPDATE korvo_pcp.lote_entrada SET cancelado = 1",
        "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (99, 'X')",
        "INSERT INTO korvo_pec.quarteio (id_quarteio) VALUES (1)",
        "INSERT INTO korvo_ven.conta_corrente_produto (id_conta_corrente_produto, data_movimento, "
        "entrada_saida) "
        "VALUES (1, localtimestamp, 'S')",
        "SELECT korvo_desossa.reservar_lote_entrada(1)",
        "SELECT korvo_pec_pkg_pesagem_desossa.inserir_registro_capote(1)",
        "SELECT korvo_pcp_pkg_quarteio.gerar_quarteio_automatico(1, 1, 1, 1)",
        "SELECT korvo_pcp_pkg_lote_entrada.incluir_conta_corrente(localtimestamp::timestamp, 'X', 1, 1, 1, "
        "1, 'C1',"
        " 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 'S', NULL)",
        "SELECT setval('korvo_pcp.sq_quarteio', 1)",
    };
    for (const char* comando : recusados) {
        try {
            db::Query(hostConn, QString::fromUtf8(comando)).exec();
            // Reached only when the statement raised nothing, that is, when the login was allowed
            // to run it.
            ADD_FAILURE() << "accepted: " << comando;
        } catch (const db::DbError& e) {
            // 42501 is the SQLSTATE for insufficient privilege. Accepting just any error would let
            // a constraint or syntax failure pass as a refusal.
            EXPECT_EQ(e.sqlState(), QStringLiteral("42501")) << comando;
        }
    }
    // What the station still needs directly: drawing keys, and two functions that only compute.
    // The login may advance sq_quarteio with nextval but not move it with setval, which is in the
    // refused list.
    const char* const permitidos[] = {
        "SELECT nextval('korvo_pcp.sq_quarteio'), nextval('korvo_pcp.sq_lote_entrada'),"
        " nextval('korvo_pcp.sq_numero_caixa'), nextval('korvo_pec.sq_pesagem_desossa')",
        "SELECT korvo_ven.peso_bruto_produto(100, 0, 1, 1)",
        "SELECT * FROM korvo_desossa.total_ordem_producao(500, '100', '100', 'N', current_date, 10)",
    };
    for (const char* comando : permitidos)
        EXPECT_NO_THROW(db::Query(hostConn, QString::fromUtf8(comando)).open()) << comando;
}

// The box-number table.
TEST(NumeroCaixa, FromSequenceValueFormatAndLine)
{
    // An empty format pads to eight digits and "000000" to six. Only imprimeEmpresa 1 appends the
    // last argument, 7, as three digits; 2 behaves like 0. Padding never shortens: 123456789 keeps
    // its nine digits and becomes 123456789007.
    const struct {
        const char* formato;
        int imprimeEmpresa;
        qint64 sequencial;
        const char* numero;
    } casos[] = {
        {"", 0, 123, "00000123"},        {"", 1, 123, "00000123007"}, {"000000", 0, 123, "000123"},
        {"000000", 1, 123, "000123007"}, {"", 2, 123, "00000123"},    {"", 1, 123456789, "123456789007"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(caixa::numeroCaixa(c.sequencial, numeracao(QString::fromUtf8(c.formato), c.imprimeEmpresa), 7),
                  QString::fromUtf8(c.numero))
            << c.formato << " " << c.imprimeEmpresa;
    // A company without a label-number row numbers like the empty format.
    EXPECT_EQ(caixa::numeroCaixa(42, Registro(), 7), QStringLiteral("00000042"));
}

// Each call draws a fresh sequence value and formats it, so two calls with the same arguments give
// consecutive numbers.
TEST_F(GravacaoTest, BoxNumbersComeFromTheSequence)
{
    // Marks 122 as already used, which makes 123 the next value drawn.
    sql(QStringLiteral("SELECT setval('korvo_pcp.sq_numero_caixa', 122)"));
    EXPECT_EQ(caixa::gerarNumeroCaixa(numeracao(QString(), 1), 7), QStringLiteral("00000123007"));
    EXPECT_EQ(caixa::gerarNumeroCaixa(numeracao(QString(), 1), 7), QStringLiteral("00000124007"));
}
