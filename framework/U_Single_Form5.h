#pragma once

#include "framework/U_BaseForm5.h"

#include <QPrinter>

class QToolButton;

namespace desossa {

class QueryTableModel;

// A plain window: "&Sair" (and Esc) closes it.
class TF_Single_Form5 : public TF_BaseForm5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

public slots:
    void B_SairClick();

protected:
    // A grid of the UI pack keeps its own Enter here.
    bool FormKeyPress(QKeyEvent* event) override;
};

// A consultation list: "&Localizar", "&Detalhes", "&Imprime" and re-ordering by title.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;

    // Re-orders the grid's statement by the clicked column and reopens it.
    void CliqueTitulo(QueryTableModel& model, int column);
    // The print dialog on Printer, through the seam; true for OK.
    bool ExecutaPrintDialog();
    QPrinter Printer;

public slots:
    // Clears the focused field; windows reload after calling this.
    virtual void B_LocalizaClick();
};

} // namespace desossa
