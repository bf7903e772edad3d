#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace desossa::labels {

// "PORT.INI" in the printer folder (pastaImpressora()): the graphics-package port is its first line from the
// 8th character on, trimmed ("[PORTA] LPT1" gives LPT1). Empty when the file is missing.
QString portaArquivoIni();
bool existeArquivoPortaIni();

// Port dialog of the graphics packages ("Porta Impressão").
class TF_PortaImpressao : public QDialog {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QPushButton* b_OK;

    void FormShow();
    void b_OKClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// The station's printer dialog ("Impressora"): its combo text is the station's port.
class TF_PesagemQuarteioImpressora : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesagemQuarteioImpressora(QWidget* parent = nullptr);

    QComboBox* ComboBox1;

    // Each time the station window is shown: "PORTIMPRESSORA.INI" of the printer folder, or "PRN".
    void carregarPortaEstacao();
    QString porta() const;

protected:
    void done(int result) override;
};

} // namespace desossa::labels
