#pragma once

#include "framework/U_Filter5.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class Connection;
}

// Release login: a supervisor types a user name and password; the window connects a second
// session with them to the same server and reports whether that succeeded.
class TF_LoginLiberacaoPesagemDesossa : public desossa::TFilter5 {
    Q_OBJECT

public:
    explicit TF_LoginLiberacaoPesagemDesossa(QWidget* parent = nullptr);
    ~TF_LoginLiberacaoPesagemDesossa() override;

    void FormActivate();
    void SpeedButton2Click() override; // "&OK"
    void SpeedButton1Click() override; // "&Cancela"

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // "Usuário"
    QLineEdit* Edit2 = nullptr; // "Senha"

    bool Conected = false;
    QString Username;
    int UserCode = 0;
    std::shared_ptr<db::Connection> Database_Login;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;
};
