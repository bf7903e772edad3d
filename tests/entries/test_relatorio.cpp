/*
 * Prints and previews the weighing report through its real window and judges it by what arrives in
 * the PDF. The rows that SetUp adds to the base fixture fix the weights and tares the expected
 * texts are worked out from. A test sets the window's options, points its printer at a file in a
 * temporary directory, queues an answer for the dialog and then clicks, because the click blocks
 * until that dialog is answered. External tools turn the PDF back into text or a list of images,
 * so layout positions are not checked, only content and page numbers.
 */
#include "tests/entries/EntriesFixture.h"

#include "entries/U_PesagemDesossaImpressao.h"
#include "framework/U_Preview.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using entriestest::EntriesTest;
using testsupport::recorder;

namespace {

// Weighings of item 1001: PICANHA in qualities A and B with two tare pairs in A, ALCATRA in A.
class RelatorioTest : public EntriesTest {
protected:
    // The base SetUp runs first because the UPDATE and the weighings refer to orders and items it
    // has created. ALCATRA has NULL tares on purpose: it must print a mean tare of 0.000 and still
    // count as a piece.
    void SetUp() override
    {
        EntriesTest::SetUp();
        sql(QStringLiteral(
            "UPDATE korvo_pcp.ordem_producao SET placa = 'ABC1234', numero_certificado = 'CERT-9';"
            "INSERT INTO korvo_pec.especie_gado VALUES (1, 'BOVINO');"
            "INSERT INTO korvo_pec.qualidade_carcaca VALUES (1, 'A'), (2, 'B');"
            "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, sequencial_produto,"
            " id_especie_gado, id_qualidade_carcaca, tara_gancheira, tara_carretilha) VALUES"
            " (1, 1001, 10.5, 100, 1, 1, 1, 2), (2, 1001, 12, 100, 1, 1, 1, 2), (3, 1001, 7.25, 100, 1, 1, 1, 3),"
            " (4, 1001, 1234.5, 100, 1, 2, 1, 2), (5, 1001, 3, 200, 1, 1, NULL, NULL);"));
    }

    // Prints through the window (confirming its print dialog) to a PDF and returns its text
    // with blanks collapsed.
    QString imprime(bool analitico, bool quebra, const db::Value& data = db::Value())
    {
        // The date has to match that of item 1001 for the report to find rows; a null `data`
        // stands for today, and one test passes yesterday to get an empty report.
        TF_PesagemDesossaImpressao w({1, data.isNull() ? QDate::currentDate() : data.asDate(), 1001});
        (analitico ? w.rbAnalitico : w.rbSintetico)->setChecked(true);
        w.chkQuebraQualidade->setChecked(quebra);
        w.Printer.setOutputFormat(QPrinter::PdfFormat);
        w.Printer.setOutputFileName(dir.filePath(QStringLiteral("relatorio.pdf")));
        // A test may print twice to this same name. Without the removal, a run that prints nothing
        // would be read as the previous run's text.
        QFile::remove(w.Printer.outputFileName());
        // The answer must be queued before the click, since the print dialog opens and is answered
        // inside it.
        recorder().answerWindow([](QDialog&) { return int(QDialog::Accepted); });
        w.B_Imprime->click();
        return textoPdf(w.Printer.outputFileName());
    }

    // The text of a PDF with blanks collapsed; empty when there is no such file.
    static QString textoPdf(const QString& arquivo)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), arquivo, QStringLiteral("-")});
        // A tool that does not start, takes over 30 seconds or exits with an error, as it does for
        // a missing file, gives the empty string that callers read as nothing printed.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QString();
        // Ligatures of the PDF font ("ﬁ") come back as their letters.
        QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        // Line breaks become single spaces too, so an expected text may run across several lines
        // of the page.
        return text.simplified();
    }

    // The fixture is built anew for each test, so files do not carry over between tests; the
    // directory is deleted with it.
    QTemporaryDir dir;
};

} // namespace

TEST_F(RelatorioTest, AnaliticoComQuebraDeQualidade)
{
    const QString t = imprime(true, true);
    // Quality A has the tare pairs 1+2 and 1+3, so this whole list comes twice; quality B has one
    // pair and its weight comes once.
    const QString pesosA = QStringLiteral("10.500 - 12.000 - 7.250 -");
    // One detail line per distinct tare pair, each with every weight of the product and quality.
    EXPECT_EQ(t.count(pesosA), 2) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("1,234.500 -")), 1);
    // The figures follow from SetUp: 10.5 + 12 + 7.25 = 29.75 for A, plus 1234.5 for B gives
    // 1264.25, plus 3 of ALCATRA gives 1267.25. The mean tare of PICANHA is (3 + 3 + 4 + 3) / 4 =
    // 3.25. Decimals differ by line here: product and species totals show two, subtotals and the
    // grand total three.
    for (const char* esperado : {
             "Resumo de Pesagem para Desossa - Analítico", "Ordem de Produção: 1001", "Procedência: FAZENDA BOA VISTA",
             "Placa: ABC1234", "Total Estimado: 100.000", "N. Certificado: CERT-9", "Espécie: BOVINO",
             "Produto: 100 PICANHA", "Qualidade: A Subtotal 3.00 Peças 29.750 Kg",
             "Qualidade: B Subtotal 1.00 Peças 1,234.500 Kg",
             "Total do Produto: 4.00 Peças 1,264.25 Kg Tara Média 3.250 Kg", "Produto: 20 ALCATRA",
             "Total do Produto: 1.00 Peças 3.00 Kg Tara Média 0.000 Kg", "Total da Espécie: 5.00 Peças 1,267.25 Kg",
             "Total Geral 5.00 Peças 1,267.250 Kg", "Korvo - Sistemas Corporativos", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

TEST_F(RelatorioTest, AnaliticoSemQuebraListaTodasAsQualidades)
{
    const QString t = imprime(true, false);
    // Without the break the weights of A and B form one list for the product. It still repeats per
    // tare pair, and B shares the pair 1+2 with A, so there are two lines and not three.
    EXPECT_EQ(t.count(QStringLiteral("10.500 - 12.000 - 7.250 - 1,234.500 -")), 2) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Subtotal")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Geral 5.00 Peças 1,267.250 Kg")));
}

TEST_F(RelatorioTest, Sintetico)
{
    // `presentes` holds texts that must appear. Unlike the analytic layout, this one shows piece
    // counts without decimals and each weight with three.
    struct Caso {
        bool quebra;
        QStringList presentes;
    } casos[] = {
        {true,
         {QStringLiteral("Resumo de Pesagem para Desossa - Sintético"), QStringLiteral("Qualidade: A 3 Peças 29.750 Kg"),
          QStringLiteral("Qualidade: B 1 Peças 1,234.500 Kg"), QStringLiteral("Total Produto: 4 Peças 1,264.250 Kg"),
          QStringLiteral("Total Produto: 1 Peças 3.000 Kg"), QStringLiteral("Total Espécie: 5 Peças 1,267.250 Kg"),
          QStringLiteral("Total Geral: 5 Peças 1,267.250 Kg")}},
        {false,
         {QStringLiteral("Total Produto: 4 Peças 1,264.250 Kg"), QStringLiteral("Total Geral: 5 Peças 1,267.250 Kg")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quebra);
        const QString t = imprime(false, c.quebra);
        for (const QString& s : c.presentes)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        // Checks both directions: quality lines appear with the break and are absent without it.
        EXPECT_EQ(t.contains(QStringLiteral("Qualidade:")), c.quebra);
    }
}

TEST_F(RelatorioTest, ItemDeOutraDataNaoImprime)
{
    // `imprime` has removed the file beforehand, so an empty text here means that no report was
    // written.
    EXPECT_TRUE(imprime(true, true, QDate::currentDate().addDays(-1)).isEmpty());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não há nada a ser impresso!!!")});
}

// The preview window shows the report; the company logo goes into the header.
TEST_F(RelatorioTest, VisualizaComLogotipo)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // The image is encoded in memory and passed as hex digits, which fit into the SQL text without
    // quoting and which decode() turns back into bytes.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    sql(QStringLiteral("UPDATE korvo_fis.empresa SET logotipo = decode('%1', 'hex')")
            .arg(QString::fromLatin1(png.toHex())));

    TF_PesagemDesossaImpressao w({1, QDate::currentDate(), 1001});
    // Stays at -1 if the handler does not run, which the later check for one page would report.
    int paginas = -1;
    // The page count is read inside the handler, while the preview is open. Returning 0 closes it
    // without accepting.
    recorder().answerWindow([&](QDialog& preview) {
        paginas = static_cast<desossa::TF_Preview&>(preview).pageCount();
        return 0;
    });
    w.B_Visualiza->click();
    ASSERT_EQ(recorder().dialogs().size(), 1u);
    EXPECT_EQ(recorder().dialogs()[0].className, QStringLiteral("desossa::TF_Preview"));
    EXPECT_EQ(paginas, 1);

    // The same window goes on from preview to printing, so this also covers a print that follows a
    // preview.
    w.Printer.setOutputFormat(QPrinter::PdfFormat);
    w.Printer.setOutputFileName(dir.filePath(QStringLiteral("logo.pdf")));
    recorder().answerWindow([](QDialog&) { return int(QDialog::Accepted); });
    w.B_Imprime->click();
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), w.Printer.outputFileName()});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The tool lists one row per image. The RGB32 logo has no alpha channel, so no separate mask
    // row is expected and the third line is the logo itself.
    EXPECT_EQ(linhas.size(), 3) << linhas.join(QLatin1Char('\n')).toStdString(); // two header lines and the logo
}

// "&Imprime" asks first, in the print dialog on the window's printer: cancelling prints nothing,
// a page range prints only its pages, and with neither a printer nor a file a message says so.
TEST_F(RelatorioTest, ImprimePassaPeloDialogoDeImpressao)
{
    // Forty tare pairs of ALCATRA: one detail line each, enough for several pages.
    sql(QStringLiteral("INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso,"
                       " sequencial_produto, id_especie_gado, id_qualidade_carcaca, tara_gancheira,"
                       " tara_carretilha)"
                       " SELECT 100 + i, 1001, i, 200, 1, 1, i, 0 FROM generate_series(1, 40) i"));
    const QString semImpressora =
        QStringLiteral("Nenhuma impressora disponível. Instale uma impressora ou escolha imprimir em arquivo.");
    // Each row is one way through the dialog. `imprime` tells whether a PDF must result, and
    // `mensagens` lists exactly what the user is told, which is nothing after a cancel.
    struct Caso {
        const char* name;
        int resposta;
        bool arquivo; // the dialog's choice: a file, or the default printer (none installed)
        int pagina;   // a page range of this one page; 0 = all pages
        QStringList mensagens;
        bool imprime;
    } casos[] = {
        {"cancelado", QDialog::Rejected, true, 0, {}, false},
        {"em arquivo", QDialog::Accepted, true, 0, {}, true},
        {"so a segunda pagina", QDialog::Accepted, true, 2, {}, true},
        {"sem impressora", QDialog::Accepted, false, 0, {semImpressora}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        // The checks below look at the first recorded dialog and at the full message list, so
        // records of the previous case must go.
        recorder().clear();
        TF_PesagemDesossaImpressao w({1, QDate::currentDate(), 1001});
        w.Printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir.filePath(QStringLiteral("dialogo.pdf"));
        QFile::remove(pdf);
        // An empty name turns file output off in QPrinter, which leaves the choice of a printer.
        w.Printer.setOutputFileName(c.arquivo ? pdf : QString());
        // Plays the user: the range is set on the window's own printer while the dialog is open,
        // and the return value is the button pressed.
        recorder().answerWindow([&](QDialog& dialogo) {
            EXPECT_EQ(dialogo.parentWidget(), &w);
            if (c.pagina > 0) {
                w.Printer.setPrintRange(QPrinter::PageRange);
                w.Printer.setPageRanges(QPageRanges::fromString(QString::number(c.pagina)));
            }
            return c.resposta;
        });
        w.B_Imprime->click();
        ASSERT_FALSE(recorder().dialogs().empty());
        EXPECT_EQ(recorder().dialogs()[0].className, QStringLiteral("QPrintDialog"));
        EXPECT_EQ(mensagens(), c.mensagens);
        EXPECT_EQ(w.Printer.printRange(), QPrinter::AllPages) << "the range holds for one print only";

        // The page footers printed, "Página n de total".
        const QString texto = textoPdf(pdf);
        // The file was removed before the click, so text can come only from this case's print.
        EXPECT_EQ(!texto.isEmpty(), c.imprime);
        QList<int> paginas;
        int total = 0;
        // Captures page number and total. Printing page 2 alone must give one footer with number 2
        // that still names the full page count.
        static const QRegularExpression rodape(QStringLiteral("Página (\\d+) de (\\d+)"));
        for (auto it = rodape.globalMatch(texto); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            paginas << m.captured(1).toInt();
            total = m.captured(2).toInt();
        }
        if (!c.imprime)
            continue;
        // With a single page, printing everything and printing a range could not be told apart,
        // and page 2 would not exist.
        ASSERT_GE(total, 2);
        // A chosen page 2 expects just {2}; 0 is replaced by 1 up to the total, in order and
        // without gaps or repeats.
        QList<int> esperadas{c.pagina};
        if (c.pagina == 0) {
            esperadas.clear();
            for (int n = 1; n <= total; ++n)
                esperadas << n;
        }
        EXPECT_EQ(paginas, esperadas);
    }
}
