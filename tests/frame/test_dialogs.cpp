/*
 * Opens the message, question and login windows and answers them as an operator would, by clicks
 * and key presses. A handler queued with `answerWindow` runs while the window is open, works its
 * controls and returns the window's own result. Afterwards the tests read what the recorder kept:
 * class, text, font size, buttons, result and sounds. The recorder is shared by the whole program,
 * so it is cleared before each case and the handler is queued before the window opens.
 */
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_Mensagem.h"
#include "frame/U_MensagemPadrao.h"
#include "framework/U_VerificaSenha.h"
#include "tests/support/DbFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace desossa;
using testsupport::recorder;

// These windows need no database; the fixture just removes what earlier tests left in the
// recorder.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { recorder().clear(); }
};

TEST_F(DialogTest, ExibeMensagemShowsTheMultiLineLayoutAndF5ClosesIt)
{
    // The empty text is a case of its own: the window must still open, in the same layout and with
    // its sound.
    for (const QString& text : {QString(), QStringLiteral("Produto não pertence à ordem de produção!")}) {
        recorder().clear();
        // Filled in inside the handler because the window belongs to `ExibeMensagem` and cannot be
        // inspected after that call returns.
        bool panelHidden = false;
        recorder().answerWindow([&](QDialog& w) {
            auto& m = static_cast<TF_Mensagem&>(w);
            panelHidden = m.pnlPanel->isHidden() && !m.pnlMsgLinhas->isHidden();
            QTest::keyClick(m.btnOkMsg, Qt::Key_F5);
            // Returning the window's own result, not a fixed one, makes the later mrOk check prove
            // that F5 pressed the button.
            return w.result();
        });
        ExibeMensagem(text, 22);
        ASSERT_EQ(recorder().dialogs().size(), 1u);
        const auto d = recorder().dialogs()[0];
        EXPECT_EQ(d.className, QStringLiteral("desossa::TF_Mensagem"));
        EXPECT_EQ(d.text, text);
        EXPECT_EQ(d.fontSize, 22);
        EXPECT_EQ(d.buttons, QStringList{QStringLiteral("&Ok <F5>")});
        EXPECT_EQ(d.result, mrOk);
        EXPECT_TRUE(panelHidden);
        EXPECT_EQ(recorder().sounds.size(), 1u);
        // Just the end is compared, since the folder in front depends on the installation.
        EXPECT_TRUE(recorder().sounds[0].endsWith(QStringLiteral("Erro.wav")));
    }
}

TEST_F(DialogTest, APanelTextHidesTheMultiLineLayoutAndNaoCancels)
{
    TF_Mensagem m;
    // A text in `Panel1` is what selects the panel layout; the window looks at it when it opens.
    m.Panel1->setText(QStringLiteral("Deseja reimprimir?"));
    // A decoy: the recorded text must come from `Panel1` and not from this label of the hidden
    // layout.
    m.lblPnlMsg->setText(QStringLiteral("não deve aparecer"));
    // With this button hidden, and the Ok button inside the hidden layout, the recorded list must
    // come down to &Sim and &Não.
    m.SpeedButton1->hide();
    recorder().answerWindow([&](QDialog&) {
        EXPECT_TRUE(m.pnlMsgLinhas->isHidden());
        m.SpeedButton3->click();
        return m.result();
    });
    EXPECT_EQ(seam().execWindow(m), mrCancel);
    const auto d = recorder().dialogs()[0];
    EXPECT_EQ(d.text, QStringLiteral("Deseja reimprimir?"));
    EXPECT_EQ(d.buttons, (QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não")}));
}

TEST_F(DialogTest, ExibeMensagemPadraoTrimsAndSoundsOnlyWhenAsked)
{
    // `sounds` is the number of sounds expected: one when asked for, none otherwise.
    struct Case {
        bool sound;
        size_t sounds;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        recorder().clear();
        recorder().answerWindow([](QDialog& w) {
            // The window is reached through its base class, so the button is looked up by object
            // name; renaming it in the form breaks this lookup.
            w.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            return w.result();
        });
        // Blanks at both ends and the final line break must go, while the blank between the words
        // stays.
        ExibeMensagemPadrao(QStringLiteral("  Etiqueta impressa.  \n"), 24, c.sound);
        const auto d = recorder().dialogs()[0];
        EXPECT_EQ(d.text, QStringLiteral("Etiqueta impressa."));
        EXPECT_EQ(d.fontSize, 24);
        EXPECT_EQ(d.buttons, QStringList{QStringLiteral("Ok")});
        EXPECT_EQ(d.result, mrOk);
        EXPECT_EQ(recorder().sounds.size(), c.sounds);
    }
}

TEST_F(DialogTest, LabelQuestionSetsResultado)
{
    // `resultado` is the window's own answer code and `result` the dialog result. Two buttons give
    // mrOk with different codes, 6 and 1, so a caller that must tell them apart has to read
    // `resultado`.
    struct Case {
        std::function<void(TF_ImpressaoEtiquetasMensagem&)> press;
        int resultado;
        int result;
    };
    const Case cases[] = {
        {[](TF_ImpressaoEtiquetasMensagem& w) { w.SpeedButton2->click(); }, 6, mrOk},
        {[](TF_ImpressaoEtiquetasMensagem& w) { w.SpeedButton3->click(); }, 7, mrCancel},
        {[](TF_ImpressaoEtiquetasMensagem& w) { w.SpeedButton1->click(); }, 1, mrOk},
        {[](TF_ImpressaoEtiquetasMensagem& w) {
             // The spy has to exist before the key press, or a quick finish would be missed.
             // Waiting runs the event loop, which the delayed button press needs.
             QSignalSpy finished(&w, &QDialog::finished);
             QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier); // pressed visibly, answered a moment later
             EXPECT_TRUE(finished.wait(5000));
         },
         7, mrCancel},
    };
    for (const Case& c : cases) {
        recorder().clear();
        TF_ImpressaoEtiquetasMensagem w;
        w.Panel1->setText(QStringLiteral("Imprimir etiqueta?"));
        recorder().answerWindow([&](QDialog&) {
            // Qt delivers accelerators to the active window, so activation must be processed
            // before Alt+N is sent.
            w.activateWindow();
            QApplication::processEvents();
            c.press(w);
            return w.result();
        });
        EXPECT_EQ(seam().execWindow(w), c.result);
        EXPECT_EQ(w.resultado, c.resultado);
        EXPECT_EQ(recorder().sounds.size(), 1u);
    }
}

// A keyboard-wedge reader ends every code with Enter: at the line Enter, Space and Esc must not
// dismiss a message unseen; only the buttons (or their keys) answer.
TEST_F(DialogTest, LineSideWindowsIgnoreTheKeysAReaderSends)
{
    // `make` builds a fresh window per case, since a result left from one run would blur the next.
    // Panel layout, multi-line layout and label question are covered, with both a function key and
    // accelerators as the valid answer.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        Qt::Key answerKey;
        Qt::KeyboardModifiers answerModifiers;
        int result;
    };
    const Case cases[] = {
        {"message, panel layout",
         [] {
             auto m = std::make_unique<TF_Mensagem>();
             m->Panel1->setText(QStringLiteral("Deseja reimprimir?"));
             return m;
         },
         Qt::Key_F5, Qt::NoModifier, mrOk},
        {"message, multi-line layout", [] { return std::make_unique<TF_Mensagem>(); }, Qt::Key_F5, Qt::NoModifier,
         mrOk},
        {"message, answered by accelerator",
         [] {
             auto m = std::make_unique<TF_Mensagem>();
             m->Panel1->setText(QStringLiteral("Deseja reimprimir?"));
             return m;
         },
         Qt::Key_N, Qt::AltModifier, mrCancel},
        {"label question",
         [] {
             auto w = std::make_unique<TF_ImpressaoEtiquetasMensagem>();
             w->Panel1->setText(QStringLiteral("Imprimir etiqueta?"));
             return w;
         },
         Qt::Key_S, Qt::AltModifier, mrOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().clear();
        std::unique_ptr<QDialog> w = c.make();
        recorder().answerWindow([&](QDialog& shown) {
            // In front, as a modal window is: its accelerators work.
            shown.activateWindow();
            QApplication::processEvents();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
                // Keys go where the window's focus is, as a reader's would.
                QWidget* target = QApplication::focusWidget();
                // Focus may be nowhere or in another window; the key then goes to the shown window
                // itself, so that it is still tested.
                if (!target || target->window() != &shown)
                    target = &shown;
                QTest::keyClick(target, key);
                EXPECT_TRUE(shown.isVisible()) << QKeySequence(key).toString().toStdString();
                // A plain QDialog rejected by Escape also has result 0, so it is the visibility
                // check before this that catches Escape.
                EXPECT_EQ(shown.result(), 0) << QKeySequence(key).toString().toStdString();
            }
            // In a QDialog, Enter presses the default button, and an auto-default button becomes
            // the default once it has focus. Both flags must therefore be off, also on buttons the
            // current layout hides.
            for (auto* b : shown.findChildren<QPushButton*>()) {
                EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
                EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
            }
            // An accelerator presses its button visibly: the answer comes a moment later.
            QSignalSpy finished(&shown, &QDialog::finished);
            QTest::keyClick(&shown, c.answerKey, c.answerModifiers);
            // F5 may close the window within the key press itself. The spy then already holds the
            // signal, and waiting for another would run into the timeout.
            EXPECT_TRUE(!finished.isEmpty() || finished.wait(5000));
            EXPECT_FALSE(shown.isVisible());
            return shown.result();
        });
        EXPECT_EQ(seam().execWindow(*w), c.result);
    }
}

// The login window tries real connections, so these tests need the database server and a role of
// their own.
class VerificaSenhaTest : public testsupport::DbTest {};

TEST_F(VerificaSenhaTest, OnlyARightPairConnectsAndThePasswordGoesInLowerCase)
{
    // The password is stored in lower case, the form in which the window sends it.
    sql("create role u login password 'abc'");
    struct Case {
        const char* user;
        const char* typedPassword;
        bool connects;
    };
    // The pairs are a wrong password, a right pair typed in capitals, and an unknown user. The
    // second connects because ABC reaches the server as abc.
    for (const Case c : {Case{"u", "xyz", false}, Case{"U", "ABC", true}, Case{"v", "abc", false}}) {
        recorder().clear();
        TF_VerificaSenha w;
        recorder().answerWindow([&](QDialog&) {
            EXPECT_TRUE(w.Senha->hasFocus());
            EXPECT_EQ(w.Usuario->text(), QStringLiteral("POSTGRES")) << "starts with the session's user";
            // The window opens with the focus on the password, so the test goes back to the user
            // field and empties it before typing another name.
            w.Usuario->setFocus();
            w.Usuario->clear();
            QTest::keyClicks(w.Usuario, QString::fromLatin1(c.user));
            QTest::keyClick(w.Usuario, Qt::Key_Return);
            EXPECT_TRUE(w.Senha->hasFocus());
            QTest::keyClicks(w.Senha, QString::fromLatin1(c.typedPassword));
            // The conversion happens while typing, so the field itself already holds lower case
            // before Return is pressed.
            EXPECT_EQ(w.Senha->text(), QString::fromLatin1(c.typedPassword).toLower());
            QTest::keyClick(w.Senha, Qt::Key_Return);
            // A failed login leaves the window open with the focus ready for a retry. The handler
            // must close it through the button, which gives the Rejected result checked below.
            if (!c.connects) {
                EXPECT_TRUE(w.isVisible()) << "another attempt is possible";
                EXPECT_TRUE(w.Senha->hasFocus());
                w.SpeedButton1->click();
            }
            return w.result();
        });
        const int result = seam().execWindow(w);
        EXPECT_EQ(w.Conectou, c.connects) << c.user << "/" << c.typedPassword;
        EXPECT_EQ(result, c.connects ? QDialog::Accepted : QDialog::Rejected);
        // User names are shown in capitals whatever was typed, the opposite of the password.
        EXPECT_EQ(w.Usuario->text(), QString::fromLatin1(c.user).toUpper());
        EXPECT_EQ(recorder().texts().contains(QStringLiteral("Senha e usuário não combinam !")), !c.connects);
    }
}
