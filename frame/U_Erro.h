#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace desossa {

// The error window: turns an unhandled error into the operator text the server gives for it.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* owner = nullptr);

    // The module-wide error handler.
    void Translate(QObject* sender, const QString& exceptionText);

    QString sMensagemTecnica;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* B_OK = nullptr;

    // Puts the shown and the technical message on the clipboard.
    void CopiarInformacoesTecnicas();
    // Text that CopiarInformacoesTecnicas puts on the clipboard.
    QString informacoesTecnicas() const;

private:
    void mostrarMensagem(const QString& exceptionText);
    void processarInconsistencias();
};

} // namespace desossa
