#pragma once

#include "db/Value.h"
#include "framework/U_Filter5.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace desossa {
class TF_ImpressaoEtiquetasMensagem;
}

namespace desossa::labels {

// "Impressão Segunda Via ": shows a box still in stock and asks for the reason of its second
// copy. Ends with OK only with a known reason; the caller then reads edtMotivo and idLoteEntrada.
class TF_Impressao2Via : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_Impressao2Via(QWidget* parent = nullptr);

    db::Value idLoteEntrada;
    QLineEdit* edtMotivo;
    QToolButton* btnPesquisaMotivo;
    QLabel* txtMotivo;
    QLabel *lblProduto, *lblLote, *lblQuantidade, *lblPesoBruto, *lblTara, *lblPesoLiquido, *lblUsuario,
        *lblDataProducao, *lblNumeroSerie;
    // The label message window of this dialog (only its OK button is shown).
    TF_ImpressaoEtiquetasMensagem* F_ImpressaoEtiquetasMensagem;

    void FormShow();
    // False when the reason typed is unknown (the message has been shown).
    bool verificarMotivo();
    // Reason search (button or F3): the chosen code goes into the field and is checked.
    void pesquisarMotivo();
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mensagem(const QString& texto);
};

} // namespace desossa::labels
