#pragma once

#include "frame/ModalSeam.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace testsupport {

// What the module showed through the seam.
struct ShownDialog {
    QString kind;      // "message", "input", "window", "sound"
    QString className; // window class for "window"
    desossa::MessageIcon icon = desossa::MessageIcon::None;
    QString caption;
    QString text;
    int fontSize = 0;
    QStringList buttons;
    int result = 0;
};

// Records every dialog and answers from a script. A scripted answer for a window may drive
// the window (press its buttons, fill its fields) before it returns the result.
class RecordingSeam : public desossa::ModalSeam {
public:
    using WindowAnswer = std::function<int(QDialog&)>;

    int messageBox(desossa::MessageIcon icon, const QString& caption, const QString& text, int buttons,
                   int defaultButton) override;
    bool inputBox(const QString& caption, const QString& prompt, QString& value) override;
    int execWindow(QDialog& window) override;
    void playSound(const QString& file) override;

    // Answers, consumed in order; when none is left messages take their default button,
    // input boxes are cancelled and windows are closed with the result they already have.
    void answerMessage(int button) { messageAnswers.push_back(button); }
    void answerInput(const QString& text) { inputAnswers.push_back(text); }
    void answerWindow(WindowAnswer answer) { windowAnswers.push_back(std::move(answer)); }

    std::vector<ShownDialog> shown;
    std::vector<QString> sounds;
    std::deque<int> messageAnswers;
    std::deque<QString> inputAnswers;
    std::deque<WindowAnswer> windowAnswers;

    // Only the dialogs (not the sounds).
    std::vector<ShownDialog> dialogs() const;
    QStringList texts() const;
    // The dialogs as "text" (message boxes) or "text|size" (windows).
    QStringList textsWithSize() const;
    void clear();
};

// The seam installed by the test main.
RecordingSeam& recorder();

} // namespace testsupport
