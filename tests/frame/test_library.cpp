/*
 * Exercises the library singleton against a real PostgreSQL database: taking over the host's
 * session and parameter rows, opening list windows, turning errors into windows and releasing its
 * global objects. Most tests put rows in through hostConn, hand that connection's raw handle to
 * DBSync, act, and then compare what the recorder caught with what the database holds. DBSync has
 * to come after the rows are inserted, because it reads and consumes them during the call. The
 * singleton outlives a test body, so the fixture destroys it after each test.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/Guard.h"
#include "frame/Library.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_Erro.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "tests/support/DbFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include <libpq-fe.h>

using desossa::Library;
using testsupport::recorder;

class LibraryTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A plain dialog takes the place of the list window; the clock tests recognise it by this
        // caption.
        Library::setListWindowFactory([](QWidget* owner) {
            auto* w = new QDialog(owner);
            w->setWindowTitle(QStringLiteral("Entrada Produção"));
            return w;
        });
        // The host's own handle is adopted by DBSync, not by the fixture.
        db::registry::remove(QStringLiteral("Data_Base"));
    }
    void TearDown() override
    {
        // The singleton goes before the base fixture is torn down, since it works on a session
        // that was adopted from the fixture's hostConn.
        Library::destroy();
        DbTest::TearDown();
    }
    // Writes through hostConn, so the row belongs to the very session DBSync adopts. The order
    // goes into n_value, which decides the position in the parameter list, not the order of
    // insertion.
    void hostRow(const QString& name, const QString& value, int order)
    {
        db::Query q(hostConn, QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) "
                                             "values (:n, :v, :o)"));
        q.bind("n", name).bind("v", value).bind("o", order);
        q.exec();
    }
    // Rows of every session, read by the superuser.
    int sessionRows()
    {
        // The count goes to korvo_session_data because korvo_session shows a connection only its
        // own rows.
        return static_cast<int>(adminValue(QStringLiteral("select count(*) from korvo.korvo_session_data")).asInteger());
    }
    // Fetched anew on each call, because Library::destroy() releases the module and a kept
    // reference would dangle.
    desossa::TDataModule_Library& dm() { return *Library::instance().DataModule_Library(); }
};

TEST_F(LibraryTest, DBSyncConsumesParameterRowsInOrderAndSetsLanguage)
{
    // Inserted with order 2 before the row with order 1, so the expected list, which starts with
    // LANGUAGE, proves sorting by n_value.
    hostRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("7"), 2);
    hostRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    // The marker is removed wherever it occurs, not just at the start: "*BDE*X*BDE*Y" becomes
    // "XY".
    hostRow(QStringLiteral("*BDE*X*BDE*Y"), QStringLiteral("z"), 3);
    hostRow(QStringLiteral("OTHER"), QStringLiteral("kept"), 4);
    Library::instance().DBSync(hostConn->handle());

    EXPECT_EQ(dm().params(), (QStringList{"LANGUAGE=3", "DEFAULT COMPANY=7", "XY=z"}));
    EXPECT_EQ(dm().activeLanguage(), 3);
    EXPECT_EQ(sessionRows(), 1); // only the row without the prefix is left
    // The adopted session is the host's: the company the host selected is the module's.
    sessionSql("select korvo_pkg_korvo.set_empresa(4)");
    EXPECT_EQ(desossa::CodigoEmpresa(), 4);

    // A second DBSync without rows empties the list and falls back to Portuguese.
    Library::instance().DBSync(hostConn->handle());
    EXPECT_TRUE(dm().params().isEmpty());
    EXPECT_EQ(dm().activeLanguage(), 1);
}

TEST_F(LibraryTest, SessionReplacingTheHostsLostOneWorksForTheHostsCompany)
{
    // Set on the host's session before DBSync, so the replacement session below can only know
    // company 5 if the library carried it over.
    sessionSql("select korvo_pkg_korvo.set_empresa(5)");
    Library::instance().DBSync(hostConn->handle());
    // The second argument makes the server wait up to 5000 ms for the backend to end, so the next
    // statement surely meets a dead session.
    sql(QStringLiteral("select pg_terminate_backend(:p, 5000)"), {{"p", db::Value(qint64(PQbackendPID(hostConn->handle())))}});
    // The session lost while idle is replaced before the next statement, with the host's company.
    EXPECT_EQ(desossa::CodigoEmpresa(), 5);
}

TEST_F(LibraryTest, ParameterRowsOfAnotherSessionAreInvisible)
{
    // A second session in the same database sets the same parameter to 2. If its row leaked into
    // the host's view, the active language would be 2 instead of the fallback 1.
    auto other = testsupport::PgCluster::instance().connect(dbName);
    db::Query q(other, QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) "
                                      "values ('*BDE*LANGUAGE', '2', 1)"));
    q.exec();
    Library::instance().DBSync(hostConn->handle());
    EXPECT_EQ(dm().activeLanguage(), 1);
    // Counted through the other session again: the host's DBSync must not have consumed a row it
    // cannot see.
    db::Query left(other, QStringLiteral("select count(*) from korvo.korvo_session"));
    left.open();
    EXPECT_EQ(left.field(0).asInteger(), 1);
}

TEST_F(LibraryTest, LanguageThreeMakesEnglishActive)
{
    hostRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    Library::instance().DBSync(hostConn->handle());
    EXPECT_EQ(dm().activeLanguage(), 3);
    EXPECT_EQ(QCoreApplication::translate("desossa::TF_Erro", "Fechar"), QStringLiteral("Close"));
    // The first DBSync consumed its row, so this is the only one the second call reads. "x" is not
    // a number, so the language falls back to 1 and the Portuguese source text comes back
    // unchanged.
    hostRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("x"), 1);
    Library::instance().DBSync(hostConn->handle());
    EXPECT_EQ(dm().activeLanguage(), 1);
    EXPECT_EQ(QCoreApplication::translate("desossa::TF_Erro", "Fechar"), QStringLiteral("Fechar"));
}

TEST_F(LibraryTest, UnhandledErrorInASlotShowsTheServerOperatorText)
{
    // Ties the code ORA-20999 to the operator's text; the statement raised below carries that code
    // at the start of its message.
    sql("insert into korvo.mensagem_erro values ('ORA-20999', 'Ordem de produção já encerrada.')");
    Library::instance().DBSync(hostConn->handle());
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, &button, [&button] {
        // guarded() has to stop the exception here, because Qt does not support exceptions that
        // leave a slot through a signal emission.
        desossa::guarded(&button, [] { db::execSql(QStringLiteral("do $$ begin raise exception 'ORA-20999: x'; end $$")); });
    });
    recorder().clear();
    // click() runs the slot before it returns, so the recorder can be read straight away.
    button.click();
    const auto shown = recorder().dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, QStringLiteral("desossa::TF_Erro"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Ordem de produção já encerrada."));

    desossa::TF_Erro* erro = Library::instance().F_Erro();
    EXPECT_TRUE(erro->sMensagemTecnica.contains(QStringLiteral("ORA-20999: x")));
    erro->CopiarInformacoesTecnicas();
    // The copy holds two headed blocks, the displayed text and then the technical one, parted by
    // an empty line and closed by a newline.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\nOrdem de produção já encerrada.\n\n"
                             "****** Mensagem Técnica ******\n") +
                  erro->sMensagemTecnica + QStringLiteral("\n"));
}

TEST_F(LibraryTest, AccountingErrorListsInconsistenciesAndEmptiesTheTable)
{
    Library::instance().DBSync(hostConn->handle());
    sessionSql("insert into korvo_fis.inconsistencia_pendente values (1, '2026-12-01', 'K1', 'NF', '123', 'Conta sem plano')");
    recorder().clear();
    // The accounting path is taken instead of the general error window. The second call below
    // passes CTB_ONLINE without a code and gets no general window either, so that word alone
    // selects the path.
    desossa::handleError(nullptr, QStringLiteral("ORA-20001: CTB_ONLINE falhou"));
    auto shown = recorder().dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, QStringLiteral("desossa::TF_ProcessarContabilizacaoInconsistencia"));
    // Both tables must be empty after the window closes: the pending row has been processed, and
    // the listed inconsistencies are not left for the next error.
    EXPECT_EQ(db::selectValue(QStringLiteral("select count(*) from korvo_fis.inconsistencia_contabilizacao")).asInteger(), 0);
    EXPECT_EQ(db::selectValue(QStringLiteral("select count(*) from korvo_fis.inconsistencia_pendente")).asInteger(), 0);

    // No inconsistencies: no window at all.
    recorder().clear();
    desossa::handleError(nullptr, QStringLiteral("CTB_ONLINE"));
    EXPECT_TRUE(recorder().dialogs().empty());
}

struct ClockCase {
    qint64 localBehindSecs; // local = server - this
    bool opens;
};

class ClockCheckTest : public LibraryTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockCheckTest, ModalListOpensOnlyWithinThreeHours)
{
    Library::instance().DBSync(hostConn->handle());
    // Inside one transaction the server clock stands still, so both clocks are exact.
    auto conn = db::registry::get();
    db::Transaction t(*conn);
    const qint64 behind = GetParam().localBehindSecs;
    // The local clock is derived from the server's on each call. The offset is captured by value
    // because the library keeps the function after this statement.
    Library::instance().setLocalClock([behind] { return desossa::DataServidor().addSecs(-behind); });
    recorder().clear();
    Library::instance().Ex_F_PesagemDesossa(true);
    const auto shown = recorder().dialogs();
    // Exactly one entry in either case: a refused clock shows the message instead of the list, not
    // before it.
    ASSERT_EQ(shown.size(), 1u);
    if (GetParam().opens) {
        EXPECT_EQ(shown[0].kind, QStringLiteral("window"));
        EXPECT_EQ(shown[0].caption, QStringLiteral("Entrada Produção"));
    } else {
        EXPECT_EQ(shown[0].kind, QStringLiteral("message"));
        EXPECT_EQ(shown[0].text, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    }
}

// Three hours are 10800 seconds and the limit itself still opens: 10800 and -10800 give the
// window, 10801 and -10801 the message. Negative values put the local clock ahead of the server,
// so both directions are covered.
INSTANTIATE_TEST_SUITE_P(ThreeHours, ClockCheckTest,
                         ::testing::Values(ClockCase{0, true}, ClockCase{3 * 3600, true},
                                           ClockCase{3 * 3600 + 1, false}, ClockCase{-3 * 3600, true},
                                           ClockCase{-3 * 3600 - 1, false}));

TEST_F(LibraryTest, NonModalListsAreIndependentAndNeverCheckTheClock)
{
    Library::instance().DBSync(hostConn->handle());
    // Years away from the server's time, so a clock check would certainly refuse; the empty
    // recorder below shows that none was made.
    Library::instance().setLocalClock([] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
    recorder().clear();
    Library::instance().Ex_F_PesagemDesossa(false);
    Library::instance().Ex_F_PesagemDesossa(false);
    EXPECT_TRUE(recorder().dialogs().empty());
    const auto lists = Library::instance().openLists();
    // Each non-modal call adds its own window instead of raising the first one.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_NE(lists[0], lists[1]);
    EXPECT_TRUE(lists[0]->isVisible() && lists[1]->isVisible());
}

TEST_F(LibraryTest, OwnLoginRunsAfterConnectWithDefaultCompany)
{
    // The login is a member of korvo_user, the role the session must be working in once connected.
    sql("create role operador_own login password 'pw' in role korvo_user; grant korvo_user to operador_own");
    const db::ConnectParams p = params(QStringLiteral("operador_own"), QStringLiteral("pw"));
    // Same NAME=value form that DBSync builds from the host's rows. SetUp removed the "Data_Base"
    // entry, so no ready connection can hide a failed login.
    dm().setParams({QStringLiteral("SERVER NAME=") + p.host, QStringLiteral("PORT=") + p.port,
                    QStringLiteral("DATABASE NAME=") + p.database, QStringLiteral("USER NAME=operador_own"),
                    QStringLiteral("PASSWORD=pw"), QStringLiteral("DEFAULT COMPANY=5")});
    // No DBSync: the first query logs in with the module's own parameters.
    EXPECT_EQ(desossa::CodigoEmpresa(), 5);
    EXPECT_EQ(db::selectValue(QStringLiteral("select current_role")).asString(), QStringLiteral("korvo_user"));
    // Changes the company on the live session, overriding the default of 5 that was applied at
    // login.
    dm().SetEmpresa(9);
    EXPECT_EQ(desossa::CodigoEmpresa(), 9);
}

TEST_F(LibraryTest, LibExitReleasesGlobalsInOrder)
{
    // Shared ownership, because the factory registered below may outlive this test body. The two
    // later lambdas can use a plain reference, as they fire inside the Library::destroy() call
    // that ends the test.
    auto log = std::make_shared<QStringList>();
    QStringList& destroyed = *log;
    Library::destroy();
    Library::registerGlobal(QStringLiteral("F_Pesquisa"), [log](QWidget* owner) {
        auto* o = new QObject(owner);
        QObject::connect(o, &QObject::destroyed, [log] { *log << QStringLiteral("F_Pesquisa"); });
        return o;
    });
    Library& lib = Library::instance();
    ASSERT_NE(lib.global(QStringLiteral("F_Pesquisa")), nullptr);
    QObject::connect(lib.F_Erro(), &QObject::destroyed, [&destroyed] { destroyed << QStringLiteral("F_Erro"); });
    QObject::connect(lib.DataModule_Library(), &QObject::destroyed,
                     [&destroyed] { destroyed << QStringLiteral("DataModule_Library"); });
    Library::destroy();
    // Registered globals go first, then the error window, and the data module last.
    EXPECT_EQ(destroyed, (QStringList{"F_Pesquisa", "F_Erro", "DataModule_Library"}));
}

TEST_F(LibraryTest, LostDatabaseGivesTheErrorWindowNotACrash)
{
    Library::instance().DBSync(hostConn->handle());
    // A session lost while idle is replaced; with the server refusing new ones it cannot be.
    refuseNewSessions();
    // Runs on adminConn, which is already open and so is not touched by the refusal of new
    // sessions.
    db::Query kill(adminConn, QStringLiteral("select pg_terminate_backend(:p, 5000)"));
    kill.bind("p", PQbackendPID(hostConn->handle()));
    kill.exec();
    recorder().clear();
    desossa::guarded(nullptr, [] { Library::instance().Ex_F_PesagemDesossa(true); });
    const auto shown = recorder().dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, QStringLiteral("desossa::TF_Erro"));
    // Only a non-empty text is required, since the operator texts are stored in the database that
    // can no longer be reached.
    EXPECT_FALSE(shown[0].text.isEmpty());
}

TEST_F(LibraryTest, InconsistencyReportPrintsHeaderRowsAndFullDescription)
{
    Library::instance().DBSync(hostConn->handle());
    sql("insert into korvo_fis.empresa values (1, 'Frigorífico Demo', null)");
    // The later date is inserted first, so K1 in row 0 proves the sorting. The long description
    // checks that the report prints it whole.
    sessionSql("insert into korvo_fis.inconsistencia_contabilizacao values "
        "(1, '2026-12-02', 'K2', 'NF', '77', 'Conta contábil não encontrada para o produto 1001'), "
        "(1, '2026-12-01', 'K1', 'CT', '55', 'Histórico padrão inexistente')");
    desossa::TF_ProcessarContabilizacaoInconsistencia window;
    window.Q_Inconsistencia_Reabrir();
    ASSERT_EQ(window.rowCount(), 2);
    EXPECT_EQ(window.Grid->item(0, 2)->text(), QStringLiteral("K1")); // ordered by date
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    window.imprimir(pdf);
    QProcess text;
    // "-layout" keeps the page's arrangement and "-" sends the text to standard output. If the
    // tool cannot be started, waitForFinished() returns false and the test stops here.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Relação Inconsistências Contabilização"))) << out.toStdString();
    // The company was stored as "Frigorífico Demo"; the report header prints it in capitals.
    EXPECT_TRUE(out.contains(QStringLiteral("FRIGORÍFICO DEMO")));
    EXPECT_TRUE(out.contains(QStringLiteral("Conta contábil não encontrada para o produto 1001")));
    EXPECT_TRUE(out.contains(QStringLiteral("Pag.: 1")));
}
