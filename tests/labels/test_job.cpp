// The background label job: lock order, second copies, label numbers and print files.
#include "SpoolerTeste.h"
#include "db/Query.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "tests/support/DbFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace desossa::labels;
using testlabels::OuvinteRaw;
using testlabels::SpoolerTeste;

namespace {

// Fixture with two views of the same database: jobs run with the host's login, while set-up and
// checks go through a superuser connection. A check can therefore read rows regardless of what the
// job's login may see.
class JobTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin = testsupport::PgCluster::instance().connect(dbName);
        // Registering the connection under kAdmin lets db::selectValue() reach it by name in the
        // checks.
        db::registry::set(kAdmin, admin);
        // Print files go to a folder owned by this test, so a file left behind shows up as a
        // non-empty folder.
        qputenv("DESOSSA_LABEL_DIR", pastaImpressao.path().toUtf8());
        // 1: field layout printing the label number; 2: a field naming a missing column;
        // 4: a unicode field; 5: like 1, but marking it as used fails; 6 and 7: a blank label, in
        // lines and in unicode.
        admin->execute(
            "INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo, sql) VALUES"
            " (1, 'Caixa', 1, 'SELECT :NUMERO_CAIXA::text caixa, :CODIGO_FABRICA::text fabrica'),"
            " (2, 'Quebrado', 1, 'SELECT 1 um'),"
            " (3, 'Inativo', 0, 'SELECT 1 um'),"
            " (4, 'Unicode', 1, 'SELECT ''4100''::text hex'),"
            " (5, 'Data de uso', 1, 'SELECT :NUMERO_CAIXA::text caixa'),"
            " (6, 'Em branco', 1, 'SELECT ''  ''::text branco'),"
            " (7, 'Unicode em branco', 1, 'SELECT ''20''::text hex');"
            "INSERT INTO korvo_ven.layout_exp_registro VALUES (1, 1, 1, 0), (2, 2, 1, 0), (4, 4, 1, 0), (5, 5, 1, 0),"
            " (6, 6, 1, 0), (7, 7, 1, 0);"
            "INSERT INTO korvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo)"
            " VALUES (1, 1, 1, 'V', 'caixa'), (2, 2, 1, 'V', 'dois'), (4, 4, 1, 'U', 'hex'), (5, 5, 1, 'V', 'caixa'),"
            " (6, 6, 1, 'V', 'branco'), (7, 7, 1, 'U', 'hex');"
            "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, segunda_via) VALUES (5, 'C5', 0);"
            "INSERT INTO korvo_pcp.motivo_segunda_via VALUES (3, 'Rasgada');"
            "CREATE FUNCTION korvo_ven.recusa_uso() RETURNS trigger LANGUAGE plpgsql AS"
            " $$BEGIN RAISE EXCEPTION 'data de uso recusada'; END$$;"
            "CREATE TRIGGER recusa_uso BEFORE UPDATE ON korvo_ven.layout_exp FOR EACH ROW"
            " WHEN (OLD.id_layout_exp = 5) EXECUTE FUNCTION korvo_ven.recusa_uso()");
    }
    // Clears the variable and gives up the superuser connection, both the registry's entry and the
    // fixture's pointer, before the base class tears down.
    void TearDown() override
    {
        qunsetenv("DESOSSA_LABEL_DIR");
        db::registry::remove(kAdmin);
        admin.reset();
        DbTest::TearDown();
    }
    // Set-up and checks run as the superuser; the jobs use the host's login.
    static inline const QString kAdmin = QStringLiteral("Admin");
    std::shared_ptr<db::Connection> admin;
    // Builds the smallest job that prints: no box number, so one is drawn from the sequence, and
    // no second-copy data. Tests add those fields before starting the job.
    TEtiqueta job(double layout, const QString& porta)
    {
        TEtiqueta e;
        e.idLayoutImpressao = layout;
        e.portaImpressora = porta;
        e.imprimeTesteira = true;
        return e;
    }
    QStringList textos() const { return testsupport::recorder().texts(); }
    // Text start and font size of every standard message window shown.
    QVector<QPair<QString, int>> mensagens(const QVector<QPair<QString, int>>& esperadas) const
    {
        // Each text is cut to the length of the expected one at the same position, so expectations
        // match by their beginning and may leave out details such as the database's own wording. A
        // window beyond the expected ones keeps its full text, and a missing one shortens the
        // list; either way the comparison fails.
        QVector<QPair<QString, int>> out;
        const auto dialogos = testsupport::recorder().dialogs();
        for (qsizetype i = 0; i < qsizetype(dialogos.size()); ++i) {
            const testsupport::ShownDialog& d = dialogos[i];
            EXPECT_EQ(d.kind, "window");
            EXPECT_EQ(d.className, "desossa::TF_MensagemPadrao");
            EXPECT_EQ(d.buttons, QStringList{"Ok"});
            const int n = i < esperadas.size() ? int(esperadas[i].first.size()) : int(d.text.size());
            out.append({d.text.left(n), d.fontSize});
        }
        return out;
    }
    QTemporaryDir pastaImpressao;
};

TEST_F(JobTest, JobsStartedBackToBackPrintOneAfterTheOtherInLockOrder)
{
    OuvinteRaw impressora;
    const QString porta = QStringLiteral("tcp://127.0.0.1:%1").arg(impressora.porta());
    // The jobs are started without waiting in between, so they compete for the lock.
    // aguardarTodas() must come before the checks, which otherwise would look at unfinished work.
    for (int i = 0; i < 3; ++i)
        TGeraEtiquetaTesteira::CriarEtq(job(1, porta));
    TGeraEtiquetaTesteira::aguardarTodas();
    // Each label is one whole connection; numbers are drawn under the lock, so the printed
    // order is the order in which the jobs obtained it.
    EXPECT_EQ(impressora.receber(3), (QList<QByteArray>{"00000001\r\n", "00000002\r\n", "00000003\r\n"}));
    EXPECT_TRUE(textos().isEmpty()) << textos().join('|').toStdString();
    // The print files have to be removed once their labels are sent.
    EXPECT_TRUE(QDir(pastaImpressao.path()).isEmpty());
}

TEST_F(JobTest, LabelNumberWithFactoryCode)
{
    // setval at 1233 makes the next number 1234. It is padded to eight digits and followed by the
    // line's factory code 7 as three digits: "00001234" + "007". The jobs above, without a
    // production line, print the eight digits alone.
    admin->execute("INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social, sif) VALUES (1, 'Frigo', '123');"
        "INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, codigo_fabrica)"
        " VALUES (4, 1, 'Desossa', 'D', 7);"
        "INSERT INTO korvo_pcp.parametro_numero_etiqueta VALUES (1, NULL, 1);"
        "SELECT setval('korvo_pcp.sq_numero_caixa', 1233)");
    const QString porta = QDir(pastaImpressao.path()).filePath(QStringLiteral("porta"));
    TEtiqueta e = job(1, porta);
    e.idLinhaProducao = 4;
    TGeraEtiquetaTesteira::CriarEtq(e);
    TGeraEtiquetaTesteira::aguardarTodas();
    QFile f(porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("00001234007\r\n"));
}

TEST_F(JobTest, SecondCopiesAndFailures)
{
    struct Caso {
        const char* nome;
        double layout;
        bool imprime;
        int segundaVia;                         // flag of the box afterwards
        int registros;                          // SEGUNDA_VIA rows afterwards
        QVector<QPair<QString, int>> mensagens; // text start and font size of each message
        bool impresso;
        QString porta = {}; // empty: a file
    };
    const QString erroGeracao = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r");
    // For a missing layout the flag and the row stay as approved, whereas the other failures set
    // the flag back to 0 and keep the row. The inactive layout brings two messages, its own and
    // then the generation error. With printing off the approval is never set up, so both values
    // are 0.
    const QVector<Caso> casos = {
        {"printed second copy", 1, true, 1, 1, {}, true},
        {"layout that does not exist keeps the record", 99, true, 1, 1,
         {{"Verifique a existência do Layout Informado(99)!", 20}}, false},
        {"failed generation undoes the flag, keeps the row, leaves no file", 2, true, 0, 1,
         {{erroGeracao + "2 - Quebrado!\r\r", 9}}, false},
        {"inactive layout: its message, then the generation error", 3, true, 0, 1,
         {{"O Layout Informado(3) encontra-se inativo! Por favor, verifique!", 20},
          {erroGeracao + "3 - Inativo!\r\rOperation aborted", 9}},
         false},
        {"not printing records nothing", 1, false, 0, 0, {}, false},
        {"a printer that is not plugged in", 1, true, 0, 1, {{"Problemas ao abrir a porta LPT9 da impressora !", 20}},
         false, "LPT9"},
        {"a unicode label the printer does not take", 4, true, 0, 1,
         {{"Problemas ao abrir conexão com a porta LPT9 da impressora !", 20}}, false, "LPT9"},
        {"a database error after the print file was written", 5, true, 0, 1, {{"data de uso recusada", 20}},
         false},
        {"a blank label is not printed and sends nothing", 6, true, 0, 1,
         {{"Problemas ao enviar dados para a impressora !", 20}}, false},
        {"a blank unicode label is not printed and sends nothing", 7, true, 0, 1,
         {{"Problemas ao abrir conexão com a porta ", 20}}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Box 5 is shared by the cases, so its flag and its second-copy rows are reset before each
        // one.
        admin->execute("UPDATE korvo_pcp.lote_entrada SET segunda_via = 0; DELETE FROM korvo_pcp.segunda_via");
        // A label that is printed was approved first, on the approver's connection.
        if (c.imprime)
            admin->execute("UPDATE korvo_pcp.lote_entrada SET segunda_via = 1 WHERE id_lote_entrada = 5;"
                           "INSERT INTO korvo_pcp.segunda_via (id_lote_entrada, id_motivo_segunda_via, estacao)"
                           " VALUES (5, 3, 'ESTACAO1')");
        testsupport::recorder().clear();
        const QString arquivo = QDir(pastaImpressao.path()).filePath(QStringLiteral("saida.prn"));
        // Without a port of its own a case prints to saida.prn, whose existence afterwards tells
        // whether the label went out.
        TEtiqueta e = job(c.layout, c.porta.isEmpty() ? arquivo : c.porta);
        e.imprimeTesteira = c.imprime;
        e.numeroCaixa = QStringLiteral("C5");
        e.seta2ViaImpressa = true;
        e.idLoteEntrada = 5;
        e.nomeTerminal = QStringLiteral("ESTACAO1");
        TGeraEtiquetaTesteira::CriarEtq(e);
        TGeraEtiquetaTesteira::aguardarTodas();
        EXPECT_EQ(db::selectValue("SELECT segunda_via FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 5", {}, kAdmin)
                      .asInteger(),
                  c.segundaVia);
        // The filter repeats the reason and the station of the approval, so a row that was kept
        // but altered would not be counted.
        EXPECT_EQ(db::selectValue("SELECT count(*) FROM korvo_pcp.segunda_via WHERE id_lote_entrada = 5"
                                  " AND id_motivo_segunda_via = 3 AND estacao = 'ESTACAO1'",
                                  {}, kAdmin)
                      .asInteger(),
                  c.registros);
        EXPECT_EQ(mensagens(c.mensagens), c.mensagens) << textos().join('|').toStdString();
        // every message plays the error sound
        EXPECT_EQ(testsupport::recorder().sounds.size(), size_t(c.mensagens.size()));
        EXPECT_EQ(QFile::exists(arquivo), c.impresso);
        // The output lies in the same folder as the print files, so it is removed first; whatever
        // the next check still finds is a print file that was not cleaned up.
        QFile::remove(arquivo);
        EXPECT_TRUE(QDir(pastaImpressao.path()).isEmpty());
        // A device name never becomes a file that takes the label.
        if (!c.porta.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.porta));
        }
    }
}

TEST_F(JobTest, ARawJobWithoutAQueueIsNotPrinted)
{
    OuvinteRaw escritorio;
    SpoolerTeste spooler;
    // iniciar() returns the reason why the spooler could not start, empty on success, and the test
    // is skipped with that reason. The one queue is called "Escritorio", so "generic" matches no
    // name and there is no default printer to fall back on.
    const QString motivo = spooler.iniciar({{QStringLiteral("Escritorio"), escritorio.porta()}});
    if (!motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    TEtiqueta e = job(1, QStringLiteral("generic"));
    e.numeroCaixa = QStringLiteral("C5");
    e.seta2ViaImpressa = true;
    e.idLoteEntrada = 5;
    TGeraEtiquetaTesteira::CriarEtq(e);
    TGeraEtiquetaTesteira::aguardarTodas();
    const QVector<QPair<QString, int>> esperadas = {
        {"Nenhuma impressora do spooler tem \"generic\" no nome e não há impressora padrão!", 20}};
    EXPECT_EQ(mensagens(esperadas), esperadas);
    // The flag starts at 0 in this test, so this shows that a job refused for lack of a queue does
    // not mark the box as a second copy.
    EXPECT_EQ(db::selectValue("SELECT segunda_via FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 5", {}, kAdmin)
                  .asInteger(),
              0);
}

// Print files: only in a folder of the user, and never created through a name someone planted.
TEST_F(JobTest, PrintFilesStayInTheUsersFolder)
{
    // A second folder holds the link's target and the output, leaving the label folder to the
    // print files.
    QTemporaryDir outra;
    const QString vitima = outra.filePath(QStringLiteral("arquivo-do-operador"));
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        QVector<QPair<QString, int>> mensagens;
        bool impresso;
    };
    const QString pasta = pastaImpressao.path();
    // The link is named etiqueta_C5, after the job's box number, and points to a file that does
    // not exist; writing through it would create that file. The label must still print. The
    // permissions case is not undone afterwards, so it has to stay last: a case after it would
    // find the open folder and be refused too.
    const QVector<Caso> casos = {
        {"a symlink planted under the print file's name",
         [&] { ASSERT_TRUE(QFile::link(vitima, QDir(pasta).filePath(QStringLiteral("etiqueta_C5")))); }, {}, true},
        {"a folder others may write to",
         [&] { QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777)); },
         {{QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r1 - Caixa!\r\r"
                          "A pasta de trabalho %1 pertence a outro usuário ou pode ser alterada por outros.")
               .arg(pasta),
           9}},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::recorder().clear();
        c.preparar();
        const QString porta = outra.filePath(QStringLiteral("saida.prn"));
        TEtiqueta e = job(1, porta);
        e.numeroCaixa = QStringLiteral("C5");
        TGeraEtiquetaTesteira::CriarEtq(e);
        TGeraEtiquetaTesteira::aguardarTodas();
        EXPECT_EQ(mensagens(c.mensagens), c.mensagens) << textos().join('|').toStdString();
        // Checked in both cases: the link's target must not have come into being, whether or not
        // the label was printed.
        EXPECT_FALSE(QFile::exists(vitima));
        QFile f(porta);
        // The job brings its own number, so layout 1 prints "C5" rather than one from the
        // sequence. A missing output file reads as empty, which is what the refused case expects.
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), c.impresso ? QByteArray("C5\r\n") : QByteArray());
        f.close();
        QFile::remove(porta);
    }
}

} // namespace
