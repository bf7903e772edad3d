/*
 * Provides behaviour shared by the base windows: a tool bar panel, a wait cursor, a key filter,
 * focus movement on Enter and printing through a dialog. KeyPreview hands key presses to a handler
 * before the widget gets them; moveFocusOnEnter returns its result in the form such a handler
 * needs, true meaning that the key is used up. printWithDialog builds on execPrintDialog and runs
 * the print callback only after confirmation.
 */
#include "framework/FormSupport.h"

#include "frame/ModalSeam.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace desossa {

ToolBarPanel::ToolBarPanel(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    layout_->setContentsMargins(4, 2, 4, 2);
    layout_->setSpacing(2);
    // This stretch stays the last item and pushes the controls to the left; later insertions at
    // count() - 1 land just before it.
    layout_->addStretch(1);
}

QToolButton* ToolBarPanel::addButton(const QString& objectName, const QString& text, const QString& hint,
                                     QToolButton* before)
{
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setMinimumSize(64, 40);
    // Without a focus policy, a click leaves the focus in the field being edited, so that field
    // gets no focus-out event.
    b->setFocusPolicy(Qt::NoFocus);
    // indexOf() gives -1 for a widget that is not in this layout, so an unknown `before` is
    // treated like null and the button goes last.
    const int at = before ? layout_->indexOf(before) : -1;
    layout_->insertWidget(at >= 0 ? at : layout_->count() - 1, b);
    return b;
}

void ToolBarPanel::addWidget(QWidget* widget)
{
    layout_->insertWidget(layout_->count() - 1, widget);
}

HourglassCursor::HourglassCursor()
{
    // Qt keeps override cursors on a stack, so nested objects work as long as each one restores
    // once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor()
{
    QApplication::restoreOverrideCursor();
}

KeyPreview::KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler)
    : QObject(form), form_(form), handler_(std::move(handler))
{
    // The filter sits on the application because one on the form would not see events delivered to
    // its child widgets.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Key events also pass through window objects that are not widgets; this test drops them and
    // makes the cast below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != form_)
        return false;
    return handler_(static_cast<QKeyEvent*>(event));
}

bool moveFocusOnEnter(QWidget* form, QKeyEvent* event, PackGridEnter packGrid)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // focusWidget() still names the last focused child while the window is inactive, hence the
    // extra hasFocus() test.
    QWidget* focus = form->focusWidget();
    if (!focus || !focus->hasFocus())
        return false;
    if (auto* grid = qobject_cast<QTableView*>(focus)) {
        const QModelIndex cur = grid->currentIndex();
        const int columns = grid->model() ? grid->model()->columnCount() : 0;
        if (!cur.isValid() || columns == 0)
            return true;
        // With 4 columns and column 3 current, (3 + 1) % 4 gives column 0. Hidden columns are
        // skipped, and reaching the starting column ends the loop when no other one is visible.
        int next = cur.column();
        do {
            next = (next + 1) % columns;
        } while (grid->isColumnHidden(next) && next != cur.column());
        grid->setCurrentIndex(cur.sibling(cur.row(), next));
        return true;
    }
    if (qobject_cast<QAbstractItemView*>(focus) && packGrid == PackGridEnter::KeepsItsOwn)
        return false;
    if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QAbstractButton*>(focus))
        return false;
    // The focus chain is a ring, so coming back to the starting widget means that no other control
    // qualifies; the focus then stays, and Enter still counts as used.
    for (QWidget* w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
        if (w->window() == form && w->isEnabled() && w->isVisible() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

bool execPrintDialog(QPrinter& printer, QWidget* parent, bool pageNumbers)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageNumbers);
    return seam().execWindow(dialog) == QDialog::Accepted;
}

bool printWithDialog(QPrinter& printer, QWidget* parent, const std::function<void()>& print)
{
    if (!execPrintDialog(printer, parent, true))
        return false;
    // PDF output needs only a file name, while any other output needs a valid printer.
    const bool ready = printer.outputFormat() == QPrinter::PdfFormat ? !printer.outputFileName().isEmpty()
                                                                     : printer.isValid();
    if (!ready) {
        showError(QCoreApplication::translate(
            "desossa::FormSupport",
            "Nenhuma impressora disponível. Instale uma impressora ou escolha imprimir em arquivo."));
        return false;
    }
    // The destructor resets the range even if print() throws, so a printer object that is used
    // again starts with all pages.
    struct AllPagesAgain {
        QPrinter& printer;
        ~AllPagesAgain()
        {
            printer.setPrintRange(QPrinter::AllPages);
            printer.setPageRanges({});
        }
    } allPagesAgain{printer};
    print();
    return true;
}

} // namespace desossa
