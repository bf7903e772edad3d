#pragma once

#include "db/Value.h"
#include "framework/U_Filter5.h"

class QLabel;
class QLineEdit;

namespace desossa::labels {

// "Impressão Segunda Via ": shows a box still in stock and asks for the reason of its second
// copy. Ends with OK only with a known reason; the caller then reads edtMotivo and idLoteEntrada.
class TF_Impressao2Via : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_Impressao2Via(QWidget* parent = nullptr);

    db::Value idLoteEntrada;
    QLineEdit* edtMotivo;
    QLabel* txtMotivo;
    QLabel *lblProduto, *lblLote, *lblQuantidade, *lblPesoBruto, *lblTara, *lblPesoLiquido, *lblUsuario,
        *lblDataProducao, *lblNumeroSerie;

    void FormShow();
    // False when the reason typed is unknown (the message has been shown).
    bool verificarMotivo();
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace desossa::labels
