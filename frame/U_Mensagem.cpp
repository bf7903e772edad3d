/*
 * Provides the line-side message window and the helpers it shares with other message windows.
 * ExibeMensagem builds a TF_Mensagem, fills the multi-line text and runs it modally through
 * seam(). On showing, showEvent picks one of two layouts from Panel1's text, fits the window to it
 * and plays the sound. The buttons and F5 then close it through done, whose value is the modal
 * result. Texts, font size and button visibility must therefore be set before the window is shown.
 */
#include "frame/U_Mensagem.h"

#include "frame/ModalSeam.h"
#include "frame/Settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace desossa {

namespace {

const QColor kDarkRed(0x80, 0, 0);

QLabel* messageLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    // Wrapping lets a long text use more height at a fixed width, which fitMessageWindow relies
    // on.
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kDarkRed);
    l->setPalette(pal);
    return l;
}

} // namespace

QPushButton* bigButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    QFont f = b->font();
    f.setPointSize(14);
    f.setBold(true);
    b->setFont(f);
    b->setMinimumSize(150, 44);
    return b;
}

QStringList visibleButtonTexts(std::initializer_list<const QPushButton*> buttons)
{
    QStringList out;
    for (const QPushButton* b : buttons) {
        // isHidden reports whether the button itself was hidden, whether or not its window is
        // already on the screen.
        if (!b->isHidden())
            out << b->text();
    }
    return out;
}

void answerOnlyByClick(std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* b : buttons) {
        b->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a dialog are auto-default from the start, so clearing the default flag
        // alone would still let Enter press one.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

// Return is the main key and Enter the one on the keypad; Qt reports them as different codes. The
// windows ask this before passing a key to QDialog.
bool isDismissKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Keeps the width fixed and looks for a height that holds the wrapped text, taking one point off
// the font per pass while the result is taller than the screen. Call it once the text and the
// visibility of the widgets are final, because both enter the measurements.
void fitMessageWindow(QDialog& window, QLabel& label, int fontSize, const QStringList& buttons)
{
    QFont f = label.font();
    f.setBold(true);
    f.setPointSize(fontSize);
    label.setFont(f);
    // The fixed rectangle stands in when the window has no screen.
    const QRect screen = window.screen() ? window.screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    const QSize minimum = window.minimumSize();
    // A window already wider than its minimum keeps its width, up to that of the screen.
    const int width = std::min(std::max(minimum.width(), window.width()), screen.width());
    // Height of everything except the label, such as buttons, margins and other labels. It is
    // added to each new text height below.
    const int chrome = window.sizeHint().height() - label.sizeHint().height();
    int height = minimum.height();
    while (true) {
        const int textWidth = width - 40;
        const int textHeight = label.heightForWidth(textWidth);
        height = std::max(minimum.height(), textHeight + chrome + 20);
        // With 1024 pixels available, a text of 980 and a chrome of 100 need 980 + 100 + 20 =
        // 1100, so the font goes from 20 to 19 points and the text is measured again. The limit of
        // 8 points guarantees that the loop ends.
        if (height <= screen.height() || f.pointSize() <= 8)
            break;
        f.setPointSize(f.pointSize() - 1);
        label.setFont(f);
    }
    // At 8 points the text may still be too tall; the height is then cut to the screen.
    window.resize(width, std::min(height, screen.height()));
    // Comes after resize because it uses the new size. A 760 by 222 window on the fallback
    // rectangle moves to (639 - 379, 511 - 110) = (260, 401).
    window.move(screen.center() - window.rect().center());
    window.setProperty("seamText", label.text());
    // Records the size that was asked for, not the one left after shrinking.
    window.setProperty("seamFontSize", fontSize);
    window.setProperty("seamButtons", buttons);
}

TF_Mensagem::TF_Mensagem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(760, 222);
    resize(760, 222);
    setStyleSheet(QStringLiteral("#F_Mensagem { border: 3px solid #800000; background: white; }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);

    // Both layouts are built into the same outer layout, one above the other; showEvent leaves one
    // of them visible.
    pnlPanel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(pnlPanel);
    Panel1 = messageLabel(pnlPanel, QStringLiteral("Panel1"));
    QFont f = Panel1->font();
    f.setBold(true);
    // A starting size in pixels. setFontSize and fitMessageWindow later replace it with one in
    // points.
    f.setPixelSize(27);
    Panel1->setFont(f);
    panelLayout->addWidget(Panel1, 1);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    SpeedButton2 = bigButton(pnlPanel, QStringLiteral("SpeedButton2"), tr("&Sim"));
    SpeedButton1 = bigButton(pnlPanel, QStringLiteral("SpeedButton1"), tr("&Ok <F5>"));
    SpeedButton3 = bigButton(pnlPanel, QStringLiteral("SpeedButton3"), tr("&Não"));
    row->addWidget(SpeedButton2);
    row->addWidget(SpeedButton1);
    row->addWidget(SpeedButton3);
    row->addStretch(1);
    panelLayout->addLayout(row);
    outer->addWidget(pnlPanel);

    pnlMsgLinhas = new QWidget(this);
    pnlMsgLinhas->setObjectName(QStringLiteral("pnlMsgLinhas"));
    auto* linesLayout = new QVBoxLayout(pnlMsgLinhas);
    lblPnlMsg = messageLabel(pnlMsgLinhas, QStringLiteral("lblPnlMsg"));
    lblPnlMsg->setFont(f);
    linesLayout->addWidget(lblPnlMsg, 1);
    btnOkMsg = bigButton(pnlMsgLinhas, QStringLiteral("btnOkMsg"), tr("&Ok <F5>"));
    linesLayout->addWidget(btnOkMsg, 0, Qt::AlignHCenter);
    outer->addWidget(pnlMsgLinhas);

    answerOnlyByClick({SpeedButton2, SpeedButton1, SpeedButton3, btnOkMsg});
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnOkMsg, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Sets both labels, since the layout is chosen only on showing, and keeps the value for showEvent
// to pass to fitMessageWindow.
void TF_Mensagem::setFontSize(int points)
{
    fontSize_ = points;
    for (QLabel* l : {Panel1, lblPnlMsg}) {
        QFont f = l->font();
        f.setPointSize(points);
        l->setFont(f);
    }
}

void TF_Mensagem::showEvent(QShowEvent* event)
{
    // A text of nothing but spaces counts as empty and gives the multi-line layout.
    const bool panel = !Panel1->text().trimmed().isEmpty();
    // The unused panel is hidden before fitting, because a layout's size hint leaves out hidden
    // widgets. Otherwise its height would be counted in the window's.
    pnlPanel->setVisible(panel);
    pnlMsgLinhas->setVisible(!panel);
    if (panel) {
        fitMessageWindow(*this, *Panel1, fontSize_, visibleButtonTexts({SpeedButton2, SpeedButton1, SpeedButton3}));
    } else {
        fitMessageWindow(*this, *lblPnlMsg, fontSize_, {btnOkMsg->text()});
    }
    QDialog::showEvent(event);
    seam().playSound(soundFile(QStringLiteral("Erro.wav")));
}

void TF_Mensagem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        done(mrOk);
        return;
    }
    // Return, Enter and Esc end here, so the code a reader sends cannot close the window before
    // the operator has read it.
    if (isDismissKey(*event))
        return;
    QDialog::keyPressEvent(event);
}

// The window belongs to the unique_ptr and is destroyed on return, also when an exception passes
// through.
void ExibeMensagem(const QString& text, int fontSize)
{
    auto window = std::make_unique<TF_Mensagem>();
    // The empty Panel1 is what makes showEvent choose the multi-line layout; the hide and show
    // below just set the same state early.
    window->Panel1->clear();
    window->pnlPanel->hide();
    window->pnlMsgLinhas->show();
    window->lblPnlMsg->setText(text);
    window->setFontSize(fontSize);
    // Handles events that are already waiting before the modal window opens.
    QCoreApplication::processEvents();
    seam().execWindow(*window);
}

} // namespace desossa
