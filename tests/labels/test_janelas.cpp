// The label windows: second copy, graphics packages, port dialogs and the station's label messages.
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "framework/QueryTableModel.h"
#include "framework/U_PesquisaGlobal5.h"
#include "labels/EtiquetaEstacao.h"
#include "labels/U_Impressao2Via.h"
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/Transporte.h"
#include "labels/U_PortaImpressao.h"
#include "tests/support/DbFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace desossa;
using namespace desossa::labels;
using testsupport::recorder;

// Readable failures.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// What the recorder saw: "class|text|font size|buttons" per window, "icon|text" per message box.
QStringList vistos()
{
    // The list is indexed by the icon's numeric value, so its order is part of the check. value()
    // gives an empty name for a number outside the list instead of asserting.
    static const QStringList icones{"none", "information", "warning", "error", "question"};
    QStringList out;
    for (const testsupport::ShownDialog& d : recorder().dialogs()) {
        // A window becomes four fields, with the buttons joined by commas. A window without text
        // or buttons therefore reads "class||0|" when its font size is 0.
        if (d.kind == QLatin1String("window"))
            out << QStringLiteral("%1|%2|%3|%4").arg(d.className, d.text).arg(d.fontSize).arg(d.buttons.join(QLatin1Char(',')));
        else
            out << icones.value(int(d.icon)) + QLatin1Char('|') + d.text;
    }
    return out;
}

// Builds the exact line vistos() makes for this window, so one comparison covers class, text, font
// size 20 and the single "&OK" button.
QString mensagemEtiqueta(const QString& texto)
{
    return QStringLiteral("desossa::TF_ImpressaoEtiquetasMensagem|") + texto + QStringLiteral("|20|&OK");
}

// The "<missing>" marker keeps a file that cannot be opened apart from an empty one, which gives
// an empty array. Tests compare against it to show that nothing was written.
QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE returns from this helper only; the calling test goes on with a recorded failure.
// Truncating drops the previous case's bytes, and the file is closed on return, so the window
// under test reads the complete content.
void gravar(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs the test with an empty working folder, whose printer folder holds PORT.INI and
// PORTIMPRESSORA.INI, and another empty current directory, where nothing may be written.
class PastaTrabalho {
public:
    PastaTrabalho() : anterior_(QDir::currentPath())
    {
        // The variable has to be set before pastaImpressora() is called below, so that the printer
        // folder is made under pasta_, where caminho() looks. gravar() needs that folder to exist
        // already, because QFile does not create directories.
        qputenv("DESOSSA_WORK_DIR", pasta_.path().toLocal8Bit());
        QDir::setCurrent(atual_.path());
        desossa::labels::pastaImpressora(); // created private
    }
    // The emptiness check comes first, while atual_ still exists. The former directory is restored
    // before the members are destroyed, so the process is not left standing in a removed folder,
    // and the variable is cleared so that later tests do not inherit a dead path.
    ~PastaTrabalho()
    {
        EXPECT_TRUE(QDir(atual_.path()).isEmpty());
        QDir::setCurrent(anterior_);
        qunsetenv("DESOSSA_WORK_DIR");
    }
    QString caminho(const QString& nome) const
    {
        return QDir(pasta_.path() + QStringLiteral("/impressora")).filePath(nome);
    }

private:
    // Members are built in this order, so both temporary folders exist before the constructor body
    // uses them, and anterior_ holds the directory from before the change.
    QTemporaryDir pasta_;
    QTemporaryDir atual_;
    QString anterior_;
};

// ---------------------------------------------------------------- second copy

class SegundaViaTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Box 10 is the one expected to open: 11 has expedido = 1 and 12 is tied to an order item
        // (5). Reason 2 has an empty description on purpose, to exercise the not-found message for
        // a row that does exist.
        sql("INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (1, '42', 'Picanha');"
            "INSERT INTO korvo_pcp.parametro_lote (id_parametro_lote, numero_lote) VALUES (1, 'L7');"
            "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote,"
            " quantidade, peso, tara_total, usuario_criacao, data_producao, expedido, id_item_pedido_lote) VALUES"
            " (10, 'C10', 1, 1, 1234, 12.5, 0.75, 'OPER', '2024-03-05', 0, NULL),"
            " (11, 'C11', 1, 1, 1, 1, 0, 'OPER', '2024-03-05', 1, NULL),"
            " (12, 'C12', 1, 1, 1, 1, 0, 'OPER', '2024-03-05', 0, 5);"
            "INSERT INTO korvo_pcp.motivo_segunda_via VALUES (1, 'Rasgada'), (2, ''), (3, 'Ilegível')");
    }
    // Shows the dialog for a box the way the return window does (its messages go to the recorder).
    std::unique_ptr<TF_Impressao2Via> abrir(int idLote)
    {
        // The box id must be in place before show(), since the dialog loads or refuses the box
        // when shown. Events are processed so that queued work is finished before the caller
        // looks; the returned dialog may therefore already be closed.
        auto d = std::make_unique<TF_Impressao2Via>();
        d->idLoteEntrada = idLote;
        d->show();
        QApplication::processEvents();
        return d;
    }
};

TEST_F(SegundaViaTest, ShowsOnlyABoxStillInStock)
{
    const QString inexistente = mensagemEtiqueta(
        QStringLiteral("Número de Etiqueta inexistente ou já expedida!\nCaso a etiqueta for expedida, utilize a reimpressão."));
    struct Caso {
        int idLote;
        QStringList vistos;
        bool aberto;
    };
    // Box 99 has no row at all, and gives the same message as the shipped box 11 and the box 12
    // tied to an order. Each refusal must leave exactly one message and a closed, rejected dialog.
    for (const Caso& c : QVector<Caso>{{10, {}, true}, {11, {inexistente}, false}, {12, {inexistente}, false},
                                       {99, {inexistente}, false}}) {
        SCOPED_TRACE(c.idLote);
        recorder().clear();
        auto d = abrir(c.idLote);
        EXPECT_EQ(vistos(), c.vistos);
        EXPECT_EQ(d->isVisible(), c.aberto);
        if (!c.aberto) {
            EXPECT_EQ(d->result(), QDialog::Rejected);
        }
    }
    auto d = abrir(10);
    const QStringList detalhes = {d->lblProduto->text(),    d->lblLote->text(),     d->lblQuantidade->text(),
                                  d->lblPesoBruto->text(),  d->lblTara->text(),     d->lblPesoLiquido->text(),
                                  d->lblUsuario->text(),    d->lblDataProducao->text(), d->lblNumeroSerie->text()};
    // The gross weight is the stored weight plus the tare: 12.5 + 0.75 = 13.250, while 12.500 is
    // shown as net. The quantity 1234 gets a thousands comma and the date is written day first.
    EXPECT_EQ(detalhes, (QStringList{"00042 - Picanha", "L7", "1,234", "13.250", "0.750", "12.500", "OPER", "05/03/2024",
                                     "C10"}));
}

// Codes are padded to five digits, never cut.
TEST_F(SegundaViaTest, ProductCodeIsPaddedNotCut)
{
    struct Caso {
        const char* codigo;
        const char* mostrado;
    };
    // One code shorter than five digits, one of exactly five and one longer. "7" gains four zeros,
    // while the seven digits of "1234567" come through whole.
    for (const Caso c : {Caso{"7", "00007 - Picanha"}, Caso{"12345", "12345 - Picanha"},
                         Caso{"1234567", "1234567 - Picanha"}}) {
        SCOPED_TRACE(c.codigo);
        sql(QStringLiteral("UPDATE korvo_ven.produto SET codigo_produto = '%1'")
                .arg(QString::fromLatin1(c.codigo)));
        auto d = abrir(10);
        EXPECT_EQ(d->lblProduto->text(), QString::fromLatin1(c.mostrado));
    }
}

TEST_F(SegundaViaTest, ReasonIsCheckedOnEnterAndRequiredForOk)
{
    const QString naoLocalizado = mensagemEtiqueta(QStringLiteral("Motivo Impressão 2ª Via não Localizado!"));
    const QString obrigatorio = mensagemEtiqueta(QStringLiteral("É obrigatório informar o motivo da 2ª Via da Etiqueta!"));
    enum Acao { Enter, Ok };
    struct Caso {
        const char* nome;
        QString digitado;
        Acao acao;
        QStringList vistos;
        QString campo;
        QString descricao;
        bool aceito;
    };
    // A blank or zero reason is refused and the field is emptied, whereas an unknown reason such
    // as "9" stays in the field. " 3 " is accepted and keeps its spaces. For "9" on OK the single
    // message shows that the not-found check does not go on to the "obrigatório" one.
    const QVector<Caso> casos = {
        {"known reason on Enter", "1", Enter, {}, "1", "Rasgada", false},
        {"known reason on OK", " 3 ", Ok, {}, " 3 ", "Ilegível", true},
        {"empty reason", "  ", Ok, {obrigatorio}, "", "", false},
        {"zero is no reason", "0", Ok, {obrigatorio}, "", "", false},
        {"empty description is not found", "2", Enter, {naoLocalizado}, "2", "", false},
        {"unknown reason stops OK after one message", "9", Ok, {naoLocalizado}, "9", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto d = abrir(10);
        // Cleared after the dialog is open, so that what is compared comes from the key or click
        // alone.
        recorder().clear();
        // A stale description is planted first. No case expects "antiga", so a path that forgets
        // to refresh or clear the description fails.
        d->txtMotivo->setText(QStringLiteral("antiga"));
        d->edtMotivo->setFocus();
        d->edtMotivo->setText(c.digitado);
        if (c.acao == Enter)
            QTest::keyClick(d->edtMotivo, Qt::Key_Return);
        else
            d->SpeedButton2->click();
        EXPECT_EQ(vistos(), c.vistos);
        EXPECT_EQ(d->edtMotivo->text(), c.campo);
        EXPECT_EQ(d->txtMotivo->text(), c.descricao);
        // Acceptance and visibility are checked together: the dialog closes when the reason is
        // accepted and stays open after a refusal or a plain Enter.
        EXPECT_EQ(d->result() == QDialog::Accepted, c.aceito);
        EXPECT_EQ(d->isVisible(), !c.aceito);
    }
}

TEST_F(SegundaViaTest, ReasonSearchFillsTheFieldAndChecksIt)
{
    enum Gatilho { F3, Botao };
    struct Caso {
        const char* nome;
        Gatilho gatilho;
        int linha; // row chosen in the search; -1 cancels
        QString campo;
        QString descricao;
        QStringList vistos;
    };
    // Rows count from 0, so row 2 is reason 3 and row 1 is the reason with the empty description.
    // That one still fills the field with "2" but brings the not-found message. Cancelling leaves
    // the "7" typed beforehand and checks nothing, although no reason 7 exists.
    const QVector<Caso> casos = {
        {"F3, first reason", F3, 0, "1", "Rasgada", {}},
        {"button, third reason", Botao, 2, "3", "Ilegível", {}},
        {"reason with an empty description", Botao, 1, "2", "",
         {mensagemEtiqueta(QStringLiteral("Motivo Impressão 2ª Via não Localizado!"))}},
        {"cancelled search keeps the field", F3, -1, "7", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto d = abrir(10);
        recorder().clear();
        d->edtMotivo->setText(QStringLiteral("7"));
        d->edtMotivo->setFocus();
        QStringList colunas;
        int linhas = 0;
        // The handler plays the operator in the search window and must be registered before the
        // key or click that opens it. It captures locals by reference, which holds because the
        // window is opened and answered within that key or click.
        recorder().answerWindow([&](QDialog& w) {
            auto& p = static_cast<TF_PesquisaGlobal5&>(w);
            for (int col = 0; col < p.Query->columnCount(); ++col)
                colunas << p.Query->headerData(col, Qt::Horizontal).toString();
            linhas = p.Query->rowCount();
            if (c.linha < 0) {
                p.B_Cancela->click();
            } else {
                // The row is made current before OK is pressed, because the choice is taken from
                // the grid's current row.
                p.DBGrid1->setCurrentIndex(p.Query->index(c.linha, 0));
                p.B_OK->click();
            }
            return p.result();
        });
        if (c.gatilho == F3)
            QTest::keyClick(d->edtMotivo, Qt::Key_F3);
        else
            d->btnPesquisaMotivo->click();
        EXPECT_EQ(colunas, (QStringList{"Código", "Descrição"}));
        EXPECT_EQ(linhas, 3);
        EXPECT_EQ(d->edtMotivo->text(), c.campo);
        EXPECT_EQ(d->txtMotivo->text(), c.descricao);
        // The search window is recorded first, with no text, font size 0 and no buttons. A message
        // about the chosen reason can only follow it, so the order of the list is checked as well.
        QStringList esperados{QStringLiteral("desossa::TF_PesquisaGlobal5||0|")};
        esperados += c.vistos;
        EXPECT_EQ(vistos(), esperados);
    }
}

// ---------------------------------------------------------------- graphics packages

class PacotesTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Package 3 has no files, which the port test below relies on. Layout 7 is active but
        // absent from list 99, so a link to it must not mark a package. The list is inserted as 6,
        // 5 while the grid is expected to show 5, 6.
        sql("INSERT INTO korvo_pcp.pacote_grf VALUES (1, 'Logos'), (2, 'Selos'), (3, 'Vazio');"
            "INSERT INTO korvo_pcp.arquivos_grf VALUES (11, 1, 'A.GRF', '~DGA,1,1,FF'), (21, 2, 'B.GRF', '~DGB,1,1,00');"
            "INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES"
            " (5, 'Caixa', 1), (6, 'Pallet', 1), (7, 'Outro', 1)");
        // Value lists belong to the workstation's session.
        sessionSql("INSERT INTO korvo.clausula_in (chave, numero) VALUES (99, 6), (99, 5)");
    }
    // Column 0 carries the check boxes in both the package grid and the file grid, so this helper
    // serves both. Like coluna(), it needs a filled cell in each row, because item() returns null
    // for a cell that was never set.
    static QList<bool> marcas(QTableWidget* g)
    {
        QList<bool> out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << (g->item(r, 0)->checkState() == Qt::Checked);
        return out;
    }
    static QStringList coluna(QTableWidget* g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, c)->text();
        return out;
    }
    // Google Test builds a new fixture object per test, so each test gets its own folders. As a
    // member it is ready before SetUp() runs and is checked and removed after TearDown().
    PastaTrabalho pasta;
};

TEST_F(PacotesTest, PackagesOfTheLayoutsInUseArePreselected)
{
    struct Caso {
        const char* nome;
        const char* vinculos;
        QList<bool> marcas;
    };
    // With (5, 1), (6, 1), (6, 3) package 1 is reached twice and must stay marked rather than
    // toggle back. In (5, 0), (6, 2) no package 0 exists, and the search must carry on to mark
    // package 2. In (7, 1), (5, 2) layout 7 is not in list 99, so only package 2 is marked.
    const QVector<Caso> casos = {
        {"no layout linked", "", {false, false, false}},
        {"a package shared by two layouts and one of its own", "(5, 1), (6, 1), (6, 3)", {true, false, true}},
        {"a link to a missing package does not hide the next", "(5, 0), (6, 2)", {false, true, false}},
        {"layouts not in use count for nothing", "(7, 1), (5, 2)", {false, true, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("DELETE FROM korvo_ven.layout_exp_grf");
        // Without links the statement would end after VALUES and be invalid SQL, so the insert is
        // skipped.
        if (*c.vinculos)
            sql(QStringLiteral("INSERT INTO korvo_ven.layout_exp_grf VALUES ") + QLatin1String(c.vinculos));
        TF_ImpressaoEtiquetaInternaGRF w;
        // The second page is selected before showing, so that index 0 afterwards proves that
        // showing the window goes back to the first page.
        w.PageControl->setCurrentIndex(1);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(coluna(w.gridPacotes, 1), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(marcas(w.gridPacotes), c.marcas);
        EXPECT_EQ(coluna(w.gridLayouts, 0), (QStringList{"5", "6"}));
        EXPECT_EQ(w.PageControl->currentIndex(), 0);
        EXPECT_TRUE(w.btnArquivos->isEnabled());
    }
    // With no packages left there is nothing to choose from, and the files button must be
    // disabled.
    sql("DELETE FROM korvo_pcp.pacote_grf");
    TF_ImpressaoEtiquetaInternaGRF vazia;
    vazia.show();
    QApplication::processEvents();
    EXPECT_FALSE(vazia.btnArquivos->isEnabled());
}

TEST_F(PacotesTest, SelectionButtons)
{
    sql("INSERT INTO korvo_ven.layout_exp_grf VALUES (5, 2)");
    struct Caso {
        QString botao;
        QList<bool> marcas;
    };
    const QVector<Caso> casos = {{"Selecionar Todos", {true, true, true}},
                                 {"Desmarcar Todos", {false, false, false}},
                                 {"Inverter Seleção", {true, false, true}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao.toStdString());
        TF_ImpressaoEtiquetaInternaGRF w;
        w.show();
        QApplication::processEvents();
        ASSERT_EQ(marcas(w.gridPacotes), (QList<bool>{false, true, false}));
        // The button is looked up by its caption, so a changed caption fails at the assertion
        // below instead of crashing on a null pointer.
        QPushButton* botao = nullptr;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == c.botao)
                botao = b;
        ASSERT_NE(botao, nullptr);
        botao->click();
        EXPECT_EQ(marcas(w.gridPacotes), c.marcas);
    }
}

TEST_F(PacotesTest, FilesNeedAPortAndAPackageWithFiles)
{
    struct Caso {
        const char* nome;
        QByteArray portIni; // empty: no PORT.INI
        QList<bool> marcas;
        QStringList vistos;
        QString porta;      // port handed to the send window
        QStringList arquivos;
    };
    // Seven characters, the length of "[PORTA]", are cut from the first line and the rest is
    // trimmed: "[PORTA]  LPT2 \r" gives "LPT2". "[PORT" has only five, which leaves an empty port;
    // that still opens the send window, unlike a missing PORT.INI, which is an error.
    const QVector<Caso> casos = {
        {"no PORT.INI", {}, {true, true, false}, {"error|A porta de impressão não foi selecionada!"}, {}, {}},
        {"only a package without files", "[PORTA] LPT1", {false, false, true},
         {"warning|É Necessário selecionar ao menos um pacote com arquivo!"}, {}, {}},
        {"port and files", "[PORTA]  LPT2 \r\nresto", {true, true, false}, {"desossa::labels::TF_ImpressaoEtiquetaInternaGRF_Enviar||0|"},
         "LPT2", {"A.GRF", "B.GRF"}},
        {"a first line shorter than the prefix gives an empty port", "[PORT", {true, false, false},
         {"desossa::labels::TF_ImpressaoEtiquetaInternaGRF_Enviar||0|"}, "", {"A.GRF"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The folder lives for the whole test, so the previous case's file has to go before the
        // "no PORT.INI" condition can hold.
        QFile::remove(pasta.caminho(QStringLiteral("PORT.INI")));
        if (!c.portIni.isEmpty())
            gravar(pasta.caminho(QStringLiteral("PORT.INI")), c.portIni);
        TF_ImpressaoEtiquetaInternaGRF w;
        w.show();
        QApplication::processEvents();
        // Sets each row explicitly, so the outcome does not depend on what the window preselected.
        for (int r = 0; r < c.marcas.size(); ++r)
            w.gridPacotes->item(r, 0)->setCheckState(c.marcas[r] ? Qt::Checked : Qt::Unchecked);
        recorder().clear();
        QString porta;
        QStringList arquivos;
        // Notes what the send window was given and closes it with 0, so nothing is sent here. In
        // the cases that end in a message box the send window does not open, and porta and
        // arquivos stay empty.
        recorder().answerWindow([&](QDialog& d) {
            auto& e = static_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar&>(d);
            porta = e.porta;
            arquivos = coluna(e.gridArquivos, 1);
            // all_of is also true for an empty grid; the comparison of the file names after the
            // click is what catches that.
            EXPECT_TRUE(std::ranges::all_of(marcas(e.gridArquivos), [](bool m) { return m; }));
            return 0;
        });
        w.btnArquivos->click();
        EXPECT_EQ(vistos(), c.vistos);
        // QString treats null and empty as equal, so this line cannot tell an empty port from no
        // window at all. The list of windows compared just above does.
        EXPECT_EQ(porta, c.porta);
        EXPECT_EQ(arquivos, c.arquivos);
    }
}

TEST_F(PacotesTest, SendingLogsEachFileAndKeepsFailuresMarked)
{
    const QString arquivoPorta = pasta.caminho(QStringLiteral("impressora.prn"));
    struct Caso {
        const char* nome;
        QString porta;
        QStringList vistos;
        QStringList log;
        QStringList status;
        QList<bool> marcas;
        QByteArray recebido; // what the port holds afterwards (each file reopens it)
    };
    // GENERIC gives one error per file plus the closing warning, three messages for two files. The
    // last port lies in a folder "sem" that does not exist, so opening fails for each file, which
    // shows in the log but not in a message box of its own.
    const QVector<Caso> casos = {
        {"file port", arquivoPorta,
         {"information|Procedimento de Envio concluído!"},
         {"SUCESSO: Arquivo A.GRF OK!", "SUCESSO: Arquivo B.GRF OK!"},
         {"Enviado com sucesso!", "Enviado com sucesso!"},
         {false, false},
         "~DGB,1,1,00"},
        {"GENERIC is refused for every file", "GENERIC",
         {"error|Porta inválida! (GENERIC)", "error|Porta inválida! (GENERIC)",
          "warning|Procedimento de Envio concluído com falhas, verifique e tente novamente!"},
         {"FALHA: Operation aborted. Arquivo A.GRF", "FALHA: Operation aborted. Arquivo B.GRF"},
         {"Falhou", "Falhou"},
         {true, true},
         "<missing>"},
        {"a port that cannot be opened", pasta.caminho(QStringLiteral("sem/pasta")),
         {"warning|Procedimento de Envio concluído com falhas, verifique e tente novamente!"},
         {"FALHA: Acesso Negado. Arquivo A.GRF", "FALHA: Acesso Negado. Arquivo B.GRF"},
         {"Falhou", "Falhou"},
         {true, true},
         "<missing>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("DELETE FROM korvo_pcp.arquivos_grf_impressao");
        // Puts packages 1 and 2 in list 1, from which the send window loads its files. The test
        // fills it directly because the package window is not used here. Only key 1 is replaced;
        // list 99 with the layouts stays.
        sessionSql("DELETE FROM korvo.clausula_in WHERE chave = 1;"
                   "INSERT INTO korvo.clausula_in (chave, numero) VALUES (1, 1), (1, 2)");
        // The port file must be gone beforehand, so that "<missing>" in the failing cases means
        // this case wrote nothing.
        QFile::remove(arquivoPorta);
        TF_ImpressaoEtiquetaInternaGRF_Enviar w(c.porta);
        ASSERT_TRUE(w.carregarArquivos());
        recorder().clear();
        w.btnEnviar->click();
        EXPECT_EQ(vistos(), c.vistos);
        EXPECT_EQ(w.memoLog->toPlainText().split(QLatin1Char('\n')), c.log);
        EXPECT_EQ(coluna(w.gridArquivos, 4), c.status);
        EXPECT_EQ(marcas(w.gridArquivos), c.marcas);
        EXPECT_EQ(conteudo(arquivoPorta), c.recebido);
        // The print log is insert-only for the plant login: read it as the superuser.
        db::Query q(adminConn, QStringLiteral("SELECT id_arquivos_grf, descricao_pacote, nome_arquivo,"
                                              " (usuario_impressao = 'postgres')::int,"
                                              " estacao_trabalho, porta_impressao, (data_impressao IS NOT NULL)::int"
                                              "  FROM korvo_pcp.arquivos_grf_impressao"
                                              " ORDER BY id_arquivos_grf_impressao"));
        q.open();
        QStringList registros;
        for (; !q.eof(); q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i)
                r << q.field(i).asString();
            registros << r.join(QLatin1Char('|'));
        }
        // The first "1" says the user column matched and the last that a print date was stored;
        // the date itself varies, so only its presence is checked. A full row reads
        // "11|Logos|A.GRF|1|station|port|1".
        const QString sufixo = QStringLiteral("|1|") + NomeEstacao() + QLatin1Char('|') + c.porta + QStringLiteral("|1");
        // Where nothing reached the port, the print log must stay empty: a failed file is reported
        // in the window but not recorded in the database.
        const QStringList esperados = c.recebido == "<missing>"
                                          ? QStringList()
                                          : QStringList{"11|Logos|A.GRF" + sufixo, "21|Selos|B.GRF" + sufixo};
        EXPECT_EQ(registros, esperados);
        // Sending again sends only what is still marked.
        recorder().clear();
        // After a failure the files are still marked, so the same number of messages comes again.
        // After a success nothing is marked, and the only message is the request to select a file.
        w.btnEnviar->click();
        if (c.marcas.contains(true)) {
            EXPECT_EQ(vistos().size(), c.vistos.size());
        } else {
            EXPECT_EQ(vistos(), QStringList{"warning|É Necessário selecionar ao menos um arquivo!"});
        }
    }
}

// ---------------------------------------------------------------- port dialogs

TEST(PortaImpressao, OkReplacesPortIniWithTheSingleLine)
{
    struct Caso {
        const char* nome;
        QByteArray antes; // empty: no PORT.INI
        QString mostrado; // combo text after showing
        QString escolhido;
        QByteArray depois;
        QStringList vistos;
    };
    // The first seven characters are dropped whatever they are, so "[F_PesagemQuarteioImpressora]"
    // shows as "gemQuarteioImpressora]". OK then replaces the whole file, section and key
    // included, with one line. The refused empty choice must leave the old bytes untouched.
    const QVector<Caso> casos = {
        {"no file", {}, "PRN", "LPT1", "[PORTA] LPT1", {}},
        {"own line read back trimmed", "[PORTA]  COM2 \r\n", "COM2", "TSPRN", "[PORTA] TSPRN", {}},
        {"station section replaced", "[F_PesagemQuarteioImpressora]\nPORT=LPT3\n", "gemQuarteioImpressora]", "GENERIC",
         "[PORTA] GENERIC", {}},
        {"a short line gives an empty port", "[PORT", "", "COM4", "[PORTA] COM4", {}},
        {"empty choice is refused and leaves the file", "[PORTA] LPT2", "LPT2", "", "[PORTA] LPT2",
         {"error|A porta de impressão não foi selecionada!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new folder for each case, so no PORT.INI carries over. It is declared before the
        // dialog and thus destroyed after it, which lets its final check cover the dialog's whole
        // life.
        PastaTrabalho pasta;
        recorder().clear();
        if (!c.antes.isEmpty())
            gravar(pasta.caminho(QStringLiteral("PORT.INI")), c.antes);
        TF_PortaImpressao d;
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.ComboBox1->currentText(), c.mostrado);
        d.ComboBox1->setCurrentText(c.escolhido);
        d.b_OK->click();
        EXPECT_EQ(vistos(), c.vistos);
        EXPECT_EQ(conteudo(pasta.caminho(QStringLiteral("PORT.INI"))), c.depois);
        EXPECT_EQ(d.result() == QDialog::Accepted, c.vistos.isEmpty());
        // Reads the port back through the function itself, closing the round trip: the chosen port
        // after OK, and the former LPT2 after the refusal.
        EXPECT_EQ(portaArquivoIni(), c.vistos.isEmpty() ? c.escolhido : QStringLiteral("LPT2"));
    }
}

TEST(PortaImpressao, StationDialogKeepsItsPortInIniFiles)
{
    PastaTrabalho pasta;
    {
        TF_PesagemQuarteioImpressora d; // no PORT.INI: the first item
        EXPECT_EQ(d.porta(), "PRN");
        // Chosen before show(), so LPT3 in the file also proves that showing the dialog does not
        // reset the choice. The block ends this dialog before the next one is created.
        d.ComboBox1->setCurrentText(QStringLiteral("LPT3"));
        d.show();
        d.accept();
    }
    EXPECT_EQ(conteudo(pasta.caminho(QStringLiteral("PORT.INI"))), "[F_PesagemQuarteioImpressora]\nPORT=LPT3\n");

    TF_PesagemQuarteioImpressora d; // created with the port written on closing
    EXPECT_EQ(d.porta(), "LPT3");
    struct Caso {
        QByteArray portImpressora; // empty: no PORTIMPRESSORA.INI
        QString porta;
    };
    // The key counts only under its own section: COM3 under "[Outra]" is ignored and the port
    // falls back to PRN, as it does without a file. The CRLF line endings must not end up in the
    // port name.
    for (const Caso& c : QVector<Caso>{{"[F_PesagemDesossaDetalhe]\r\nPORTIMPRESSORA=COM2\r\n", "COM2"},
                                       {"[Outra]\nPORTIMPRESSORA=COM3\n", "PRN"},
                                       {{}, "PRN"}}) {
        SCOPED_TRACE(c.porta.toStdString());
        QFile::remove(pasta.caminho(QStringLiteral("PORTIMPRESSORA.INI")));
        if (!c.portImpressora.isEmpty())
            gravar(pasta.caminho(QStringLiteral("PORTIMPRESSORA.INI")), c.portImpressora);
        // LPT1 is not an expected result in any case, so a call that left the combo box alone
        // would fail.
        d.ComboBox1->setCurrentText(QStringLiteral("LPT1")); // the operator's choice ends with the station window
        d.carregarPortaEstacao();
        EXPECT_EQ(d.porta(), c.porta);
    }
}

// ---------------------------------------------------------------- station label messages

TEST(EtiquetaEstacao, MissingOrInactiveLayoutShowsTheStationMessage)
{
    struct Caso {
        const char* nome;
        std::function<void(ErroEtiquetaEstacao&)> imprimir;
        QString texto;
        bool erroUSB;
    };
    // The leitorUSB flag is set on one destination and one line and left alone on the others, so
    // that erroUSB can be seen to follow it and not the kind of error. The inactive destination is
    // named by its number, 900, the inactive line by its description, "Caixa".
    EtiquetaDestino semLayout;
    EtiquetaDestino inativo;
    inativo.layout = 900;
    inativo.ativo = 0;
    inativo.leitorUSB = true;
    EtiquetaLinha linhaSemLayout;
    linhaSemLayout.leitorUSB = true;
    EtiquetaLinha linhaInativa;
    linhaInativa.idLayout = 901;
    linhaInativa.descricaoEtiqueta = QStringLiteral("Caixa");
    // The lambdas give the destination and line functions one signature. They capture the label
    // objects by reference, so those must stay declared above the table. The trailing space in the
    // inactive texts is part of the message.
    const QVector<Caso> casos = {
        {"destination without layout", [&](ErroEtiquetaEstacao& e) { imprimirEtiquetaDestino(semLayout, e); },
         "É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!", false},
        {"inactive destination layout", [&](ErroEtiquetaEstacao& e) { imprimirEtiquetaDestino(inativo, e); },
         "O Layout (900) encontra-se inativo! Por favor, verifique! ", true},
        {"line without layout", [&](ErroEtiquetaEstacao& e) { imprimirEtiquetaLinha(linhaSemLayout, e); },
         "É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!", true},
        {"inactive line layout", [&](ErroEtiquetaEstacao& e) { imprimirEtiquetaLinha(linhaInativa, e); },
         "O Layout (Caixa) encontra-se inativo! Por favor, verifique! ", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recorder().clear();
        // A new object for each case, so v_erro and erroUSB cannot be left over from the previous
        // one.
        ErroEtiquetaEstacao erro;
        c.imprimir(erro);
        // The expected list has one entry, so a second window would fail too, and one sound must
        // go with the message.
        EXPECT_EQ(vistos(), QStringList{"desossa::TF_Mensagem|" + c.texto + "|15|&Ok <F5>"});
        EXPECT_EQ(recorder().sounds.size(), 1u);
        EXPECT_TRUE(erro.v_erro);
        EXPECT_EQ(erro.erroUSB, c.erroUSB);
    }
}

} // namespace
