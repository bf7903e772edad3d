/*
 * Shows a refusal in large red text and remembers that it was cancelled. Showing the window clears
 * Cancelou and publishes it in F_MensagensPesagemDesossa; done() sets the flag and withdraws the
 * pointer, whichever way the window closes. Only the button also runs the log callback.
 */
#include "entries/U_MensagensPesagemDesossa.h"

#include "frame/Guard.h"
#include "framework/FormSupport.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TF_MensagensPesagemDesossa* F_MensagensPesagemDesossa = nullptr;

TF_MensagensPesagemDesossa::TF_MensagensPesagemDesossa(std::function<void()> gravaLog, QWidget* parent)
    : TF_Single_Form5(parent), gravaLog_(std::move(gravaLog))
{
    Panel_ToolBar->hide();
    setObjectName(QStringLiteral("F_MensagensPesagemDesossa"));
    setWindowTitle(tr("Mensagem"));
    QVBoxLayout* lay = ClientLayout;
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(pal);
    lay->addWidget(Label1, 1);
    B_Cancelar = new QToolButton(this);
    B_Cancelar->setText(tr("Cancela&r"));
    B_Cancelar->setToolTip(tr("Fecha a Janela"));
    B_Cancelar->setMinimumSize(140, 50);
    lay->addWidget(B_Cancelar, 0, Qt::AlignHCenter);
    connect(B_Cancelar, &QToolButton::clicked, this,
            desossa::guardedSlot(this, &TF_MensagensPesagemDesossa::B_CancelarClick));
    // Has to follow the creation of B_Cancelar, whose caption setMensagem reads.
    setMensagem(QString(), 12);
    resize(600, 300);
}

void TF_MensagensPesagemDesossa::setMensagem(const QString& texto, int tamanhoFonte)
{
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(tamanhoFonte);
    Label1->setFont(f);
    Label1->setText(texto);
    setProperty("seamText", texto);
    setProperty("seamFontSize", tamanhoFonte);
    setProperty("seamButtons", QStringList{B_Cancelar->text()});
}

void TF_MensagensPesagemDesossa::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    Cancelou = false;
    F_MensagensPesagemDesossa = this;
}

void TF_MensagensPesagemDesossa::done(int result)
{
    // Any way of closing refuses the weighing.
    Cancelou = true;
    // Another window of this type may have been shown since; its pointer must stay.
    if (F_MensagensPesagemDesossa == this)
        F_MensagensPesagemDesossa = nullptr;
    TF_Single_Form5::done(result);
}

void TF_MensagensPesagemDesossa::B_CancelarClick()
{
    Cancelou = true;
    // reject() passes through done(), so the flag is set and the global pointer cleared before the
    // log callback runs. An empty callback is skipped.
    reject();
    if (gravaLog_)
        gravaLog_();
}
