#include "labels/MensagensEtiqueta.h"

#include "frame/ModalSeam.h"
#include "frame/Settings.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

namespace desossa::labels {

namespace {

// Runs `mostrar` on the GUI thread; a caller on another thread waits until it returns.
template <class F> void naThreadGui(F&& mostrar)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        mostrar();
    else
        QMetaObject::invokeMethod(app, std::forward<F>(mostrar), Qt::BlockingQueuedConnection);
}

} // namespace

void mensagemEstacao(const QString& texto)
{
    seam().playSound(soundFile(QStringLiteral("Erro.wav")));
    messageBox(MessageIcon::Warning, QString(), texto, QMessageBox::Ok, QMessageBox::Ok);
}

void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro)
{
    Q_UNUSED(tamanhoFonte);
    naThreadGui([&] {
        if (somErro)
            seam().playSound(soundFile(QStringLiteral("Erro.wav")));
        messageBox(MessageIcon::Warning, QStringLiteral("Mensagem"), texto.trimmed(), QMessageBox::Ok, QMessageBox::Ok);
    });
}

} // namespace desossa::labels

namespace desossa::labels {
void mensagemEtiqueta(const QString& texto)
{
    seam().playSound(soundFile(QStringLiteral("Erro.wav")));
    messageBox(MessageIcon::Warning, QString(), texto, QMessageBox::Ok, QMessageBox::Ok);
}
} // namespace desossa::labels
