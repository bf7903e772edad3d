// A plant login with any SQL client, calling the server functions with values the station never
// sends: every attempt is refused with a clear error, writes nothing and runs no code as another
// role.
#include "tests/station/GravacaoFixture.h"

#include <QStringList>

#include <chrono>

namespace {

using gravacaotest::GravacaoTest;
using gravacaotest::ValoresPeca;

class AbusoTest : public GravacaoTest {
  protected:
    // Runs one statement on the plant login's session; returns the first line of the server's
    // message, empty when it ran.
    QString comoPlanta(const QString& statement)
    {
        try {
            hostConn->execute(statement);
            return QString();
        } catch (const db::DbError& e) {
            if (hostConn->inTransaction())
                hostConn->rollback();
            return primeiraLinha(e.message());
        }
    }
    qint64 contar(const QString& consulta) const { return inteiro(consulta); }
    // A quarter weighing of item 1001 on box `idLote` with the keys drawn as the station does.
    ValoresPeca quarteio(const db::Value& idLote, qint64 milesimos = 5000)
    {
        ValoresPeca v = peca(0, milesimos, idLote);
        v.set(QStringLiteral("INSERE_QUARTEIO"), 1);
        v.set(QStringLiteral("ID_QUARTEIO"), db::selectValue(QStringLiteral("SELECT nextval('korvo_pcp.sq_quarteio')")));
        v.set(QStringLiteral("ID_LOTE_ENTRADA_QUARTEIO"),
              db::selectValue(QStringLiteral("SELECT nextval('korvo_pcp.sq_lote_entrada')")));
        v.set(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("Q%1").arg(v.get(QStringLiteral("ID_QUARTEIO")).asInteger()));
        v.set(QStringLiteral("SEQUENCIAL_PRODUTO"), 100);
        return v;
    }
};

// Definer functions: a role that cannot log in and is no superuser owns them, their search path
// puts the caller's temporary schema last, and none falls for a table the caller created first.
TEST_F(AbusoTest, DefinerFunctionsRunAsAPlainRoleAndIgnoreTheCallersTemporaryObjects)
{
    EXPECT_EQ(contar(QStringLiteral(
                  "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
                  " JOIN pg_roles r ON r.oid = p.proowner"
                  " WHERE p.prosecdef AND n.nspname LIKE 'korvo%'"
                  "   AND (r.rolsuper OR r.rolcanlogin OR r.rolcreaterole"
                  "        OR NOT 'search_path=pg_catalog, pg_temp' = ANY (p.proconfig))")),
              0);
    EXPECT_GE(contar(QStringLiteral("SELECT count(*) FROM pg_proc WHERE prosecdef AND proowner = "
                                    "(SELECT oid FROM pg_roles WHERE rolname = 'korvo_desossa_dono')")),
              14);

    // The table an earlier pallet function created as temporary, planted with a trigger that would
    // run as the function's owner.
    sql(QStringLiteral("INSERT INTO korvo_pcp.pallet (id_pallet) VALUES (9);"
                       "UPDATE korvo_pcp.lote_entrada SET id_pallet = 9 WHERE id_lote_entrada IN (1, 2)"));
    ASSERT_EQ(comoPlanta(QStringLiteral(
                  "CREATE TEMP TABLE marca (quem text);"
                  "CREATE TEMP TABLE pallet_registro (id_lote_entrada integer, numero_caixa varchar(30),"
                  "  sequencial_produto integer, peso numeric, id_ordem_producao integer);"
                  "CREATE FUNCTION pg_temp.tomar() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                  "  INSERT INTO pg_temp.marca VALUES (current_user); RETURN NEW; END $$;"
                  "CREATE TRIGGER tomar BEFORE INSERT OR DELETE ON pg_temp.pallet_registro"
                  "  FOR EACH STATEMENT EXECUTE FUNCTION pg_temp.tomar();"
                  "CREATE TEMP VIEW pg_stat_activity AS SELECT 1 pid, now() backend_start")),
              QString());
    EXPECT_EQ(comoPlanta(QStringLiteral("SELECT korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet("
                                        "9, 500, NULL, NULL, NULL, NULL, 'X', 0, '{1,2}')")),
              QString());
    EXPECT_EQ(db::selectValue(QStringLiteral("SELECT count(*) FROM pg_temp.marca")).asInteger(), 0);
    EXPECT_TRUE(db::selectValue(QStringLiteral("SELECT korvo.session_key() LIKE pg_backend_pid() || '@%'")).asBoolean());
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa WHERE forma_entrada = 'L'")), 2);
    EXPECT_FALSE(adminValue(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = 'postgres'")).asBoolean());
}

// The recording takes the user and the time from the server and draws the piece number itself;
// weights, keys, order items, products and limits that the station never sends are refused.
TEST_F(AbusoTest, RecordingKeepsToWhatTheStationDoes)
{
    ValoresPeca v = peca(77, 5000, 1);
    v.set(QStringLiteral("USUARIO"), QStringLiteral("CHEFE"));
    v.set(QStringLiteral("DATA_MOVIMENTO"), QDateTime(QDate(2001, 1, 1), QTime(3, 0)));
    ASSERT_EQ(falha(v), QString());
    EXPECT_EQ(texto(QStringLiteral("SELECT usuario || ' ' || numero || ' ' || (data_movimento::date = current_date)"
                                   " FROM korvo_pec.pesagem_desossa")),
              QStringLiteral("POSTGRES 1 true"));

    struct Caso {
        const char* nome;
        std::function<void(ValoresPeca&)> mudar;
        const char* erro;
    };
    const Caso casos[] = {
        {"fraction of a gram", [](ValoresPeca& p) { p.set(QStringLiteral("PESO"), db::Value::numeric(QStringLiteral("1.0005"))); },
         "Peso Inválido!"},
        {"weighing id never drawn", [](ValoresPeca& p) { p.set(QStringLiteral("ID_PESAGEM_DESOSSA"), 9999999); },
         "não foi gerada pela sequência"},
        {"closed order item", [this](ValoresPeca&) { sql(QStringLiteral("UPDATE korvo_pcp.ordem_producao SET situacao = 'A'")); },
         "Ordem de Produção já conclúida"},
        {"concluded production order", [this](ValoresPeca&) { sql(QStringLiteral("UPDATE korvo_pcp.tabela_pcp SET situacao = 'C'")); },
         "Ordem de Produção já conclúida"},
        {"box of another product", [this](ValoresPeca&) {
             sql(QStringLiteral("INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (200, '200', 'OSSO');"
                                "UPDATE korvo_pcp.lote_entrada SET sequencial_produto = 200 WHERE id_lote_entrada = 2"));
         }, "não é matéria-prima da O.P."},
        {"above the configured maximum", [this](ValoresPeca& p) {
             sql(QStringLiteral("UPDATE korvo.config_korvo SET peso_maximo_pesagem = 100;"
                                "INSERT INTO korvo.config_korvo (peso_maximo_pesagem) SELECT 100"
                                " WHERE NOT EXISTS (SELECT 1 FROM korvo.config_korvo)"));
             p.pesoMilesimos(QStringLiteral("PESO"), 100001);
         }, "acima da capacidade"},
        {"piece limit left out", [this](ValoresPeca&) {
             sql(QStringLiteral("INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, exige_produto_materia_prima_op)"
                                " VALUES (1, 1, 1);"
                                "UPDATE korvo_pcp.ordem_producao SET quantidade = 1"));
         }, "Quantidade de peças esgotada"},
    };
    for (const Caso& c : casos) {
        ValoresPeca p = peca(0, 5000, 2);
        c.mudar(p);
        EXPECT_TRUE(falha(p).contains(QString::fromUtf8(c.erro))) << c.nome << ": " << falha(p).toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 1) << c.nome;
        EXPECT_EQ(contar(QStringLiteral("SELECT coalesce(cancelado, 0) FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 2")), 0)
            << c.nome;
        sql(QStringLiteral("UPDATE korvo_pcp.ordem_producao SET situacao = 'P', quantidade = 3;"
                           "UPDATE korvo_pcp.tabela_pcp SET situacao = 'I';"
                           "UPDATE korvo_pcp.lote_entrada SET sequencial_produto = 100;"
                           "UPDATE korvo.config_korvo SET peso_maximo_pesagem = NULL;"
                           "DELETE FROM korvo_pcp.parametros"));
    }
}

// A box comes into stock only where a weighing consumes it, and a consumed box cannot be consumed
// again through any setting of the caller's session.
TEST_F(AbusoTest, NoStockFromNothingAndNoBoxConsumedTwice)
{
    ValoresPeca q = quarteio(1);
    const qint64 novo = q.get(QStringLiteral("ID_LOTE_ENTRADA_QUARTEIO")).asInteger();
    ASSERT_EQ(falha(q), QString());
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE coalesce(cancelado, 0) = 0")), 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT cancelado FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = %1").arg(novo)), 1);

    // Keys of a box the caller did not draw.
    ValoresPeca futuro = quarteio(2);
    futuro.set(QStringLiteral("ID_LOTE_ENTRADA_QUARTEIO"), 999999);
    EXPECT_TRUE(falha(futuro).contains(QStringLiteral("não foi gerada pela sequência")));

    // The setting that once marked boxes "used in this transaction".
    sessionSql(QStringLiteral("SELECT set_config('korvo_desossa.lotes_consumidos', ',1', false)"));
    EXPECT_TRUE(falha(peca(0, 5000, 1)).contains(QStringLiteral("já foi utilizada em outra pesagem")));
    EXPECT_EQ(comoPlanta(QStringLiteral("INSERT INTO korvo_desossa.lote_consumido_transacao (id_lote_entrada) VALUES (1)"))
                  .isEmpty(),
              false);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 1);
    // Two pieces of one box in one transaction are one consumption; nothing of it outlives the commit.
    {
        db::Transaction t(*db::registry::get());
        desossa::station::gravacao::executar(peca(0, 5000, 3));
        desossa::station::gravacao::executar(peca(0, 4000, 3));
        t.commit();
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_desossa.lote_consumido_transacao")), 0);
    EXPECT_TRUE(falha(peca(0, 5000, 3)).contains(QStringLiteral("já foi utilizada em outra pesagem")));
}

// A pallet registered while another station's piece on the same order item is still open waits
// for it and numbers after it: no two weighings of an item share a number.
TEST_F(AbusoTest, PalletAndPieceOnOneOrderItemNeverShareANumber)
{
    sql(QStringLiteral("INSERT INTO korvo_pcp.pallet (id_pallet) VALUES (9);"
                       "UPDATE korvo_pcp.lote_entrada SET id_pallet = 9 WHERE id_lote_entrada IN (2, 3)"));
    auto estacao = testsupport::PgCluster::instance().connectPlant(dbName);
    db::registry::set(QStringLiteral("Estacao0"), estacao);
    db::Transaction peca1(*estacao);
    desossa::station::gravacao::executar(peca(0, 5000, 1, QStringLiteral("Estacao0")), QStringLiteral("Estacao0"));
    std::thread pallet([this] {
        hostConn->execute(QStringLiteral("SELECT korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet("
                                         "9, 500, NULL, NULL, NULL, NULL, 'X', 0, '{2,3}')"));
    });
    // The pallet is waiting for the piece's lock on the order item.
    for (int i = 0; i < 200 && contar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                      "'Lock' AND datname = current_database()")) == 0;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    peca1.commit();
    pallet.join();
    db::registry::remove(QStringLiteral("Estacao0"));
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM korvo_pec.pesagem_desossa")),
              QStringLiteral("1,2,3"));
}

// Closing an order item and second copies need the approver's own rights; log rows take their
// user, time and kind from the server.
TEST_F(AbusoTest, ApprovalsNeedTheApproversRights)
{
    sql(QStringLiteral("INSERT INTO korvo_pcp.motivo_segunda_via VALUES (1, 'RASGADA')"));
    const QStringList recusadas = {
        QStringLiteral("UPDATE korvo_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = 1001"),
        QStringLiteral("SELECT korvo_desossa.encerrar_ordem_producao(1001, 'ENCERRAMENTO')"),
        QStringLiteral("INSERT INTO korvo_pcp.segunda_via (id_lote_entrada, id_motivo_segunda_via) VALUES (1, 1)"),
        QStringLiteral("SELECT korvo_desossa.registrar_segunda_via(1, 1, 'X')"),
        QStringLiteral("SELECT korvo_desossa.estornar_pesagem_desossa_empresa(1, 1, 1)"),
    };
    for (const QString& s : recusadas)
        EXPECT_FALSE(comoPlanta(s).isEmpty()) << s.toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT situacao FROM korvo_pcp.ordem_producao")), QStringLiteral("P"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.segunda_via")), 0);

    ASSERT_EQ(comoPlanta(QStringLiteral(
                  "INSERT INTO korvo_pec.pesagem_desossa_log (id_pesagem_desossa_log, id_pesagem_desossa, data,"
                  " username, descricao, liberacao, id_ordem_producao)"
                  " VALUES (1, 0, '2001-01-01 10:00', 'CHEFE', 'ENCERRAMENTO MANUAL', 0, 1001)")),
              QString());
    EXPECT_EQ(texto(QStringLiteral("SELECT username || ' ' || liberacao || ' ' || (data = current_date)"
                                   " FROM korvo_pec.pesagem_desossa_log")),
              QStringLiteral("POSTGRES 1 true"));

    // A supervisor on a connection of their own.
    sql(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'supervisor') THEN"
                       " CREATE ROLE supervisor LOGIN PASSWORD 'supervisor' IN ROLE korvo_user, korvo_liberacao;"
                       " END IF; END $$;"
                       "INSERT INTO korvo_rh.funcionario (username, permite_impressao_2_via) VALUES ('SUPERVISOR', 1)"));
    auto supervisor = db::Connection::open(params(QStringLiteral("supervisor"), QStringLiteral("supervisor")));
    supervisor->execute(QStringLiteral("SELECT korvo_desossa.encerrar_ordem_producao(1001, 'ENCERRAMENTO MANUAL');"
                                       "SELECT korvo_desossa.registrar_segunda_via(1, 1, 'ESTACAO01')"));
    EXPECT_EQ(texto(QStringLiteral("SELECT situacao FROM korvo_pcp.ordem_producao")), QStringLiteral("A"));
    EXPECT_EQ(texto(QStringLiteral("SELECT username || ' ' || liberacao FROM korvo_pec.pesagem_desossa_log"
                                   " WHERE liberacao = 0")),
              QStringLiteral("SUPERVISOR 0"));
    EXPECT_EQ(texto(QStringLiteral("SELECT usuario || ' ' || segunda_via FROM korvo_pcp.segunda_via"
                                   " JOIN korvo_pcp.lote_entrada USING (id_lote_entrada)")),
              QStringLiteral("SUPERVISOR 1"));
}

// Returns, merges and reversals check on the server what the windows check before them.
TEST_F(AbusoTest, ReturnsMergesAndReversalsTrustNoArgument)
{
    ASSERT_EQ(falha(peca(0, 8000, 1)), QString());
    sql(QStringLiteral("UPDATE korvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 5"));
    const QString retorno = QStringLiteral(
        "SELECT korvo_desossa.gravar_retorno_materia_prima(nextval('korvo_pcp.sq_lote_entrada'), 'R' || "
        "nextval('korvo_pcp.sq_numero_caixa'), %1, 1001, %2, 1, 0, NULL, NULL, NULL, NULL, 'X', 500, NULL)");
    struct Caso {
        int lido;
        const char* peso;
        const char* erro;
    };
    const Caso casos[] = {
        {1, "8.001", "é Menor que o Peso de Retorno"},     // more than the weighing consumed
        {2, "1", "não Efetuada a Entrada na Desossa"},     // a box no weighing of the item consumed
        {5, "1", "não Efetuada a Entrada na Desossa"},     // a shipped box
        {1, "0.0001", "Peso Inválido"},
    };
    for (const Caso& c : casos)
        EXPECT_TRUE(comoPlanta(retorno.arg(c.lido).arg(QString::fromLatin1(c.peso))).contains(QString::fromUtf8(c.erro)))
            << c.lido << " " << c.peso;
    EXPECT_EQ(comoPlanta(retorno.arg(1).arg(QStringLiteral("5"))), QString());
    EXPECT_TRUE(comoPlanta(retorno.arg(1).arg(QStringLiteral("3.001"))).contains(QStringLiteral("Peso de Retorno")));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.entrada_desossa_retorno")), 1);

    // A merge of boxes of two products.
    sql(QStringLiteral("INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (200, '200', 'OSSO');"
                       "UPDATE korvo_pcp.lote_entrada SET sequencial_produto = 200 WHERE id_lote_entrada = 4"));
    EXPECT_TRUE(comoPlanta(QStringLiteral("SELECT korvo_desossa.mesclar_lote_entrada('{3,4}', nextval('korvo_pcp.sq_lote_entrada'), 10)"))
                    .contains(QStringLiteral("um só produto")));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_lote_entrada IN (3, 4)")), 2);

    // A reversal leaves an audit row and the session's company as it was.
    sessionSql(QStringLiteral("SELECT korvo_pkg_korvo.set_empresa(1)"));
    const qint64 pesagem = inteiro(QStringLiteral("SELECT id_pesagem_desossa FROM korvo_pec.pesagem_desossa"));
    sessionSql(QStringLiteral("SELECT korvo_desossa.estornar_pesagem_desossa(%1, 1, 7)").arg(pesagem));
    EXPECT_EQ(db::selectValue(QStringLiteral("SELECT korvo_pkg_korvo.get_empresa()")).asInteger(), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT usuario || ' ' || id_pesagem_desossa FROM korvo_pec.pesagem_desossa_estorno")),
              QStringLiteral("POSTGRES %1").arg(pesagem));
}

} // namespace
