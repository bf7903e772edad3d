#pragma once

#include "entries/RelatorioPesagemDesossa.h"
#include "framework/U_Print_Form5.h"

#include <QImage>

#include <optional>

class QCheckBox;
class QGroupBox;
class QRadioButton;

// Prints or previews the weighing summary of the entry list's current order item.
class TF_PesagemDesossaImpressao : public desossa::TF_Print_Form5 {
    Q_OBJECT

public:
    // filtro: company, date and order item of the list (the quality break comes from the window).
    explicit TF_PesagemDesossaImpressao(desossa::entries::FiltroRelatorio filtro, QWidget* parent = nullptr);

    // "&Visualiza" (sender B_Visualiza) previews, "&Imprime" prints after the print dialog.
    void executaRelatorio(QObject* sender);

    QGroupBox* RadioGroup1 = nullptr; // "Tipo de Impressão do Relatório"
    QRadioButton* rbAnalitico = nullptr;
    QRadioButton* rbSintetico = nullptr;
    QCheckBox* chkQuebraQualidade = nullptr;

private:
    desossa::entries::FiltroRelatorio filtro_;
    std::optional<QImage> logotipo_;
    bool logotipoCarregado_ = false;
};
