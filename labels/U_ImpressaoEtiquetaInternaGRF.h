#pragma once

#include "framework/U_BaseForm5.h"

class QTabWidget;
class QTableWidget;
class QPlainTextEdit;
class QToolButton;

namespace desossa::labels {

// "Selecionar Pacotes GRF": the packages (ticked when a layout of value list 99 needs them)
// and the layouts in use.
class TF_ImpressaoEtiquetaInternaGRF : public TF_BaseForm5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF(QWidget* parent = nullptr);

    QTabWidget* PageControl;
    QTableWidget* gridPacotes; // selection mark, "Código Pacote", "Descrição Pacote"
    QTableWidget* gridLayouts; // "Código", "Descrição"
    QToolButton *btnArquivos, *btnPorta, *btnSair;

    void FormShow();
    void SelecionarTodosClick();
    void DesmarcarTodosClick();
    void InverterSelecaoClick();
    void btnArquivosClick();
    void btnPortaClick();
    void btnSairClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// "Selecionar Arquivos": the graphics files of the chosen packages, sent to the port.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_BaseForm5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(const QString& porta, QWidget* parent = nullptr);

    QTableWidget* gridArquivos; // selection mark, "Arquivo GRF", "ID", "Pacote", "Status"
    QPlainTextEdit* memoLog;
    QToolButton* btnEnviar;
    QString porta;

    // Lists the files of the packages in value list 1, each marked; false when there is none.
    bool carregarArquivos();
    void btnEnviarClick();
};

} // namespace desossa::labels
