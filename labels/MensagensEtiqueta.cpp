/*
 * Shows label messages in two kinds of window. mensagemPadrao may be called from any thread, while
 * mensagemEstacao builds its window on the calling thread, which must therefore be the GUI thread.
 */
#include "labels/MensagensEtiqueta.h"

#include "frame/ModalSeam.h"
#include "frame/U_Mensagem.h"
#include "frame/U_MensagemPadrao.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace desossa::labels {

namespace {

// Runs `mostrar` on the GUI thread; a caller on another thread waits until it returns.
template <class F> void naThreadGui(F&& mostrar)
{
    QCoreApplication* app = QCoreApplication::instance();
    // On the GUI thread the call is direct, since a blocking queued call to one's own thread would
    // deadlock.
    if (!app || QThread::currentThread() == app->thread())
        mostrar();
    else
        QMetaObject::invokeMethod(app, std::forward<F>(mostrar), Qt::BlockingQueuedConnection);
}

} // namespace

void mensagemEstacao(const QString& texto)
{
    TF_Mensagem janela;
    janela.Panel1->setText(texto);
    janela.setFontSize(15);
    janela.SpeedButton2->hide();
    janela.SpeedButton3->hide();
    janela.SpeedButton1->show();
    seam().execWindow(janela);
}

void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro)
{
    // Capturing by reference holds because the caller stays blocked until the window returns.
    naThreadGui([&] { ExibeMensagemPadrao(texto, tamanhoFonte, somErro); });
}

} // namespace desossa::labels
