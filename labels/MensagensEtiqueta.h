#pragma once

#include <QString>

namespace desossa::labels {

// The station's message window (panel layout) with font size 15 and only its OK button.
void mensagemEstacao(const QString& texto);
// The standard message window (text trimmed, only "Ok"), shown on the GUI thread; a caller
// on another thread waits until the operator closes it.
void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro);

} // namespace desossa::labels
