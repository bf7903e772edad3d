/*
 * Sends message boxes, input boxes, modal windows and sounds through one replaceable object. The
 * free functions build their arguments and end in seam(), which creates the Qt implementation when
 * none is installed. Whatever installSeam puts in place therefore receives every later call,
 * including those of the convenience functions.
 */
#include "frame/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QSoundEffect>
#include <QUrl>

namespace desossa {

namespace {

class QtSeam : public ModalSeam {
public:
    int messageBox(MessageIcon icon, const QString& caption, const QString& text, int buttons,
                   int defaultButton) override
    {
        QMessageBox box;
        switch (icon) {
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::None:
            break;
        }
        // An empty caption falls back to the application's display name.
        box.setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
        box.setText(text);
        box.setStandardButtons(QMessageBox::StandardButtons(buttons));
        // Zero means no explicit default, which leaves the choice to QMessageBox.
        if (defaultButton)
            box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        return box.exec();
    }

    bool inputBox(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        // The answer goes to a separate variable so that cancelling leaves the caller's value
        // untouched.
        const QString answer = QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = answer;
        return ok;
    }

    int execWindow(QDialog& window) override { return window.exec(); }

    void playSound(const QString& file) override
    {
        // Playback is never waited on: without an audio device a file may stay "playing" forever.
        if (!QFile::exists(file)) {
            QApplication::beep();
            return;
        }
        // Kept as a member because play() returns at once; a local object would be destroyed while
        // the sound was still running. The next sound reuses it with a new source.
        if (!effect_)
            effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(file));
        effect_->play();
    }

private:
    std::unique_ptr<QSoundEffect> effect_;
};

std::unique_ptr<ModalSeam>& current()
{
    static std::unique_ptr<ModalSeam> s;
    return s;
}

} // namespace

ModalSeam& seam()
{
    if (!current())
        current() = std::make_unique<QtSeam>();
    return *current();
}

// The result is null if no seam was in use yet. Passing null is allowed and makes the next seam()
// call create the Qt implementation again, so handing back the returned pointer restores the
// earlier state.
std::unique_ptr<ModalSeam> installSeam(std::unique_ptr<ModalSeam> s)
{
    std::unique_ptr<ModalSeam> old = std::move(current());
    current() = std::move(s);
    return old;
}

int messageBox(MessageIcon icon, const QString& caption, const QString& text, int buttons, int defaultButton)
{
    return seam().messageBox(icon, caption, text, buttons, defaultButton);
}

void showInformation(const QString& text, const QString& caption)
{
    messageBox(MessageIcon::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void showWarning(const QString& text, const QString& caption)
{
    messageBox(MessageIcon::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void showError(const QString& text, const QString& caption)
{
    messageBox(MessageIcon::Critical, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Anything but Yes counts as no, including closing the box with Escape. defaultYes only chooses
// the button that Enter presses.
bool askYesNo(const QString& text, const QString& caption, bool defaultYes)
{
    return messageBox(MessageIcon::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                      defaultYes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

} // namespace desossa
