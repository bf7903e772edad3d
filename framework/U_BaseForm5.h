#pragma once

#include <QDialog>

class QKeyEvent;
class QMenu;
class QVBoxLayout;

namespace desossa {

class ToolBarPanel;

// What every base window shares: the white tool bar on top, the client area below it, the
// key preview with the Enter rule, and the window's pop-up menu.
class TF_BaseForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_BaseForm5(QWidget* parent = nullptr);

    ToolBarPanel* Panel_ToolBar;
    // Where a window puts its controls.
    QVBoxLayout* ClientLayout;

protected:
    // Key preview: sees every key press of the window first; true swallows it.
    virtual bool FormKeyPress(QKeyEvent* event);
    // The pop-up menu of the window (its actions' short-cuts work anywhere in it).
    void setPopupMenu(QMenu* menu);
    QAction* addMenuItem(QMenu* menu, const QString& text, const QKeySequence& shortcut);

private:
    QMenu* popup_ = nullptr;
};

} // namespace desossa
