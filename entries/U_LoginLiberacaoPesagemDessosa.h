#pragma once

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
class TF_LoginLiberacaoPesagemDesossa : public QDialog {
    Q_OBJECT

public:
    explicit TF_LoginLiberacaoPesagemDesossa(QWidget* parent = nullptr);
    ~TF_LoginLiberacaoPesagemDesossa() override;

    void FormActivate();
    void SpeedButton2Click(); // "&OK"
    void SpeedButton1Click(); // "&Cancela"

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // "Usuário"
    QLineEdit* Edit2 = nullptr; // "Senha"
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;

    bool Conected = false;
    QString Username;
    int UserCode = 0;
    std::shared_ptr<db::Connection> Database_Login;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
