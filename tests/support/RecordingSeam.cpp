/*
 * Answers dialogs from a script, so tests run without a person at the screen. Each kind of dialog
 * has its own queue of answers, while shown records all kinds together, sounds included. An entry
 * is added when the call ends, so a dialog opened from within a window's answer stands before that
 * window.
 */
#include "tests/support/RecordingSeam.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace testsupport {

int RecordingSeam::messageBox(desossa::MessageIcon icon, const QString& caption, const QString& text, int buttons,
                              int defaultButton)
{
    ShownDialog d;
    d.kind = QStringLiteral("message");
    d.icon = icon;
    d.caption = caption;
    d.text = text;
    // Splits the mask into its single bits: Ok with Cancel is recorded as "1024" and "4194304".
    for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1) {
        if (buttons & b)
            d.buttons << QString::number(b);
    }
    // Without a default button the answer is Ok if offered, otherwise the mask itself, which is a
    // button's value when just one was offered.
    int answer = defaultButton ? defaultButton : (buttons & QMessageBox::Ok ? int(QMessageBox::Ok) : buttons);
    if (!messageAnswers.empty()) {
        answer = messageAnswers.front();
        messageAnswers.pop_front();
    }
    d.result = answer;
    shown.push_back(d);
    return answer;
}

// Without a scripted answer, value is left untouched.
bool RecordingSeam::inputBox(const QString& caption, const QString& prompt, QString& value)
{
    ShownDialog d;
    d.kind = QStringLiteral("input");
    d.caption = caption;
    d.text = prompt;
    bool ok = false;
    if (!inputAnswers.empty()) {
        value = inputAnswers.front();
        inputAnswers.pop_front();
        ok = true;
    }
    d.result = ok ? 1 : 0;
    shown.push_back(d);
    return ok;
}

int RecordingSeam::execWindow(QDialog& window)
{
    ShownDialog d;
    d.kind = QStringLiteral("window");
    d.className = QString::fromLatin1(window.metaObject()->className());
    d.caption = window.windowTitle();
    // Clears the result of an earlier run of the same window. It is then shown without a modal
    // loop, and pending events run once.
    window.setResult(0);
    window.show();
    QApplication::processEvents();
    int result = window.result();
    if (!windowAnswers.empty()) {
        // Taken off the queue before it is called, so a window opened by the answer gets the next
        // one.
        WindowAnswer answer = std::move(windowAnswers.front());
        windowAnswers.pop_front();
        result = answer(window);
    }
    // Read what the window showed after it ran (its show handlers fill it).
    d.text = window.property("seamText").toString();
    // A property the window has not set reads as 0 or an empty list.
    d.fontSize = window.property("seamFontSize").toInt();
    d.buttons = window.property("seamButtons").toStringList();
    d.result = result;
    window.hide();
    shown.push_back(d);
    return result;
}

void RecordingSeam::playSound(const QString& file)
{
    sounds.push_back(file);
    ShownDialog d;
    d.kind = QStringLiteral("sound");
    d.text = file;
    shown.push_back(d);
}

// A window with text "Peso" and size 12 gives "Peso|12"; other dialogs give the text alone.
QStringList RecordingSeam::textsWithSize() const
{
    QStringList out;
    for (const ShownDialog& d : dialogs())
        out << (d.kind == QLatin1String("window") ? d.text + QLatin1Char('|') + QString::number(d.fontSize) : d.text);
    return out;
}

std::vector<ShownDialog> RecordingSeam::dialogs() const
{
    std::vector<ShownDialog> out;
    for (const ShownDialog& d : shown) {
        if (d.kind != QLatin1String("sound"))
            out.push_back(d);
    }
    return out;
}

QStringList RecordingSeam::texts() const
{
    QStringList out;
    for (const ShownDialog& d : dialogs())
        out << d.text;
    return out;
}

// Unused answers go too, so they cannot reach a later test.
void RecordingSeam::clear()
{
    shown.clear();
    sounds.clear();
    messageAnswers.clear();
    inputAnswers.clear();
    windowAnswers.clear();
}

} // namespace testsupport
