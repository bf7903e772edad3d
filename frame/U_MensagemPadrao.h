#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace desossa {

// The standard message window ("Mensagem"): a big bold red text with "Ok" (mrOk),
// "&Sim" (mrYes) and "&Não" (mrNo); plays the error sound when DisparaSomErro is set.
class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QLabel* lblMsg;
    QPushButton* btnOk;
    QPushButton* btnSim;
    QPushButton* btnNao;
    bool DisparaSomErro = false;

    void setFontSize(int points) { fontSize_ = points; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int fontSize_ = 12;
};

// Shows the trimmed text with only "Ok", modally, and releases the window.
void ExibeMensagemPadrao(const QString& text, int fontSize, bool somErro);

} // namespace desossa
