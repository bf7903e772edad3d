/*
 * Runs a login dialog that tests a typed name and password by opening a second database session
 * with them. Showing the window clears the last result and fills in the name; confirming first
 * queries the database, then attempts the login. Conectou and Database_Login carry the outcome to
 * the caller, and the dialog accepts only after a login that threw nothing.
 */
#include "framework/U_VerificaSenha.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace desossa {

namespace {
// Keeps a field in one letter case as the operator types.
void keepCase(QLineEdit* edit, bool upper)
{
    // textEdited fires for typing but not for setText, so the correction below does not call this
    // handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, upper](const QString& text) {
        const QString cased = upper ? text.toUpper() : text.toLower();
        if (cased != text) {
            // setText moves the cursor to the end; restoring it lets "MAiA" become "MAIA" while
            // the operator stays in mid-word.
            const int at = edit->cursorPosition();
            edit->setText(cased);
            edit->setCursorPosition(at);
        }
    });
}
} // namespace

TF_VerificaSenha::TF_VerificaSenha(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_VerificaSenha"));
    setWindowTitle(tr("Login"));
    resize(380, 160);
    Label1 = new QLabel(tr("Digite o nome do usuário e a senha"), this);
    ClientLayout->addWidget(Label1);
    auto* form = new QFormLayout();
    Usuario = new QLineEdit(this);
    Usuario->setObjectName(QStringLiteral("Usuario"));
    Senha = new QLineEdit(this);
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Usuário"), Usuario);
    form->addRow(tr("Senha"), Senha);
    ClientLayout->addLayout(form);
    keepCase(Usuario, true);
    keepCase(Senha, false);
    // Covers text placed by setText, such as the name filled in by showEvent, which keepCase never
    // sees.
    connect(Usuario, &QLineEdit::editingFinished, this, [this] { Usuario->setText(Usuario->text().toUpper()); });
}

TF_VerificaSenha::~TF_VerificaSenha() = default;

void TF_VerificaSenha::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    Conectou = false;
    Senha->setFocus();
    guarded(this, [&] { Usuario->setText(UsuarioBanco()); });
}

bool TF_VerificaSenha::FormKeyPress(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool esc = event->key() == Qt::Key_Escape;
    // Must come before the next test, which also matches Enter in Usuario and would submit before
    // a password is typed.
    if (Usuario->hasFocus() && enter) {
        Senha->setFocus();
        return true;
    }
    if ((Usuario->hasFocus() || Senha->hasFocus()) && (enter || esc)) {
        SpeedButton2->click();
        return true;
    }
    return TFilter5::FormKeyPress(event);
}

void TF_VerificaSenha::SpeedButton2Click()
{
    Usuario->setText(Usuario->text().toUpper());
    try {
        // A DbError here skips the login attempt and ends in the same refusal as a wrong password.
        db::Query(QStringLiteral("SELECT 1")).open();
        // Dropped first, so a login that throws leaves null rather than the session of an earlier
        // user.
        Database_Login.reset();
        // Role names are lower case on the server; the plant writes them in capitals.
        Database_Login =
            db::registry::get()->openCheckedLogin(Usuario->text().trimmed().toLower(), Senha->text());
        Conectou = true;
    } catch (const db::DbError&) {
        Conectou = false;
    }
    // Runs after both outcomes, so the password does not stay in the field once it has been used.
    Senha->clear();
    if (Conectou) {
        accept();
        return;
    }
    showError(tr("Senha e usuário não combinam !"));
    Senha->setFocus();
}

} // namespace desossa
