#pragma once

#include "framework/U_BaseForm5.h"

#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QToolButton;

namespace desossa {

class QueryTableModel;
class TableDataset;

// A window that inserts, changes, deletes or shows one record of MainTable.
class TF_DetailGrid5 : public TF_BaseForm5 {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);

    QToolButton* B_Novo;
    QToolButton* B_Grava;
    QToolButton* B_Sair;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* Sair1;
    // Menu of the window's grids.
    QMenu* PopupMenu2;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;

    TableDataset* MainTable = nullptr;
    QWidget* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    std::function<void()> OnCommit;
    std::function<void()> OnCancel;

    // Open the window modally (through the seam) on a new, the current, or a shown record.
    void NovoRegistro(TableDataset& dataset);
    void AlteraRegistro(TableDataset& dataset);
    void ConsultaRegistro(TableDataset& dataset);
    // Deletes the current record, after a Yes to the question when ask is set; true when deleted.
    bool ExcluiRegistro(TableDataset& dataset, bool ask = true);

    // Writes MainTable's record and cached changes in one transaction.
    void Grava();
    // Drops the record being edited and the cached changes.
    void Cancela();
    // Runs the focused control's exit step once, then gives it the focus back.
    void ExecutaOnExit();

    void CliqueTitulo(QueryTableModel& model, int column);

    void done(int result) override;

public slots:
    void B_NovoClick();
    void B_GravaClick();
    void B_SairClick();

protected:
    // The show step: focuses FirstTabField.
    virtual void FormShow();
    void showEvent(QShowEvent* event) override;

private:
    void LerDireitos();
    void applyReadOnly();
    void restoreControls();
    bool PodeFechar();

    bool readOnly_ = false;
    std::vector<std::pair<QPointer<QWidget>, bool>> savedWidgets_;
    std::vector<std::pair<QPointer<QAction>, bool>> savedActions_;
};

} // namespace desossa
