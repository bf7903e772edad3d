#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QDialog;

namespace desossa {

enum class MessageIcon { None, Information, Warning, Critical, Question };

// The one way the module shows anything modal: message and question boxes, input boxes,
// every modal window, and the sounds that go with them. The real implementation shows Qt
// windows; tests install a recording one that answers from a script.
class ModalSeam {
public:
    virtual ~ModalSeam() = default;

    // Message or question box. buttons is a QMessageBox::StandardButtons mask; returns the
    // QMessageBox::StandardButton chosen.
    virtual int messageBox(MessageIcon icon, const QString& caption, const QString& text, int buttons,
                           int defaultButton) = 0;
    // Input box; false when cancelled. value holds the default on entry and the answer on return.
    virtual bool inputBox(const QString& caption, const QString& prompt, QString& value) = 0;
    // Runs a modal window and returns its result code. A window that is a message may
    // describe itself with the dynamic properties "seamText" (QString), "seamFontSize"
    // (int), "seamButtons" (QStringList) so that recorders see what it shows.
    virtual int execWindow(QDialog& window) = 0;
    // Plays a wave file; beeps when the file is missing or cannot be played. Never fails.
    virtual void playSound(const QString& file) = 0;
};

ModalSeam& seam();
// Replaces the seam (tests); returns the previous one.
std::unique_ptr<ModalSeam> installSeam(std::unique_ptr<ModalSeam> seam);

// Conveniences over seam().
int messageBox(MessageIcon icon, const QString& caption, const QString& text, int buttons, int defaultButton = 0);
void showInformation(const QString& text, const QString& caption = QString());
void showWarning(const QString& text, const QString& caption = QString());
void showError(const QString& text, const QString& caption = QString());
// Yes/No question; true for Yes.
bool askYesNo(const QString& text, const QString& caption = QString(), bool defaultYes = true);

} // namespace desossa
