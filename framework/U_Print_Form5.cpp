/*
 * Gives report windows their toolbar and runs their preview and print actions one at a time. A
 * click goes through BotaoClick, which takes the focus off the current field, raises BotaoClicado
 * and calls the action stored for that button. Preview and Imprime are there for such actions to
 * show or print a report.
 */
#include "framework/U_Print_Form5.h"

#include "frame/Guard.h"
#include "framework/FormSupport.h"
#include "framework/Report.h"
#include "framework/U_Preview.h"

#include <QCoreApplication>
#include <QToolButton>

namespace desossa {

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : TF_BaseForm5(parent)
{
    QCoreApplication::processEvents();
    setWindowTitle(tr("Relatorio"));
    B_Visualiza = Panel_ToolBar->addButton(QStringLiteral("B_Visualiza"), tr("&Visualiza"),
                                           tr("Exibir o relatório em vídeo"));
    B_Imprime = Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), tr("&Imprime"), tr("Imprimir o relatório"));
    B_Exportar = Panel_ToolBar->addButton(QStringLiteral("B_Exportar"), tr("E&xportar"), QString());
    B_Envia = Panel_ToolBar->addButton(QStringLiteral("B_Envia"), tr("&Envia"), QString());
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), tr("&Sair"), tr("Fechar a janela"));
    // Neither button is connected here; a window that wants one must show it and connect its own
    // handler.
    B_Exportar->hide();
    B_Envia->hide();
    // The stored action is read at the click, so a window may set or change it after construction.
    connect(B_Visualiza, &QToolButton::clicked, this,
            [this] { guarded(this, [&] { BotaoClick(EventoVisualizaFilho, B_Visualiza); }); });
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { guarded(this, [&] { BotaoClick(EventoImprimeFilho, B_Imprime); }); });
    connect(B_Sair, &QToolButton::clicked, this, guardedSlot(this, &TF_Print_Form5::B_SairClick));
}

void TF_Print_Form5::BotaoClick(const std::function<void(QObject*)>& action, QObject* sender)
{
    // Leaving the current field runs its exit step before the report reads it.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    if (BotaoClicado)
        return;
    BotaoClicado = true;
    // Lowers the flag on every way out, exceptions included; otherwise a failed report would leave
    // both buttons dead.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{BotaoClicado};
    if (action)
        action(sender);
}

void TF_Print_Form5::Preview(QObject*, Report& report)
{
    // Can live on the stack because Execute returns only after the modal run has ended.
    TF_Preview preview;
    preview.Execute(report);
}

bool TF_Print_Form5::ExecutaPrintDialog()
{
    return execPrintDialog(Printer, this, true);
}

bool TF_Print_Form5::Imprime(Report& report)
{
    return printWithDialog(Printer, this, [&] { report.print(Printer); });
}

void TF_Print_Form5::B_SairClick()
{
    close();
}

} // namespace desossa
