#pragma once

#include <QDialog>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace desossa {

// Modal results of the message windows (the values callers compare with).
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The line-side message window: borderless, big bold dark-red text, always on top.
// Panel layout: Panel1's text with "&Sim", "&Ok <F5>", "&Não" (callers choose the visible
// ones); multi-line layout: lblPnlMsg with "&Ok <F5>". When Panel1 holds a text the
// panel layout shows, otherwise the multi-line one. "&Sim", "&Ok <F5>" and F5 close with
// mrOk, "&Não" with mrCancel; Enter, Space and Esc do nothing. Showing plays the error sound.
class TF_Mensagem : public QDialog {
    Q_OBJECT
public:
    explicit TF_Mensagem(QWidget* parent = nullptr);

    QWidget* pnlPanel;
    QLabel* Panel1;
    QPushButton* SpeedButton2; // &Sim
    QPushButton* SpeedButton1; // &Ok <F5>
    QPushButton* SpeedButton3; // &Não
    QWidget* pnlMsgLinhas;
    QLabel* lblPnlMsg;
    QPushButton* btnOkMsg;

    // Font size (points) of both message texts.
    void setFontSize(int points);
    int fontSize() const { return fontSize_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int fontSize_ = 20;
};

// Shows text in the multi-line layout, modally, and releases the window.
void ExibeMensagem(const QString& text, int fontSize);

// Shared by the message windows: grows the window (from its minimum size, never past the
// screen) until the label's wrapped text fits, shrinking the font only when the screen is
// too small; centres it; sets the "seamText", "seamFontSize" and "seamButtons" properties.
void fitMessageWindow(QDialog& window, QLabel& label, int fontSize, const QStringList& buttons);
// A button of the message windows: big bold text, readable from a distance.
QPushButton* bigButton(QWidget* parent, const QString& name, const QString& text);
// Texts of the visible buttons among the given ones.
QStringList visibleButtonTexts(std::initializer_list<const QPushButton*> buttons);
// A keyboard-wedge reader ends every code with Enter, so a line-side window must answer only
// to its buttons (click or accelerator): none takes the focus (no Space) or is a default one.
void answerOnlyByClick(std::initializer_list<QPushButton*> buttons);
// Enter, Return and Esc: keys a line-side window swallows instead of closing.
bool isDismissKey(const QKeyEvent& event);

} // namespace desossa
