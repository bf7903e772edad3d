/*
 * Asks for a second user's name and password and opens a separate database session with them. The
 * outcome is left in public fields: Conected, Username, UserCode and the session itself in
 * Database_Login. The caller runs the window and then reads Conected, because the dialog result is
 * the same for a good and a refused login.
 */
#include "entries/U_LoginLiberacaoPesagemDessosa.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/Guard.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_LoginLiberacaoPesagemDesossa"));
    setWindowTitle(tr("Login para Liberação"));
    QVBoxLayout* lay = ClientLayout;
    Label1 = new QLabel(tr("Digite o nome e a Senha do Usuário"), this);
    lay->addWidget(Label1);
    auto* form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit2->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Usuário"), Edit1);
    form->addRow(tr("Senha"), Edit2);
    lay->addLayout(form);
    // The password is typed in lower case.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its position is kept and restored; otherwise
        // typing in the middle of the text would jump.
        const int pos = Edit2->cursorPosition();
        Edit2->setText(text.toLower());
        Edit2->setCursorPosition(pos);
    });
}

TF_LoginLiberacaoPesagemDesossa::~TF_LoginLiberacaoPesagemDesossa() = default;

void TF_LoginLiberacaoPesagemDesossa::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    desossa::guarded(this, [&] { FormActivate(); });
}

void TF_LoginLiberacaoPesagemDesossa::FormActivate()
{
    Edit1->setText(desossa::UsuarioBanco());
    Edit2->setFocus();
}

// Enter anywhere presses "&OK", Esc presses "&Cancela".
bool TF_LoginLiberacaoPesagemDesossa::FormKeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SpeedButton2->click();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        SpeedButton1->click();
        return true;
    }
    return TFilter5::FormKeyPress(event);
}

// Drops any earlier session, then treats the role lookup as part of the login: Conected becomes
// true only after the query has opened, so a failure there counts as a refused login too.
void TF_LoginLiberacaoPesagemDesossa::SpeedButton2Click()
{
    Database_Login.reset();
    // Unquoted role names are folded to lower case by the server, as the plant's user names
    // are case-insensitive.
    const QString user = Edit1->text().trimmed().toLower();
    try {
        Database_Login = db::registry::get()->openCheckedLogin(user, Edit2->text().toLower());
        db::Query q(Database_Login, QStringLiteral(" SELECT oid::integer ID FROM pg_catalog.pg_roles "
                                                   "  WHERE rolname = :USUARIO "));
        q.bind(QStringLiteral("USUARIO"), user);
        q.open();
        Conected = true;
        Username = Edit1->text();
        // UserCode is the oid of the role, or 0 when pg_roles has no row for the name.
        UserCode = q.eof() ? 0 : int(q.field(QStringLiteral("ID")).asInteger());
    } catch (const std::exception&) {
        Database_Login.reset();
        Conected = false;
    }
    // Reached after success and after failure; accept() closes the window in both cases.
    Edit2->clear();
    accept();
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton1Click()
{
    Database_Login.reset();
    reject();
}
