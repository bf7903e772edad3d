/*
 * Checks which statements the database refuses to the plant login and which it must still accept.
 * Rows are seeded through sql(), then two lists of statements run one by one on hostConn through
 * run(), which turns each outcome into an SQLSTATE to compare. The order matters: the accepted
 * writes need the seeded rows, and the closing counts are read through adminValue() after both
 * lists have run.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/support/DbFixture.h"

namespace {

class RightsTest : public testsupport::DbTest {};

// Runs one statement as the plant login; returns the SQLSTATE of its error, empty when it ran.
std::string run(const std::shared_ptr<db::Connection>& conn, const char* statement)
{
    try {
        // An empty result stands for success, so a caller compares with "" for a statement that
        // must run and with a code for one that must fail.
        db::Query(conn, QString::fromUtf8(statement)).exec();
        return std::string();
    } catch (const db::DbError& e) {
        return e.sqlState().toStdString();
    }
}

} // namespace

// What an operator could do with any SQL client and the plant's login: nothing beyond the
// module's own statements.
TEST_F(RightsTest, PlantLoginCannotChangeWhatTheModuleOnlyReads)
{
    // The accepted statements rely on these rows: layout 1 is the argument of
    // setar_data_utilizacao, and box C1 is the one whose segunda_via is set.
    sql(QStringLiteral("INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, sql) VALUES (1, 'caixa', 'select 1');"
                       "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso) VALUES (1, 'C1', 10);"
                       "INSERT INTO korvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao,"
                       " porta_impressora_1) VALUES (1, 1, 'OUTRA', 'LPT1');"
                       "INSERT INTO korvo_pec.pesagem_desossa_log VALUES (1000, 0, localtimestamp(0), 'X', 'log', 1, 1)"));
    // PostgreSQL checks rights whether or not a row matches, so tables without seeded rows belong
    // here too.
    const char* const refused[] = {
        "UPDATE korvo_ven.layout_exp SET sql = 'select senha from usuarios'",
        "DELETE FROM korvo_ven.layout_exp",
        "DELETE FROM korvo_pec.pesagem_desossa_log",
        "UPDATE korvo_pec.pesagem_desossa_log SET descricao = 'nada'",
        "TRUNCATE korvo_pec.pesagem_desossa_log",
        "SELECT descricao FROM korvo_pec.pesagem_desossa_log",
        "DELETE FROM korvo_pcp.arquivos_grf_impressao",
        "SELECT setval('korvo_pcp.sq_numero_caixa', 1)",
        "SELECT setval('korvo_pec.sq_pesagem_desossa_log', 1)",
        "INSERT INTO korvo.usuario_empresa VALUES ('POSTGRES', 9)",
        "INSERT INTO korvo_pcp.usuario_linha_producao VALUES ('POSTGRES', 99)",
        "UPDATE korvo_pcp.parametro_balanca SET porta_impressora_1 = 'tcp://impostor:9100'",
        "UPDATE korvo_pcp.lote_entrada SET peso = 0",
        "UPDATE korvo_pcp.ordem_producao SET quantidade = 0",
        "UPDATE korvo.config_korvo SET utiliza_rendimento = 1",
        "SELECT * FROM korvo.clausula_in_data",
        "SELECT * FROM korvo.korvo_session_data",
        "SELECT * FROM korvo_fis.inconsistencia_contabilizacao_data",
        "DELETE FROM korvo_fis.inconsistencia_pendente_data",
        "CREATE TABLE korvo.minha (id integer)",
    };
    // 42501 is insufficient_privilege. Another failure, such as a syntax error (42601), does not
    // pass as a refusal. No transaction is opened around the loop, since after one error inside it
    // the next statements would give 25P02.
    for (const char* statement : refused)
        EXPECT_EQ(run(hostConn, statement), "42501") << statement;

    // The module's own writes still run.
    const char* const allowed[] = {
        "SELECT korvo_ven_pkg_layout_exp.setar_data_utilizacao(1)",
        "UPDATE korvo_pcp.lote_entrada SET segunda_via = 1 WHERE numero_caixa = 'C1'",
        "SELECT nextval('korvo_pcp.sq_numero_caixa')",
        "INSERT INTO korvo_pec.pesagem_desossa_log VALUES (nextval('korvo_pec.sq_pesagem_desossa_log'), 0,"
        " localtimestamp(0), 'POSTGRES', 'liberado', 0, 1)",
    };
    // These pair with refusals above: lote_entrada takes segunda_via but not peso, the sequence
    // gives nextval but not setval, and the log takes an insert but no read, update or delete.
    for (const char* statement : allowed)
        EXPECT_EQ(run(hostConn, statement), "") << statement;
    EXPECT_EQ(adminValue(QStringLiteral("SELECT sql FROM korvo_ven.layout_exp")).asString(), QStringLiteral("select 1"));
    // The seeded row 1000 plus the one insert accepted above make 2.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa_log")).asInteger(), 2);
}
