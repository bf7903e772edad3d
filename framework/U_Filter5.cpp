/*
 * Builds a two-button dialog whose clicks run through guardedSlot and end it with accept or
 * reject, so the caller learns the choice from the dialog's result code.
 */
#include "framework/U_Filter5.h"

#include "frame/Guard.h"
#include "framework/FormSupport.h"

#include <QToolButton>

namespace desossa {

TFilter5::TFilter5(QWidget* parent) : TF_BaseForm5(parent)
{
    SpeedButton2 = Panel_ToolBar->addButton(QStringLiteral("SpeedButton2"), tr("&OK"), QString());
    SpeedButton1 = Panel_ToolBar->addButton(QStringLiteral("SpeedButton1"), tr("&Cancela"), QString());
    connect(SpeedButton2, &QToolButton::clicked, this, guardedSlot(this, &TFilter5::SpeedButton2Click));
    connect(SpeedButton1, &QToolButton::clicked, this, guardedSlot(this, &TFilter5::SpeedButton1Click));
}

// Virtual: an override has to reach accept() itself, or the click leaves the dialog open.
void TFilter5::SpeedButton2Click()
{
    accept();
}

void TFilter5::SpeedButton1Click()
{
    reject();
}

} // namespace desossa
