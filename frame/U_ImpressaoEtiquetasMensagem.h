#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace desossa {

// The question or notice during label printing: Panel1's text (and Label1 for more),
// "&Sim" (resultado 6, mrOk), "&Não" (resultado 7, mrCancel), "&OK" (resultado 1, mrOk).
// Enter, Space and Esc do nothing; closing the window otherwise counts as "&Não". Showing
// plays the error sound.
class TF_ImpressaoEtiquetasMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);

    QLabel* Panel1;
    QLabel* Label1;
    QPushButton* SpeedButton2; // &Sim
    QPushButton* SpeedButton3; // &Não
    QPushButton* SpeedButton1; // &OK
    int resultado = 0;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(int value, int result);
};

} // namespace desossa
