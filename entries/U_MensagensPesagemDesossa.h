#pragma once

#include "framework/U_Single_Form5.h"

#include <QDialog>

#include <functional>

class QLabel;
class QToolButton;

// The station's refusal of a weighing: a large red text and "Cancela&r". Cancelling writes
// the weighing log; closing the window in any way counts as cancelled.
class TF_MensagensPesagemDesossa : public desossa::TF_Single_Form5 {
    Q_OBJECT

public:
    // gravaLog: the station's GravaLog, run after "Cancela&r" closed the window.
    explicit TF_MensagensPesagemDesossa(std::function<void()> gravaLog, QWidget* parent = nullptr);

    // Text and font size of the message (sizes 12, 14 and 16 are used).
    void setMensagem(const QString& texto, int tamanhoFonte);
    void B_CancelarClick();

    QLabel* Label1 = nullptr;
    QToolButton* B_Cancelar = nullptr;
    bool Cancelou = false;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    std::function<void()> gravaLog_;
};

// The open refusal window, while the station shows it.
extern TF_MensagensPesagemDesossa* F_MensagensPesagemDesossa;
