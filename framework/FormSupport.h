#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QPrinter;
class QToolButton;

namespace desossa {

// The white tool bar panel of the base windows.
class ToolBarPanel : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarPanel(QWidget* parent);
    // A text button with its hint; buttons line up from the left, a new one before
    // `before` when given.
    QToolButton* addButton(const QString& objectName, const QString& text, const QString& hint,
                           QToolButton* before = nullptr);
    // Any other control, after the buttons so far.
    void addWidget(QWidget* widget);

private:
    QHBoxLayout* layout_;
};

// The hourglass cursor for the lifetime of the object (restored in every case).
struct HourglassCursor {
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
};

// Key preview: the form sees every key press meant for one of its widgets before the
// widget does; the handler returns true to swallow the key.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* form_;
    std::function<bool(QKeyEvent*)> handler_;
};

// What Enter does in a grid of the UI pack (an item view other than a table view).
enum class PackGridEnter { MovesToNextField, KeepsItsOwn };

// The Enter rule of the base windows: in a data grid (a table view) Enter moves to the next
// column (wrapping); in a multi-line memo and on a button it keeps its own meaning; in a grid
// of the UI pack it does as packGrid says; anywhere else it is swallowed and the focus moves
// to the next control. True when the key was used.
bool moveFocusOnEnter(QWidget* form, QKeyEvent* event, PackGridEnter packGrid = PackGridEnter::MovesToNextField);

// The print dialog on printer, run modally through the seam; the page range can be chosen
// only with pageNumbers. True when the user confirmed it.
bool execPrintDialog(QPrinter& printer, QWidget* parent, bool pageNumbers);

// "&Imprime" of a report: the print dialog on printer (page numbers allowed), then print()
// when confirmed. With neither a printer nor an output file there is nothing to print on: an
// error message says so. The page range chosen holds for this print only. True when printed.
bool printWithDialog(QPrinter& printer, QWidget* parent, const std::function<void()>& print);

} // namespace desossa
