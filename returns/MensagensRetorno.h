#pragma once

#include "returns/Retorno.h"

class QWidget;

namespace desossa::returns {

// Shows an operator message of the return windows through the modal seam.
void mostrarAviso(const Aviso& aviso, QWidget* parent = nullptr);
// The label message window with only its OK button.
void mensagemEtiqueta(const QString& texto, QWidget* parent = nullptr);

} // namespace desossa::returns
