#pragma once

#include "devices/ComPort.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace desossa::devices {

// Setup dialog of a serial port's basic group. Runs through the modal seam.
class TF_ConfiguracaoPortaSerial : public QDialog {
    Q_OBJECT
public:
    explicit TF_ConfiguracaoPortaSerial(const TComSettings& atual, QWidget* parent = nullptr);

    // The settings chosen (the starting ones with the combos' choices).
    TComSettings configuracao() const;

    QComboBox* cbPorta;
    QComboBox* cbVelocidade;
    QComboBox* cbBitsDados;
    QComboBox* cbBitsParada;
    QComboBox* cbParidade;
    QComboBox* cbControleFluxo;
    QPushButton* B_Ok;
    QPushButton* B_Cancelar;

private:
    TComSettings m_inicial;
};

} // namespace desossa::devices
