/*
 * Supplies two window bases: one that closes by button, menu or Escape and passes key presses to
 * moveFocusOnEnter, and one built on it that adds buttons for searching, details, printing and a
 * chart. The second also offers title clicks and a print dialog to the windows derived from it.
 */
#include "framework/U_Single_Form5.h"

#include "frame/Guard.h"
#include "framework/FormSupport.h"
#include "framework/QueryTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace desossa {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_BaseForm5(parent)
{
    QCoreApplication::processEvents();
    setSizeGripEnabled(true);
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), tr("&Sair"), tr("Fechar a tela"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = addMenuItem(PopupMenu3, tr("&Sair"), QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu3);
    connect(B_Sair, &QToolButton::clicked, this, guardedSlot(this, &TF_Single_Form5::B_SairClick));
    connect(Sair1, &QAction::triggered, this, guardedSlot(this, &TF_Single_Form5::B_SairClick));
}

// Button and Escape both end here. close() goes through the close event, where a derived window
// can still refuse.
void TF_Single_Form5::B_SairClick()
{
    close();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent* event)
{
    return moveFocusOnEnter(this, event, PackGridEnter::KeepsItsOwn);
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), tr("&Localizar"), tr("Localiza um registro"),
                                          B_Sair);
    b_detalhe = Panel_ToolBar->addButton(QStringLiteral("b_detalhe"), tr("&Detalhes"),
                                         tr("Exibir detalhes do item selecionado"), B_Sair);
    b_imprime = Panel_ToolBar->addButton(QStringLiteral("b_imprime"), tr("&Imprime"),
                                         tr("Imprimir os dados da consulta"), B_Sair);
    b_grafico = Panel_ToolBar->addButton(QStringLiteral("b_grafico"), tr("&Gráfico"), QString(), B_Sair);
    // Of these four buttons only B_Localiza gets a handler below. A window that uses the others
    // connects them itself, and must also show b_grafico.
    b_grafico->hide();
    connect(B_Localiza, &QToolButton::clicked, this, guardedSlot(this, &TF_Consult_Form5::B_LocalizaClick));
}

// Empties the field the user is in, ready for a new search. A tool button takes no focus on a
// click by default, so focusWidget() is still that field. An editable combo is its inner edit's
// focus proxy, hence the separate branch; any other widget, or none, is left alone.
void TF_Consult_Form5::B_LocalizaClick()
{
    QWidget* focus = focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(focus))
        edit->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->isEditable())
        combo->clearEditText();
}

void TF_Consult_Form5::CliqueTitulo(QueryTableModel& model, int column)
{
    // The qualifier is needed: without it the name would find this member and call itself forever.
    desossa::CliqueTitulo(model, column);
}

bool TF_Consult_Form5::ExecutaPrintDialog()
{
    // Passes false where TF_Print_Form5 passes true for a dialog with page numbers allowed.
    return execPrintDialog(Printer, this, false);
}

} // namespace desossa
