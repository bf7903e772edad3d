#pragma once

#include <QString>

namespace desossa::labels {

// The station's message window with font size 15 and only its OK button.
void mensagemEstacao(const QString& texto);
// The standard message window (text trimmed, only "Ok"), shown on the GUI thread; a caller
// on another thread waits until the operator closes it.
void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro);

} // namespace desossa::labels

namespace desossa::labels {
// The label message window with only its OK button.
void mensagemEtiqueta(const QString& texto);
} // namespace desossa::labels
