/*
 * Builds the common window frame, with a tool bar above a stretching client area, and routes key
 * presses and context-menu requests. Key presses reach the virtual FormKeyPress, so a derived
 * window can override the Enter handling.
 */
#include "framework/U_BaseForm5.h"

#include "framework/FormSupport.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace desossa {

TF_BaseForm5::TF_BaseForm5(QWidget* parent) : QDialog(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel_ToolBar = new ToolBarPanel(this);
    outer->addWidget(Panel_ToolBar);
    ClientLayout = new QVBoxLayout();
    ClientLayout->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(ClientLayout, 1);
    new KeyPreview(this, [this](QKeyEvent* e) { return FormKeyPress(e); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Without a menu set, a right click does nothing. The position arrives in window
        // coordinates, while popup needs global ones.
        if (popup_)
            popup_->popup(mapToGlobal(pos));
    });
}

bool TF_BaseForm5::FormKeyPress(QKeyEvent* event)
{
    return moveFocusOnEnter(this, event);
}

void TF_BaseForm5::setPopupMenu(QMenu* menu)
{
    popup_ = menu;
}

QAction* TF_BaseForm5::addMenuItem(QMenu* menu, const QString& text, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(text);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window as well lets its short-cut work while the menu is closed.
    addAction(a);
    return a;
}

} // namespace desossa
