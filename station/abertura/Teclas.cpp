/*
 * Turns one key press into a station action without side effects: the caller passes the row state,
 * the entry mode and which fields can take the focus, and gets back an action and whether the key
 * is consumed. Esc is tested first, a closed row then stops the rest, and the table comes last.
 */
#include "station/abertura/Teclas.h"

namespace desossa::station {

Tecla acaoDaTecla(int tecla, Qt::KeyboardModifiers modificadores, bool linhaEncerrada, FormaEntrada forma,
                  bool loteFocavel, bool produtoFocavel)
{
    if (tecla == Qt::Key_Escape)
        return {AcaoTecla::Sair, true};
    if (linhaEncerrada)
        return {};
    // Bits such as the keypad modifier are dropped, so they cannot upset the exact comparisons
    // below. Ctrl+Shift+F2 is not soCtrl and falls back to Produto.
    const Qt::KeyboardModifiers mods =
        modificadores & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool soCtrl = mods == Qt::ControlModifier;
    const bool soAlt = mods == Qt::AltModifier;
    auto funcao = [](AcaoTecla a) { return Tecla{a, false}; };
    switch (tecla) {
    case Qt::Key_F1: return funcao(AcaoTecla::AbrirFechar);
    case Qt::Key_F2: return funcao(soCtrl && loteFocavel ? AcaoTecla::FocoLote : AcaoTecla::Produto);
    case Qt::Key_F3: return funcao(soCtrl && produtoFocavel ? AcaoTecla::FocoProduto : AcaoTecla::Especie);
    case Qt::Key_F4: return funcao(AcaoTecla::Tipificacao);
    case Qt::Key_F5: return funcao(AcaoTecla::Confirmar);
    case Qt::Key_F6: return funcao(AcaoTecla::Qualidade);
    case Qt::Key_F7: return funcao(AcaoTecla::Peso);
    case Qt::Key_F8: return funcao(AcaoTecla::Gancheira);
    case Qt::Key_F9: return funcao(AcaoTecla::Tara);
    case Qt::Key_F10: return funcao(soAlt ? AcaoTecla::EstornarEtiqueta : AcaoTecla::EstornarUltima);
    case Qt::Key_F11: return funcao(AcaoTecla::Lote);
    case Qt::Key_F12: return funcao(soAlt ? AcaoTecla::Parar : AcaoTecla::Manual);
    case Qt::Key_E: {
        // Both flags must be present, but an extra Alt still passes.
        const bool ctrlShift = mods.testFlags(Qt::ControlModifier | Qt::ShiftModifier);
        if (ctrlShift && (forma == FormaEntrada::Leitor || forma == FormaEntrada::LeitorBalanca))
            return {AcaoTecla::CodigoBarras, true};
        return {};
    }
    default: return {};
    }
}

} // namespace desossa::station
