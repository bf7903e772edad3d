#pragma once

#include "station/estacao/EstadoEstacao.h"

#include <Qt>

namespace desossa::station {

// What a key does at the station (its button's action, or a focus move).
enum class AcaoTecla {
    Nenhuma,
    AbrirFechar,      // F1: SpeedButton10
    Produto,          // F2: SpeedButton9
    Especie,          // F3: SpeedButton8
    Tipificacao,      // F4: SpeedButton7
    Confirmar,        // F5: B_Confirma
    Qualidade,        // F6: SpeedButton6
    Peso,             // F7: SpeedButton5
    Gancheira,        // F8: SpeedButton4
    Tara,             // F9: SpeedButton2
    EstornarUltima,   // F10: SpeedButton11
    EstornarEtiqueta, // Alt+F10: btnEstornarEtiquetas
    Lote,             // F11: SpeedButton13
    Manual,           // F12: toggles CheckBox2
    Parar,            // Alt+F12: b_parar
    FocoLote,         // Ctrl+F2 with the lot field focusable
    FocoProduto,      // Ctrl+F3 with the product field focusable
    Sair,             // Esc
    CodigoBarras,     // Ctrl+Shift+E in modes Leitor and Leitor e Balança: input box
};

struct Tecla {
    AcaoTecla acao = AcaoTecla::Nenhuma;
    // The key goes no further. Function keys are not consumed: the focused control gets them too.
    bool consumida = false;
};

// The station's key table. linhaEncerrada: the list row's SITUACAO is 'A' (only Esc acts then);
// loteFocavel/produtoFocavel: Edit4/Edit3 can take the focus.
Tecla acaoDaTecla(int tecla, Qt::KeyboardModifiers modificadores, bool linhaEncerrada, FormaEntrada forma,
                  bool loteFocavel, bool produtoFocavel);

} // namespace desossa::station
