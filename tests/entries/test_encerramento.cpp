/*
 * Checks the manual closing of order items, which needs a release login by an authorised user, and
 * the login and refusal windows around it. A test first queues an answer with the recorder, then
 * presses the button; the window opened by that press is filled in by the queued answer. The
 * outcome is read back from the log table and from the items in situation 'A'. Those reads go
 * through the administrator's connection, apart from the session under test. Failing paths must
 * leave both places untouched.
 */
#include "tests/entries/EntriesFixture.h"

#include "db/DbError.h"
#include "entries/GroupedGrid.h"
#include "entries/U_LoginLiberacaoPesagemDessosa.h"
#include "entries/U_MensagensPesagemDesossa.h"
#include "framework/U_VerificaSenha.h"

#include <QLineEdit>
#include <QToolButton>

using entriestest::EntriesTest;
using testsupport::recorder;

namespace {

class EncerramentoTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // Roles belong to the whole PostgreSQL server and not to one database, so a role left by
        // an earlier test is kept instead of created again. Its membership in korvo_liberacao is
        // what sets it apart from a plain user. Item 1002 gives the list a second row.
        sql(QStringLiteral(
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'supervisor') THEN "
            "CREATE ROLE supervisor LOGIN PASSWORD 'segredo' IN ROLE korvo_user, korvo_liberacao; END IF; END $$;"
            "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa,"
            " data, situacao, sequencial_produto) VALUES (1002, 500, 2, 1, current_date, 'P', 200);"));
    }

    // Answers the next release login with a user name and password, pressing "&OK".
    static void login(const QString& usuario, const QString& senha)
    {
        // The answer runs only when the window opens, after login() has returned, so both texts
        // are captured by value. The cast relies on the next window being the release login; an
        // answer left unused would meet a different window.
        recorder().answerWindow([usuario, senha](QDialog& w) {
            auto& l = static_cast<TF_LoginLiberacaoPesagemDesossa&>(w);
            EXPECT_EQ(l.Edit1->text(), QStringLiteral("POSTGRES"));
            l.Edit1->setText(usuario);
            l.Edit2->setText(senha);
            l.SpeedButton2->click();
            return l.result();
        });
    }

    // Read by the superuser: the plant login may only insert into the log.
    qint64 count(const QString& sqlText) { return adminValue(sqlText).asInteger(); }
};

} // namespace

TEST_F(EncerramentoTest, DoisEncerramentosManuaisNaMesmaAbertura)
{
    TF_PesagemDesossa w;
    w.FormShow();
    ASSERT_EQ(listados(w), (QList<qint64>{1002, 1001}));
    // Each closing asks for its own login, so one answer is queued per pass. The window stays open
    // between the two, which covers a second closing without a reload.
    for (int row : {0, 1}) {
        w.cxGrid->setCurrentRow(row);
        // The role is supervisor and its password segredo, so this spelling gets through only if
        // the login ignores the case of both.
        login(QStringLiteral("SUPERVISOR"), QStringLiteral("Segredo"));
        w.B_EncerraClick();
    }
    EXPECT_TRUE(mensagens().isEmpty());
    db::Query q(adminConn, QStringLiteral("SELECT ID_PESAGEM_DESOSSA, USERNAME, DESCRICAO, LIBERACAO, ID_ORDEM_PRODUCAO "
                               "FROM KORVO_PEC.PESAGEM_DESOSSA_LOG "
                               "ORDER BY ID_PESAGEM_DESOSSA_LOG"));
    q.open();
    ASSERT_EQ(q.rowCount(), 2);
    // The log is ordered by its own id, so its rows must follow the order of the clicks: 1002 from
    // row 0, then 1001 from row 1.
    for (qint64 item : {1002, 1001}) {
        EXPECT_EQ(q.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger(), item);
        EXPECT_EQ(q.field(QStringLiteral("ID_PESAGEM_DESOSSA")).asInteger(), 0);
        EXPECT_EQ(q.field(QStringLiteral("LIBERACAO")).asInteger(), 0);
        // The approver, as the server knows the release login's session.
        EXPECT_EQ(q.field(QStringLiteral("USERNAME")).asString(), QStringLiteral("SUPERVISOR"));
        // The blank after P is part of the logged text; trimming it on one side alone breaks the
        // comparison.
        EXPECT_EQ(q.field(QStringLiteral("DESCRICAO")).asString(),
                  QStringLiteral("ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: P "));
        q.next();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pcp.ordem_producao WHERE situacao = 'A'")), 2);
    // The list is not reloaded: the rows keep their old situation.
    EXPECT_EQ(w.Q_PesagemDesossa.field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("P"));
}

TEST_F(EncerramentoTest, LoginDeLiberacao)
{
    struct Caso {
        const char* usuario;
        const char* senha;
        bool conecta;
    } casos[] = {{"SUPERVISOR", "SEGREDO", true}, {"supervisor", "errada", false}, {"NINGUEM", "segredo", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.senha);
        TF_LoginLiberacaoPesagemDesossa l;
        login(QString::fromLatin1(c.usuario), QString::fromLatin1(c.senha));
        desossa::seam().execWindow(l);
        EXPECT_EQ(l.Conected, c.conecta);
        // The login's database object exists exactly when the login succeeded.
        EXPECT_EQ(l.Database_Login != nullptr, c.conecta);
        if (c.conecta) {
            // The name is kept as it was typed, in capitals here, while the user code is the oid
            // of the lower-case role.
            EXPECT_EQ(l.Username, QString::fromLatin1(c.usuario));
            EXPECT_EQ(l.UserCode, count(QStringLiteral("SELECT oid::integer FROM pg_roles WHERE rolname = 'supervisor'")));
        }
    }
}

// The release login and the user check share the login check: Enter on an empty password is
// refused although the workstation's environment holds the user's password, and the typed
// password is not kept after the attempt.
TEST_F(EncerramentoTest, LoginsSemSenhaDigitadaSaoRecusados)
{
    // libpq takes PGPASSWORD when a connection gives no password. With the right password in the
    // environment, an empty field would connect unless the login refuses it beforehand.
    qputenv("PGPASSWORD", "segredo");
    struct Caso {
        const char* senha;
        bool conecta;
    } casos[] = {{"", false}, {"errada", false}, {"segredo", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.senha);
        TF_LoginLiberacaoPesagemDesossa l;
        login(QStringLiteral("supervisor"), QString::fromLatin1(c.senha));
        desossa::seam().execWindow(l);
        EXPECT_EQ(l.Conected, c.conecta);
        EXPECT_TRUE(l.Edit2->text().isEmpty());

        desossa::TF_VerificaSenha v;
        // Capturing by reference works here because v and c outlive the execWindow call that runs
        // the answer.
        recorder().answerWindow([&](QDialog&) {
            v.Usuario->setText(QStringLiteral("SUPERVISOR"));
            v.Senha->setText(QString::fromLatin1(c.senha));
            v.SpeedButton2->click();
            EXPECT_TRUE(v.Senha->text().isEmpty());
            // A refused attempt leaves the window open, so the answer closes it with the other
            // button; after a successful one it is already hidden.
            if (v.isVisible())
                v.SpeedButton1->click();
            return v.result();
        });
        desossa::seam().execWindow(v);
        EXPECT_EQ(v.Conectou, c.conecta);
    }
    // The variable is process-wide and would otherwise supply a password to connections of later
    // tests.
    qunsetenv("PGPASSWORD");
}

TEST_F(EncerramentoTest, SenhaErradaOuItemJaEncerradoNaoGravam)
{
    struct Caso {
        const char* name;
        const char* situacao;
        const char* senha;
        QStringList mensagens;
    } casos[] = {
        {"senha errada", "P", "errada", {}},
        {"ja encerrado", "A", "segredo", {QStringLiteral("Ordem Já Encerrada ou Finalizada Automaticamente!")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp and will run TearDown after the last case. Tearing down
        // first and then setting up keeps the calls paired and gives each case its own data.
        TearDown();
        SetUp();
        // Changed before FormShow, so the list loads the item in this situation.
        sql(QStringLiteral("UPDATE korvo_pcp.ordem_producao SET situacao = '%1' WHERE id_ordem_producao = 1001")
                .arg(QString::fromLatin1(c.situacao)));
        TF_PesagemDesossa w;
        w.FormShow();
        w.cxGrid->setCurrentRow(1);
        ASSERT_EQ(w.Q_PesagemDesossa.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger(), 1001);
        // In the already closed case the password is right, so the item's situation is the only
        // reason left to refuse.
        login(QStringLiteral("supervisor"), QString::fromLatin1(c.senha));
        w.B_EncerraClick();
        EXPECT_EQ(mensagens(), c.mensagens);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa_log")), 0);
        // In the "ja encerrado" case the one item in 'A' is the one preset above, not a result of
        // the click.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pcp.ordem_producao WHERE situacao = 'A'")),
                  QString::fromLatin1(c.situacao) == QLatin1String("A") ? 1 : 0);
    }
}

// The refusal window: "Cancela&r" logs, the close box does not; both count as cancelled.
TEST_F(EncerramentoTest, JanelaDeRecusa)
{
    for (bool peloBotao : {true, false}) {
        SCOPED_TRACE(peloBotao);
        int logs = 0;
        // The window gets its logging as a callback, so the test can count the calls without a
        // database row.
        TF_MensagensPesagemDesossa m([&] { ++logs; });
        m.setMensagem(QStringLiteral("PESO INVÁLIDO"), 16);
        recorder().answerWindow([peloBotao](QDialog& w) {
            auto& msg = static_cast<TF_MensagensPesagemDesossa&>(w);
            EXPECT_FALSE(msg.Cancelou);
            if (peloBotao)
                msg.B_Cancelar->click();
            else
                msg.close();
            return msg.result();
        });
        desossa::seam().execWindow(m);
        EXPECT_TRUE(m.Cancelou);
        EXPECT_EQ(logs, peloBotao ? 1 : 0);
        EXPECT_EQ(recorder().shown.back().text, QStringLiteral("PESO INVÁLIDO"));
        EXPECT_EQ(recorder().shown.back().fontSize, 16);
    }
}

// A login with a valid password but without the release right closes nothing: the server refuses.
TEST_F(EncerramentoTest, LoginSemDireitoDeLiberacaoNaoEncerra)
{
    // This role is in korvo_user but not in korvo_liberacao, so it can log in, and the refusal
    // comes only when the closing is executed. The error leaves B_EncerraClick as a DbError
    // instead of being shown as a message.
    sql(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'operador') THEN "
                       "CREATE ROLE operador LOGIN PASSWORD 'segredo' IN ROLE korvo_user; END IF; END $$;"));
    TF_PesagemDesossa w;
    w.FormShow();
    w.cxGrid->setCurrentRow(1);
    login(QStringLiteral("operador"), QStringLiteral("segredo"));
    EXPECT_THROW(w.B_EncerraClick(), db::DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa_log")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pcp.ordem_producao WHERE situacao = 'A'")), 0);
}

// The log row and the closing are one transaction: when the closing fails, no log row stays
// behind for a closing that never happened, and the session is left outside a transaction.
TEST_F(EncerramentoTest, EncerramentoQueFalhaNaoDeixaLog)
{
    // The trigger rejects every update of an order item, so the login succeeds and the closing
    // itself fails.
    sql(QStringLiteral(
        "CREATE FUNCTION korvo_pcp.recusa_encerramento() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN RAISE EXCEPTION 'encerramento recusado'; END $$;"
        "CREATE TRIGGER recusa_encerramento BEFORE UPDATE ON korvo_pcp.ordem_producao"
        " FOR EACH ROW EXECUTE FUNCTION korvo_pcp.recusa_encerramento();"));
    TF_PesagemDesossa w;
    w.FormShow();
    w.cxGrid->setCurrentRow(1);
    login(QStringLiteral("supervisor"), QStringLiteral("segredo"));
    EXPECT_THROW(w.B_EncerraClick(), db::DbError);
    // Asks the application's registered connection, not the administrator's, since an open
    // transaction there would affect later work.
    EXPECT_FALSE(db::registry::get()->inTransaction());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa_log")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pcp.ordem_producao WHERE situacao = 'A'")), 0);

    // With the trigger gone, the same window closes the item on a second try with a new login, so
    // the failure left nothing that blocks it.
    sql(QStringLiteral("DROP TRIGGER recusa_encerramento ON korvo_pcp.ordem_producao"));
    login(QStringLiteral("supervisor"), QStringLiteral("segredo"));
    w.B_EncerraClick();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa_log")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM korvo_pcp.ordem_producao WHERE situacao = 'A'")), 1);
}
