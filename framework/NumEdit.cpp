/*
 * Edits a number whose only storage is the text of the line edit: Value() parses that text on
 * every call, and setValue() writes it back in fixed notation. Typed characters are routed to
 * separator, sign or digit handling, and the rest beep. Gaining focus normalises and selects the
 * text; losing it checks the range and, on failure, queues the return of the focus. While
 * unfocused, the control paints displayText() instead of the text, so thousands separators never
 * get into what is edited or parsed.
 */
#include "framework/NumEdit.h"

#include "frame/FormatFloat.h"
#include "frame/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFrame>

namespace desossa {

namespace {
std::function<void()>& beepHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(fixedText(0));
}

void TNumEdit::setBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

void TNumEdit::beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void TNumEdit::setDecimals(int decimals)
{
    // The value must be read first, because the text is rewritten with the new number of decimals.
    // Going from 2 to 0 therefore loses the fraction for good.
    const double v = Value();
    decimals_ = std::max(0, decimals);
    setText(fixedText(v));
}

void TNumEdit::setShowSeparator(bool show)
{
    showSeparator_ = show;
    update();
}

QString TNumEdit::fixedText(double value) const
{
    // With decimals_ at 2 the pattern is "0.00"; with 0 it is "0", without a separator.
    return FormatFloat(decimals_ > 0 ? QStringLiteral("0.") + QString(decimals_, QLatin1Char('0')) : QStringLiteral("0"),
                       value);
}

QString TNumEdit::displayText() const
{
    if (!showSeparator_)
        return fixedText(Value());
    return FormatFloat(decimals_ > 0 ? QStringLiteral("#,##0.") + QString(decimals_, QLatin1Char('0'))
                                     : QStringLiteral("#,##0"),
                       Value());
}

// Takes the digits and the first '.' or ',' and skips everything else; a minus counts only as the
// first character. "-1,50" is collected as "1.50" and gives -1.5, while an empty text or a lone
// "-" gives 0.
double TNumEdit::Value() const
{
    const QString t = text();
    QString number;
    bool separator = false;
    for (QChar c : t) {
        if (c.isDigit()) {
            number += c;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separator) {
            number += QLatin1Char('.');
            separator = true;
        }
    }
    const double v = number.toDouble();
    return t.startsWith(QLatin1Char('-')) ? -v : v;
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    update();
}

bool TNumEdit::outOfRange() const
{
    // Both limits at zero mean that no range is set.
    if (minimum_ == 0 && maximum_ == 0)
        return false;
    // A zero maximum sets no upper limit (a minimum alone must not refuse every larger value).
    const double v = Value();
    // With a minimum of 10 and a maximum of 0, 5 is refused and 1000 accepted. With 0 and 100,
    // both -1 and 101 are refused.
    return (maximum_ != 0 && v > maximum_) || v < minimum_;
}

bool TNumEdit::allSelected() const
{
    return !text().isEmpty() && selectedText() == text();
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Editing keys and shortcuts yield no single printable character or carry a modifier, so they
    // keep the normal line edit behaviour.
    const bool printable = typed.size() == 1 && typed[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!printable) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed[0];
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        typeSeparator();
    else if (c == QLatin1Char('-'))
        toggleSign();
    else if (c.isDigit())
        typeDigit(c);
    else
        beep();
    // Accepting the key, even after a beep, keeps it from travelling on to the parent widget.
    event->accept();
}

void TNumEdit::typeSeparator()
{
    if (decimals_ == 0) {
        beep();
        return;
    }
    const int present = text().indexOf(QLatin1Char('.'));
    // A second separator only moves the caret behind the existing one: in "12.34" it goes to
    // position 3. When everything is selected, the separator replaces the text instead.
    if (present >= 0 && !allSelected()) {
        deselect();
        setCursorPosition(present + 1);
        return;
    }
    insert(QStringLiteral("."));
    // Digits after the new separator beyond the allowed decimals are cut.
    const int at = cursorPosition();
    // With 2 decimals, a separator typed after the 1 of "12345" gives "1.2345" with the caret at
    // 2; the first 2 + 2 characters remain, "1.23".
    if (text().size() - at > decimals_) {
        setText(text().left(at + decimals_));
        setCursorPosition(at);
    }
}

void TNumEdit::toggleSign()
{
    // With everything selected, the minus replaces the old number and begins a new one instead of
    // changing its sign.
    if (allSelected() || text().isEmpty()) {
        insert(QStringLiteral("-"));
        return;
    }
    // The caret is saved because setText() moves it to the end. It is then shifted by one for the
    // sign, so it stays at the same digit.
    const int at = cursorPosition();
    deselect();
    if (text().startsWith(QLatin1Char('-'))) {
        setText(text().mid(1));
        setCursorPosition(std::max(0, at - 1));
    } else {
        setText(QLatin1Char('-') + text());
        setCursorPosition(at + 1);
    }
}

void TNumEdit::typeDigit(QChar digit)
{
    const QString t = text();
    const int sep = t.indexOf(QLatin1Char('.'));
    const int at = cursorPosition();
    // Only digits behind the separator are limited. In "12.34" with 2 decimals, sep is 2 and 5 - 2
    // - 1 = 2 places are taken, so the field is full for a caret at 3 or beyond.
    const bool full = sep >= 0 && at > sep && t.size() - sep - 1 >= decimals_;
    if (!full || hasSelectedText()) {
        insert(QString(digit));
        return;
    }
    // At the end there is no later digit to push out, so the new one is refused.
    if (at >= t.size()) {
        beep();
        return;
    }
    // All decimals are used: the new digit goes in at the caret and the last one drops off.
    setText(t.left(at) + digit + t.mid(at, t.size() - at - 1));
    // Typing 9 at position 3 of "12.34" gives "12.93" with the caret at 4, ready for the next
    // digit.
    setCursorPosition(at + 1);
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    // The window coming back (or a closed pop-up) returns the focus to an entry that may be
    // half typed: leave it as it is.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    // Turns a half-typed entry into fixed notation, so "5," becomes "5.00" when there are 2
    // decimals.
    setText(fixedText(Value()));
    QLineEdit::focusInEvent(event);
    selectAll();
    // On a click the focus arrives before the mouse press, which would clear the selection just
    // made. The flag lets mousePressEvent select everything again, once; later clicks place the
    // caret as usual.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) {
        selectOnClick_ = false;
        selectAll();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Switching windows or opening a pop-up does not count as leaving the field, so the range is
    // not checked then.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !outOfRange())
        return;
    guarded(this, [&] {
        if (OnOutOfRange)
            OnOutOfRange(this);
        else
            beep();
    });
    // The focus comes back once the move that took it away is over.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TNumEdit>(this)] {
            // The call runs later from the event loop. By then the control may have been deleted,
            // which makes the QPointer null, or hidden or disabled, in which case the focus is not
            // forced back.
            if (self && self->isVisible() && self->isEnabled()) {
                self->setFocus(Qt::OtherFocusReason);
                self->selectAll();
            }
        },
        Qt::QueuedConnection);
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    // With the focus, the line edit paints itself, including caret and selection.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(alignment()), displayText());
}

} // namespace desossa
