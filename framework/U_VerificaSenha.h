#pragma once

#include "framework/U_Filter5.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace db {
class Connection;
}

namespace desossa {

// The user check before a restricted action: succeeds (Conectou) only when a second
// connection to the same server logs in with the typed user name and password.
class TF_VerificaSenha : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget* parent = nullptr);
    ~TF_VerificaSenha() override;

    QLabel* Label1;
    QLineEdit* Usuario; // upper case
    QLineEdit* Senha;   // shown as '*', typed in lower case
    bool Conectou = false;
    bool encerra_item = false;
    // The checked user's own session once the login connected (null otherwise).
    std::shared_ptr<db::Connection> Database_Login;

public slots:
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;
};

} // namespace desossa
