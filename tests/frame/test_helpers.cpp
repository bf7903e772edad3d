/*
 * Calls the shared helper functions and checks their results, mostly against a test database and
 * otherwise on plain values, records and widgets. `sql` prepares tables and rows, while
 * `sessionSql` changes the session the helpers themselves use, such as its company or role. That
 * difference matters, because value lists, inconsistencies and the current company belong to one
 * session. Bad input is tested next to good input, as the helpers answer it in different ways:
 * null, an empty text or a `HelperError`.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "tests/support/DbFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace desossa;

class HelpersTest : public testsupport::DbTest {};

TEST_F(HelpersTest, CompanyNameAndCode)
{
    sql("insert into korvo_fis.empresa (codigo_empresa, razao_social) values (3, 'Frigorífico Sul')");
    // Zero and negative codes stand for all companies and need no row; an unknown positive code
    // gives an empty text instead.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-2), QStringLiteral("<Todas>"));
    // The name is returned in capitals, accented letters included, though it is stored in mixed
    // case.
    EXPECT_EQ(NomeEmpresa(3), QStringLiteral("FRIGORÍFICO SUL"));
    EXPECT_EQ(NomeEmpresa(4), QString());
    // The session starts with company 1; after `set_empresa` the helper must follow the session
    // and not keep the earlier value.
    EXPECT_EQ(CodigoEmpresa(), 1);
    sessionSql("select korvo_pkg_korvo.set_empresa(3)");
    EXPECT_EQ(CodigoEmpresa(), 3);
    EXPECT_FALSE(LogotipoEmpresa().has_value());
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("POSTGRES"));
    EXPECT_TRUE(DataServidor().isValid());
}

// The workstation's user is the login, also after the session set the plant's group role
// (as the module's own login does): the log rows and the company permission check use it.
TEST_F(HelpersTest, TheUserIsTheLoginWhateverRoleIsSet)
{
    // Permission is granted for company 1 alone, so company 2 shows that the check can also
    // refuse.
    sql("insert into korvo.usuario_empresa values ('POSTGRES', 1)");
    // SET ROLE changes PostgreSQL's current user but not the session user. Code that read the
    // current user would pass the first round and fail the second.
    for (const char* role : {"RESET ROLE", "SET ROLE korvo_user"}) {
        SCOPED_TRACE(role);
        sessionSql(QString::fromLatin1(role));
        EXPECT_EQ(UsuarioBanco(), QStringLiteral("POSTGRES"));
        EXPECT_EQ(db::selectValue("select korvo.permissao_empresa(1)").asInteger(), 1);
        EXPECT_EQ(db::selectValue("select korvo.permissao_empresa(2)").asInteger(), 0);
    }
}

TEST_F(HelpersTest, BuscaValorBindsTheKeyAndReturnsNullWithoutRows)
{
    // Id 1 occurs twice, so that the extra condition has something to choose between.
    sql("create table korvo.t (id int, nome text, tipo text); grant select on korvo.t to korvo_user; "
        "insert into korvo.t values (1, 'um', 'A'), (1, 'outro', 'B'), (2, 'dois', 'A'), (100000, 'cem mil', 'A')");
    EXPECT_EQ(BuscaValor("korvo.t", "nome", "id", 2).asString(), QStringLiteral("dois"));
    // A floating-point key must still find its row in an integer column.
    EXPECT_EQ(BuscaValor("korvo.t", "nome", "id", 100000.0).asString(), QStringLiteral("cem mil"));
    EXPECT_EQ(BuscaValor("korvo.t", "nome", "id", 1, "tipo = 'B'").asString(), QStringLiteral("outro"));
    EXPECT_TRUE(BuscaValor("korvo.t", "nome", "id", 9).isNull());
    // As a bound value this is just an odd name that matches no row. Pasted into the statement, it
    // would make the condition true for each row.
    EXPECT_TRUE(BuscaValor("korvo.t", "nome", "nome", QStringLiteral("x' or '1'='1")).isNull());
}

TEST_F(HelpersTest, BuscaConfigReadsColumnsAndExpressions)
{
    EXPECT_TRUE(BuscaConfig("utiliza_rendimento").isNull()); // no row yet
    // The row exists but holds null in this column. The helper gives null both here and without a
    // row, so a caller cannot tell the two apart.
    sql("insert into korvo.config_korvo (versao_controle_estoque, utiliza_rendimento) values (2, null)");
    EXPECT_EQ(BuscaConfig("VERSAO_CONTROLE_ESTOQUE").asInteger(), 2);
    EXPECT_TRUE(BuscaConfig("utiliza_rendimento").isNull());
    // The argument goes into the select list as SQL, which lets a caller supply a default for
    // null.
    EXPECT_EQ(BuscaConfig("coalesce(utiliza_rendimento,0)").asInteger(), 0);
}

TEST_F(HelpersTest, ProximoSequencialDrawsOrNamesTheSequence)
{
    sql("create sequence korvo.seq_teste start 41; grant usage on sequence korvo.seq_teste to korvo_user");
    // Blanks around the name are removed, and the first draw gives the start value 41.
    EXPECT_EQ(ProximoSequencial("  korvo.seq_teste "), 41.0);
    EXPECT_EQ(ProximoSequencial("korvo.seq_teste"), 42.0);
    // The second name contains SQL of its own. It must be treated wholly as a name and come back
    // complete in the message.
    for (const char* bad : {"korvo.nao_existe", "korvo.seq_teste'); drop table korvo.clausula_in; --"}) {
        try {
            ProximoSequencial(QString::fromUtf8(bad));
            FAIL() << bad;
        } catch (const HelperError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Sequence %1 não existe!").arg(QString::fromUtf8(bad)));
        }
    }
    // Beyond the count, this query would fail if the table had been dropped.
    EXPECT_EQ(db::selectValue("select count(*) from korvo.clausula_in").asInteger(), 0);
}

TEST_F(HelpersTest, ClausulaInStoresByTypeAndRefusesOthers)
{
    // The type of the value picks the column: 12 and 2.5 go to `numero`, the date to `data`, the
    // text to `caracter`, and the other two columns stay null.
    GravaClausulaIn(7, 12);
    GravaClausulaIn(7, 2.5);
    GravaClausulaIn(7, QDate(2026, 12, 15));
    GravaClausulaIn(7, QStringLiteral("abc"));
    GravaClausulaIn(8, 1);
    // PostgreSQL sorts nulls last, so the numbers come first (2.5, 12), then the date, then the
    // text.
    db::Query q("select numero, data, caracter from korvo.clausula_in where chave = 7 order by numero, data, caracter");
    q.open();
    ASSERT_EQ(q.rowCount(), 4);
    EXPECT_EQ(q.field("numero").asFloat(), 2.5);
    q.next();
    EXPECT_EQ(q.field("numero").asInteger(), 12);
    q.next();
    EXPECT_EQ(q.field("data").asDate(), QDate(2026, 12, 15));
    q.next();
    EXPECT_EQ(q.field("caracter").asString(), QStringLiteral("abc"));

    // A boolean and a null have no column to go to and must be refused without leaving a row.
    for (const db::Value& bad : {db::Value(true), db::Value()}) {
        try {
            GravaClausulaIn(7, bad);
            FAIL();
        } catch (const HelperError& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    ApagaClausulaIn(7);
    // The row left is the one with key 8: clearing key 7 must not touch other lists.
    EXPECT_EQ(db::selectValue("select count(*) from korvo.clausula_in").asInteger(), 1);
}

// Value lists and accounting inconsistencies belong to the workstation's session: another
// workstation neither sees nor clears them, also when a session has set the group role.
TEST_F(HelpersTest, ValueListsAndInconsistenciesArePrivateToTheSession)
{
    // Each case gives a statement that writes rows, the helper or function that clears them and a
    // query that counts them, so one loop can test the three kinds of data.
    const struct {
        const char* name;
        const char* write;
        std::function<void()> clear;
        const char* count;
    } cases[] = {
        {"value lists", "insert into korvo.clausula_in (chave, numero) values (1, 10), (99, 20)",
         [] {
             ApagaClausulaIn(1);
             ApagaClausulaIn(99);
         },
         "select count(*) from korvo.clausula_in"},
        {"pending inconsistencies", "insert into korvo_fis.inconsistencia_pendente (codigo_empresa, chave) values (1, 'K')",
         [] { db::execSql("select korvo_desossa.limpar_inconsistencias()"); },
         "select count(*) from korvo_fis.inconsistencia_pendente"},
        {"listed inconsistencies",
         "insert into korvo_fis.inconsistencia_pendente (codigo_empresa, chave) values (1, 'K');"
         "select korvo_fis_pkg_inconsistencia_contabil.grava_inconsistencia()",
         [] { db::execSql("select korvo_desossa.limpar_inconsistencias()"); },
         "select count(*) from korvo_fis.inconsistencia_contabilizacao"},
    };
    // A second connection to the same database, so that just the session differs.
    auto other = testsupport::PgCluster::instance().connectPlant(dbName); // another workstation
    auto count = [](const std::shared_ptr<db::Connection>& conn, const char* statement) {
        db::Query q(conn, QString::fromLatin1(statement));
        q.open();
        return q.field(0).asInteger();
    };
    for (const char* role : {"RESET ROLE", "SET ROLE korvo_user"}) {
        sessionSql(QString::fromLatin1(role));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(role) + ", " + c.name);
            sessionSql(QString::fromLatin1(c.write));
            other->execute(QString::fromLatin1(c.write));
            // Both sessions have now written the same rows. The count seen by the other one is the
            // reference, and it must be above zero or the comparisons would prove nothing.
            const qint64 own = count(other, c.count);
            ASSERT_GT(own, 0);
            EXPECT_EQ(count(hostConn, c.count), own);
            // Clearing runs in the helpers' session: its rows must be gone while the other session
            // still counts its own.
            c.clear();
            EXPECT_EQ(count(hostConn, c.count), 0);
            EXPECT_EQ(count(other, c.count), own);
            // The other session is emptied for the next pass. Leftovers there would raise its
            // count above that of the helpers' session, which has been cleared.
            other->execute(QStringLiteral("delete from korvo.clausula_in; select korvo_desossa.limpar_inconsistencias()"));
        }
    }
}

TEST_F(HelpersTest, SubstituiTextoSQLReplacesTheMarkerOnEveryLine)
{
    sessionSql("insert into korvo.clausula_in (chave, numero) values (1, 10), (1, 20), (2, 30)");
    // The marker is an SQL comment, so the statement would also run unreplaced and count 3 rows.
    // The expected 2 shows that the condition on key 1 was put in, on the second line of the text.
    db::Query q("select count(*) from korvo.clausula_in c\nwhere 1 = 1 /* ClausulaIN */");
    SubstituiTextoSQL(q, "/* ClausulaIN */", "and c.chave = :chave");
    // The parameter exists only once the marker has been replaced, so binding has to come after
    // the substitution.
    q.bind("chave", 1);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

struct ReplaceCase {
    const char* text;
    const char* searched;
    const char* replacement;
    const char* expected;
};

class SubstituiTextoTest : public ::testing::TestWithParam<ReplaceCase> {};

// The text is passed through once from left to right, and inserted text is not searched again.
TEST_P(SubstituiTextoTest, ReplacesEveryOccurrenceOnce)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(SubstituiTexto(QString::fromUtf8(c.text), QString::fromUtf8(c.searched), QString::fromUtf8(c.replacement)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SubstituiTextoTest,
                         ::testing::Values(ReplaceCase{"a /*M*/ b /*M*/ c", "/*M*/", "x", "a x b x c"},
                                           ReplaceCase{"a /*M*/ b", "/*M*/", "[/*M*/]", "a [/*M*/] b"},
                                           ReplaceCase{"abc", "", "x", "abc"},
                                           ReplaceCase{"aaa", "aa", "a", "aa"},
                                           ReplaceCase{"Abc", "a", "x", "Abc"}));

TEST(HexParaTexto, DecodesUtf16LittleEndianPairs)
{
    // Four digits make one character, low byte first: 41 00 is U+0041, and the lone 42 has no high
    // byte.
    EXPECT_EQ(HexParaTexto("410042"), QStringLiteral("A"));   // odd third byte dropped
    EXPECT_EQ(HexParaTexto("4100420"), QStringLiteral("A"));  // odd digit ignored
    EXPECT_EQ(HexParaTexto("41004200"), QStringLiteral("AB"));
    EXPECT_EQ(HexParaTexto("e700e300"), QStringLiteral("çã"));
    EXPECT_EQ(HexParaTexto("4100zz00"), QString(QStringLiteral("A")) + QChar(0)); // stops at a bad pair
    EXPECT_EQ(HexParaTexto(""), QString());
}

TEST(NomeEstacao, UsesTheRemoteClientNameOnlyWhenItIsReal)
{
    // The buffer starts zeroed and its last byte is kept back, so a long host name is still
    // terminated.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // The computer name is cut to 15 characters, but the client name is not: BALANCA-DESOSSA2 has
    // 16 and must come back whole.
    const QString computer = QString::fromLocal8Bit(host).left(15).toUpper();
    const struct {
        const char* client;
        QString expected;
    } cases[] = {
        {"", computer},
        {"Console", computer},
        {"MS Sans Serif", computer},
        {"abc", computer},
        {"ab", computer},
        {"Linha?3", computer},
        {"  ab  ", computer},
        {"Balanca-Desossa2", QStringLiteral("BALANCA-DESOSSA2")},
    };
    for (const auto& c : cases) {
        qputenv("ClientName", c.client);
        EXPECT_EQ(NomeEstacao(), c.expected) << c.client;
    }
    // The variable belongs to the whole process and would otherwise affect later tests.
    qunsetenv("ClientName");
}

TEST(RegistroAlterado, ComparesTheCurrentRecordByState)
{
    using S = DataSetRecord::State;
    DataSetRecord r;
    // A missing data set and one without a current record both count as unchanged.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&r));
    r.hasCurrentRecord = true;
    r.fields = {{"A", db::Value(), db::Value(), false, false}, {"B", db::Value(), db::Value(), false, false}};
    r.state = S::Insert;
    EXPECT_FALSE(RegistroAlterado(&r)); // insert state, all null
    r.fields[1].value = 3;
    EXPECT_TRUE(RegistroAlterado(&r));
    // When editing, a field is compared with its old value: 3 against null would be a change, 3
    // against 3 is none.
    r.state = S::Edit;
    r.fields[1].oldValue = 3;
    EXPECT_FALSE(RegistroAlterado(&r));
    r.fields[0].value = QStringLiteral("x");
    EXPECT_TRUE(RegistroAlterado(&r));
    // Field A still differs from its old value here, but in browse state such a difference does
    // not count.
    r.state = S::Browse;
    EXPECT_FALSE(RegistroAlterado(&r));
    // Both flags of this field are set. It counts as a change even in browse state and with both
    // values null.
    r.fields.append({"BLOB", db::Value(), db::Value(), true, true});
    EXPECT_TRUE(RegistroAlterado(&r));
}

TEST(HabilitaControles, LineEditsBecomeReadOnlyOthersDisabledContainersStay)
{
    QWidget root;
    // The edit and the check box sit inside the group box, so the helper has to descend into
    // containers to reach them.
    auto* box = new QGroupBox(&root);
    auto* edit = new QLineEdit(box);
    auto* check = new QCheckBox(box);
    auto* button = new QPushButton(&root);
    auto* combo = new QComboBox(&root);
    // An editable combo box contains a line edit of its own, which must not be taken for a
    // separate field: the combo is disabled as a whole.
    combo->setEditable(true);
    auto* label = new QLabel(&root);
    HabilitaControles(&root, false);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(combo->lineEdit()->isReadOnly());
    // Disabling a Qt container disables its children as well, so the edit could not stay enabled,
    // with its text selectable, if the box were switched off.
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    HabilitaControles(&root, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(HelpersTest, SetarDataUtilizacaoLayoutRunsOnTheNamedDatabase)
{
    // The table and column are created only where they do not exist yet, so the test works with
    // either state of the schema.
    sql("create table if not exists korvo_ven.layout_exp (id_layout_exp numeric primary key)");
    sql("alter table korvo_ven.layout_exp add column if not exists data_utilizacao timestamp(0)");
    sql("insert into korvo_ven.layout_exp (id_layout_exp) values (5)");
    SetarDataUtilizacaoLayout("Data_Base", 5);
    // The row was inserted without a date, so a value here must come from the call.
    EXPECT_FALSE(db::selectValue("select data_utilizacao from korvo_ven.layout_exp where id_layout_exp = 5").isNull());
    // A name that stands for no connection raises a database error instead of being passed over.
    EXPECT_THROW(SetarDataUtilizacaoLayout("Sem_Conexao", 5), db::DbError);
}
