#pragma once

#include <QLineEdit>

#include <functional>

namespace desossa {

// A single-line edit for a number. Typing takes ',' and '.' as the decimal separator, '-'
// toggles the sign, other characters beep. Unfocused it paints its value in fixed notation
// (with thousands separators when ShowSeparator is set). With a Minimum or Maximum set, a
// value outside them runs OnOutOfRange (or beeps) on leaving and keeps the focus; a zero
// Maximum sets no upper limit.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    int Decimals() const { return decimals_; }
    void setDecimals(int decimals);
    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);
    double Minimum() const { return minimum_; }
    void setMinimum(double minimum) { minimum_ = minimum; }
    double Maximum() const { return maximum_; }
    void setMaximum(double maximum) { maximum_ = maximum; }

    double Value() const;
    void setValue(double value);
    // The value as the control paints it when unfocused.
    QString displayText() const;
    bool outOfRange() const;

    std::function<void(TNumEdit*)> OnOutOfRange;

    // Every beep of the control goes here (QApplication::beep() unless replaced, for tests).
    static void setBeepHook(std::function<void()> hook);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static void beep();
    QString fixedText(double value) const;
    bool allSelected() const;
    void typeSeparator();
    void typeDigit(QChar digit);
    void toggleSign();

    int decimals_ = 2;
    bool showSeparator_ = false;
    double minimum_ = 0;
    double maximum_ = 0;
    bool selectOnClick_ = false;
};

} // namespace desossa
