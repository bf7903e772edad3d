#pragma once

#include "db/Value.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;

namespace desossa {

class QueryTableModel;

enum TPgStyle { pgSingle = 0, pgWordSearch = 1 };

// The global search dialog: shows the rows of a statement, narrows them with a word
// search on one of its columns, and returns one column of the chosen row.
class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Shows the rows of statement modally. On OK returns the value of column resultColumn
    // (from 1) of the chosen row, on Cancel Null. orderColumn orders the first opening;
    // defaultOperator and defaultColumn count from 1. params are the statement's named
    // parameters, bound at every opening.
    db::Value Open(const QString& statement, int resultColumn, const QString& orderColumn = QString(),
                   TPgStyle style = pgSingle, int defaultOperator = 1, int defaultColumn = 1,
                   const QHash<QString, db::Value>& params = {});

    QWidget* Panel1;
    QLineEdit* Word_Search;
    QComboBox* ComboBox1; // column
    QComboBox* ComboBox2; // operator
    QRadioButton* RB_Maiusculas;
    QRadioButton* RB_Minusculas;
    QRadioButton* RB_Identico;
    QTableView* DBGrid1;
    QueryTableModel* Query;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localizar;
    QAction* Localizar1; // F3
    QAction* OK1;        // Enter
    QAction* Cancela1;   // Esc

public slots:
    void B_LocalizarClick();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1TitleClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideRowId();
};

// The other search dialogs the library creates and releases with it.
class TF_PesquisaGlobal : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    using TF_PesquisaGlobal5::TF_PesquisaGlobal5;
};

class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    using TF_PesquisaGlobal5::TF_PesquisaGlobal5;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    using TF_PesquisaGlobal5::TF_PesquisaGlobal5;
};

// The global windows of this library, in creation (and release) order: F_PesquisaGlobal,
// F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report.
struct GlobalWindow {
    QString name;
    std::function<QObject*(QWidget* owner)> create;
};
std::vector<GlobalWindow> globalWindows();
// The loaded library's F_PesquisaGlobal5; null when the library holds none.
TF_PesquisaGlobal5* F_PesquisaGlobal5();

} // namespace desossa
