#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QWidget;

// The production-entry list: the order items of a line and date that this workstation
// may work on, with programmed and realised quantities.
class TF_PesagemDesossa : public QDialog {
    Q_OBJECT

public:
    explicit TF_PesagemDesossa(QWidget* parent = nullptr);
    ~TF_PesagemDesossa() override;

    // Tool bar, left to right.
    QToolBar* ToolBar1 = nullptr;
    QFrame* pnlIniciar = nullptr;
    QToolButton* btnIniciar = nullptr;
    QFrame* pnlParar = nullptr;
    QToolButton* btnParar = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* B_Encerra = nullptr;
    QToolButton* B_EncerrarOP = nullptr;

private:
    void buildToolBar();
};

// The open entry list, read by the station and its dialogs while it is open.
extern TF_PesagemDesossa* F_PesagemDesossa;
