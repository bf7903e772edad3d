/*
 * Turns the message values of the return logic into windows, either through the standard message
 * helper or as a local window run by the modal seam.
 */
#include "returns/MensagensRetorno.h"

#include "frame/ModalSeam.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_Mensagem.h"
#include "frame/U_MensagemPadrao.h"

#include <QLabel>
#include <QPushButton>

namespace desossa::returns {

void mostrarAviso(const Aviso& aviso, QWidget* parent)
{
    if (!aviso.janelaLinha) {
        ExibeMensagemPadrao(aviso.texto, aviso.tamanhoFonte, aviso.somErro);
        return;
    }
    // Only the text and the font size are used on this path; somErro matters to the standard
    // message alone.
    TF_Mensagem janela(parent);
    janela.Panel1->setText(aviso.texto);
    janela.setFontSize(aviso.tamanhoFonte);
    janela.SpeedButton2->hide();
    janela.SpeedButton3->hide();
    janela.SpeedButton1->show();
    seam().execWindow(janela);
}

void mensagemEtiqueta(const QString& texto, QWidget* parent)
{
    TF_ImpressaoEtiquetasMensagem janela(parent);
    janela.Panel1->setText(texto);
    janela.SpeedButton2->hide();
    janela.SpeedButton3->hide();
    janela.SpeedButton1->show();
    seam().execWindow(janela);
}

} // namespace desossa::returns
