/*
 * Checks printing from the button to the paper: the preview window with its page field, zoom and
 * scroll keys, and the print dialogs of the report and consult forms. A small report that writes
 * its page number on each page stands in for the application's reports. Modal windows are answered
 * by callbacks queued with the recorder beforehand, so most checks run inside a callback, while
 * Execute or a click is still waiting for the window to close. Answers are taken in the order the
 * windows open, but dialogs are recorded in the order they close.
 */
#include "framework/NumEdit.h"
#include "framework/Report.h"
#include "framework/U_Preview.h"
#include "framework/U_Print_Form5.h"
#include "framework/U_Single_Form5.h"
#include "tests/support/RecordingSeam.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace desossa;
using testsupport::recorder;

namespace {

// Pages that say which page they are.
class PagesReport : public Report {
public:
    explicit PagesReport(int pages) : pages_(pages) {}
    void print(QPrinter& printer) override
    {
        QPainter p(&printer);
        for (int i = 1; i <= pages_; ++i) {
            // The painter already starts on a first page, so a break before page 1 would leave a
            // blank sheet in front and make the page count one too high.
            if (i > 1)
                printer.newPage();
            p.drawText(QPointF(100, 100), QStringLiteral("Relatorio de producao pagina %1").arg(i));
        }
        // Counts complete generations of the report, so a test can tell whether the preview
        // printed it again.
        ++runs;
    }
    int runs = 0;

private:
    int pages_;
};

class ReportTest : public ::testing::Test {
protected:
    // The recorder is shared by the tests, and they count its dialogs from zero.
    void SetUp() override { recorder().clear(); }
};

} // namespace

TEST_F(ReportTest, ADoubleClickOnVisualizaOpensOnePreview)
{
    TF_Print_Form5 form;
    PagesReport report(2);
    // Plays the part of a derived form: the button's click arrives here with the button as sender,
    // and the handler passes it on to Preview together with the report.
    form.EventoVisualizaFilho = [&](QObject* sender) {
        EXPECT_EQ(sender, form.B_Visualiza);
        form.Preview(sender, report);
    };
    recorder().answerWindow([&](QDialog& preview) {
        // The second click arrives while the first preview is open.
        form.B_Visualiza->click();
        // The nested click above has already run by now. Had it opened another preview, two
        // dialogs would be recorded instead of one.
        return preview.result();
    });
    form.show();
    form.B_Visualiza->click();
    ASSERT_EQ(recorder().dialogs().size(), 1u);
    EXPECT_EQ(recorder().dialogs()[0].className, QStringLiteral("desossa::TF_Preview"));
    EXPECT_FALSE(form.BotaoClicado) << "cleared for the next click";
    // The first answer was used up by the first preview. This later click must open a second one,
    // which shows that the guard against double clicks lets go once the preview closes.
    recorder().answerWindow([](QDialog& preview) { return preview.result(); });
    form.B_Visualiza->click();
    EXPECT_EQ(recorder().dialogs().size(), 2u);
}

TEST_F(ReportTest, PageNumbersStayOnValidPagesAndZoomReturnsToNormal)
{
    PagesReport report(3);
    TF_Preview preview;
    // Runs during preview.Execute below, when the pages exist and the window is open.
    recorder().answerWindow([&](QDialog&) {
        EXPECT_EQ(preview.pageCount(), 3);
        EXPECT_TRUE(preview.Executed);
        struct Case {
            const char* typed;
            int page;
        };
        // With three pages, 2 is taken as typed, 9 is brought down to 3 and 0 is brought up to 1.
        // The field must show the corrected number as well, not what was typed.
        for (const Case c : {Case{"2", 2}, Case{"9", 3}, Case{"0", 1}}) {
            preview.NumEdit1->setFocus();
            // The field still holds the previous page. Without the selection, the last case would
            // put its 0 beside a 3 and no longer test page zero.
            preview.NumEdit1->selectAll();
            QTest::keyClicks(preview.NumEdit1, QString::fromLatin1(c.typed));
            QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
            EXPECT_EQ(preview.currentPage(), c.page) << c.typed;
            EXPECT_EQ(preview.NumEdit1->Value(), c.page) << c.typed;
        }
        // Leaves page 1 first, so that the click on B_Primeira has a visible effect; B_Anterior is
        // then tried where there is no earlier page.
        QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(preview.currentPage(), 3);
        preview.B_Primeira->click();
        EXPECT_EQ(preview.currentPage(), 1);
        preview.B_Anterior->click();
        EXPECT_EQ(preview.currentPage(), 1);

        preview.ComboZoomChange(preview.ComboZoom->findText(QStringLiteral("Página Inteira")));
        EXPECT_EQ(preview.ppViewer1->zoomMode(), QPrintPreviewWidget::FitInView);
        preview.ComboZoomChange(preview.ComboZoom->findText(QStringLiteral("100%")));
        EXPECT_EQ(preview.ppViewer1->zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_DOUBLE_EQ(preview.ppViewer1->zoomFactor(), 1.0);
        // Choosing a zoom must give the focus back to the page field, because that field receives
        // the keys that scroll and turn pages.
        EXPECT_TRUE(preview.NumEdit1->hasFocus());
        return 0;
    });
    preview.Execute(report);
    // The page turns and zoom changes above must reuse the generated pages: a second print() would
    // make this 2.
    EXPECT_EQ(report.runs, 1) << "pages generated once per showing";
}

TEST_F(ReportTest, ImprimePrintsTheReportToThePrinterChosenInThePrintDialog)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    PagesReport report(2);
    TF_Preview preview;
    // PDF output makes the printed text readable for the check at the end and needs no physical
    // printer.
    preview.printer()->setOutputFormat(QPrinter::PdfFormat);
    // First of two nested windows: the click on B_Imprime opens the print dialog, which takes the
    // second answer while this callback is still running.
    recorder().answerWindow([&](QDialog&) {
        preview.B_Imprime->click();
        return 0;
    });
    recorder().answerWindow([&](QDialog& window) {
        auto* dialog = qobject_cast<QPrintDialog*>(&window);
        // ASSERT macros return without a value and cannot be used in a lambda that returns an int,
        // so the null case is checked and then skipped by hand.
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_EQ(dialog->printer(), preview.printer());
        }
        // The file chosen in the dialog.
        preview.printer()->setOutputFileName(pdf);
        // Accepting lets the printing go ahead, so the file name must be set on the printer before
        // this return.
        return int(QDialog::Accepted);
    });
    preview.Execute(report);
    ASSERT_EQ(recorder().dialogs().size(), 2u);
    // Recorded when it closed, before the preview.
    EXPECT_EQ(recorder().dialogs()[0].className, QStringLiteral("QPrintDialog"));
    QProcess text;
    // Needs pdftotext on the path; "-" sends the text to standard output. If the program cannot
    // start, waitForFinished returns false and the test stops there.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Relatorio de producao pagina 1")));
    EXPECT_TRUE(out.contains(QStringLiteral("Relatorio de producao pagina 2")));
}

TEST_F(ReportTest, PrintDialogsRunThroughTheSeamOnTheWindowsPrinter)
{
    TF_Print_Form5 report;
    TF_Consult_Form5 consult;
    struct Case {
        const char* name;
        QWidget* owner;
        QPrinter* printer;
        std::function<bool()> execute;
        // Whether the dialog must offer a page range: the report form does, the consult form does
        // not.
        bool pageNumbers;
        int answer;
    };
    // The lambdas hold the two forms by reference, so the forms are declared before the table and
    // outlive it.
    const Case cases[] = {
        {"report OK", &report, &report.Printer, [&] { return report.ExecutaPrintDialog(); }, true, QDialog::Accepted},
        {"report cancelled", &report, &report.Printer, [&] { return report.ExecutaPrintDialog(); }, true,
         QDialog::Rejected},
        {"consult OK", &consult, &consult.Printer, [&] { return consult.ExecutaPrintDialog(); }, false,
         QDialog::Accepted},
        {"consult cancelled", &consult, &consult.Printer, [&] { return consult.ExecutaPrintDialog(); }, false,
         QDialog::Rejected},
    };
    for (const Case& c : cases) {
        recorder().clear();
        recorder().answerWindow([&](QDialog& window) {
            auto* dialog = qobject_cast<QPrintDialog*>(&window);
            EXPECT_NE(dialog, nullptr) << c.name;
            if (dialog) {
                // The dialog has to work on the form's own Printer, otherwise the operator's
                // choices would be lost when it closes.
                EXPECT_EQ(dialog->printer(), c.printer) << c.name;
                EXPECT_EQ(dialog->parentWidget(), c.owner) << c.name;
                EXPECT_EQ(dialog->testOption(QAbstractPrintDialog::PrintPageRange), c.pageNumbers) << c.name;
            }
            return c.answer;
        });
        EXPECT_EQ(c.execute(), c.answer == QDialog::Accepted) << c.name;
        ASSERT_EQ(recorder().dialogs().size(), 1u) << c.name;
        EXPECT_EQ(recorder().dialogs()[0].className, QStringLiteral("QPrintDialog")) << c.name;
    }
}

TEST_F(ReportTest, PageFieldKeysScrollWithinThePageAndTurnPagesAtItsEdges)
{
    PagesReport report(3);
    TF_Preview preview;
    const int step = TF_Preview::kScrollStep;
    // Distance of one PageUp or PageDown while there is room to scroll.
    const int pageKey = TF_Preview::kPageKeySteps * step;
    // Stands for "no upper limit" in the ranges below. Its negative still fits in an int, so it
    // serves as the lower limit too.
    const int far = std::numeric_limits<int>::max();
    // One key press and its expected effect, measured from where the previous press left the view.
    // The rows therefore depend on their order: removing or moving one changes the start of those
    // after it.
    struct Step {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
        int dvMin; // vertical scroll change, from dvMin to dvMax
        int dvMax;
        int dh; // horizontal scroll change, while on the same page
    };
    // At 150% the page is taller than the view. PageDown and PageUp cancel out, so the next PageUp
    // stands at the top of page 1 and moves nothing. End must go at least pageKey + 1, farther
    // than one PageDown. From the bottom, PageDown turns to page 2, and from its top the next one
    // scrolls by exactly pageKey again. At the end of page 3 there is nowhere left to go, so the
    // change is 0.
    const Step zoomed[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, 1, step, step, 0},
        {"Up", Qt::Key_Up, Qt::NoModifier, 1, -step, -step, 0},
        {"Right", Qt::Key_Right, Qt::NoModifier, 1, 0, 0, step},
        {"Left", Qt::Key_Left, Qt::NoModifier, 1, 0, 0, -step},
        {"PageDown scrolls", Qt::Key_PageDown, Qt::NoModifier, 1, pageKey, pageKey, 0},
        {"PageUp scrolls", Qt::Key_PageUp, Qt::NoModifier, 1, -pageKey, -pageKey, 0},
        {"PageUp at the top of the first page", Qt::Key_PageUp, Qt::NoModifier, 1, 0, 0, 0},
        {"End", Qt::Key_End, Qt::NoModifier, 1, pageKey + 1, far, 0},
        {"Home", Qt::Key_Home, Qt::NoModifier, 1, -far, -pageKey - 1, 0},
        {"End again", Qt::Key_End, Qt::NoModifier, 1, pageKey + 1, far, 0},
        {"PageDown at the bottom", Qt::Key_PageDown, Qt::NoModifier, 2, 1, far, 0},
        {"PageDown from the top of the next page", Qt::Key_PageDown, Qt::NoModifier, 2, pageKey, pageKey, 0},
        {"Home of the second page", Qt::Key_Home, Qt::NoModifier, 2, -pageKey, -1, 0},
        {"PageUp at the top", Qt::Key_PageUp, Qt::NoModifier, 1, -far, -1, 0},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 3, 1, far, 0},
        {"End of the last page", Qt::Key_End, Qt::NoModifier, 3, pageKey + 1, far, 0},
        {"PageDown at the bottom of the last page", Qt::Key_PageDown, Qt::NoModifier, 3, 0, 0, 0},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, -far, -1, 0},
    };
    // With a whole page in view there is nothing to scroll inside it, so each press turns a page:
    // 1 to 2, 2 to 3, then back to 2.
    const Step wholePages[] = {
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 2, 1, far, 0},
        {"PageDown again", Qt::Key_PageDown, Qt::NoModifier, 3, 1, far, 0},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 2, -far, -1, 0},
    };
    auto run = [&](const Step& s) {
        // The preview widget does not expose its scroll bars, so they are reached through the
        // graphics view inside it.
        auto* view = preview.ppViewer1->findChild<QGraphicsView*>();
        const int v0 = view->verticalScrollBar()->value();
        const int h0 = view->horizontalScrollBar()->value();
        const int page0 = preview.currentPage();
        // Keys go to the page field, not to the view: the field passes them on as scrolling or
        // page turns.
        QTest::keyClick(preview.NumEdit1, s.key, s.modifiers);
        EXPECT_EQ(preview.currentPage(), s.page) << s.name;
        EXPECT_EQ(preview.NumEdit1->Value(), s.page) << s.name;
        // The vertical bar runs through all pages, so a turn forward also shows as a positive
        // change and a turn back as a negative one.
        const int dv = view->verticalScrollBar()->value() - v0;
        EXPECT_GE(dv, s.dvMin) << s.name;
        EXPECT_LE(dv, s.dvMax) << s.name;
        // A page turn may shift the view sideways, so the horizontal change is compared only when
        // the page stayed the same.
        if (s.page == page0) {
            EXPECT_EQ(view->horizontalScrollBar()->value() - h0, s.dh) << s.name;
        }
    };
    recorder().answerWindow([&](QDialog&) {
        preview.ComboZoomChange(preview.ComboZoom->findText(QStringLiteral("150%")));
        // Ctrl+Home goes to page 1 and Home to its top, the position the first table counts on.
        // The press of Right leaves room on the left before the measured steps begin.
        QTest::keyClick(preview.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Home);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Right);
        for (const Step& s : zoomed)
            run(s);
        preview.ComboZoomChange(preview.ComboZoom->findText(QStringLiteral("Página Inteira")));
        // The first table ends on page 1, but the zoom has changed since; this fixes the starting
        // page for the second table.
        QTest::keyClick(preview.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        for (const Step& s : wholePages)
            run(s);
        return 0;
    });
    preview.Execute(report);
}
