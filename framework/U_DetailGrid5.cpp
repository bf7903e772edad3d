/*
 * Runs a window for inserting, changing or viewing one record of a TableDataset, and saves or
 * deletes it in a transaction. The entry methods set MainTable, prepare the dataset and run the
 * window modally; the buttons then save through Grava or close. Closing passes through done, which
 * asks PodeFechar about unsaved work. Database writes and the OnCommit handler share one
 * transaction, and the dataset's cached changes are forgotten only after that succeeds.
 */
#include "framework/U_DetailGrid5.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "framework/FormSupport.h"
#include "framework/QueryTableModel.h"
#include "framework/TableDataset.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

namespace desossa {

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : TF_BaseForm5(parent)
{
    B_Novo = Panel_ToolBar->addButton(QStringLiteral("B_Novo"), tr("&Novo"), tr("Gravar e inserir um registro"));
    B_Grava = Panel_ToolBar->addButton(QStringLiteral("B_Grava"), tr("&Grava"), tr("Gravar e fechar a tela"));
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), tr("&Sair"), tr("Fechar a janela"));
    PopupMenu1 = new QMenu(this);
    Novo1 = addMenuItem(PopupMenu1, tr("&Novo"), QKeySequence(Qt::Key_Insert));
    Grava1 = addMenuItem(PopupMenu1, tr("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Sair1 = addMenuItem(PopupMenu1, tr("&Sair"), QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new QMenu(this);
    // These actions belong to the menu alone, not to the window, unlike Novo1, which has the same
    // Insert key.
    Adiciona1 = PopupMenu2->addAction(tr("&Adiciona"));
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addAction(tr("&Modifica"));
    Modifica1->setShortcut(QKeySequence(Qt::Key_Return));
    Exclui1 = PopupMenu2->addAction(tr("&Exclui"));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // Empty handlers let Grava, ExcluiRegistro and Cancela call these without checking.
    OnCommit = [] {};
    OnCancel = [] {};
    FirstTabField = focusWidget();

    connect(B_Novo, &QToolButton::clicked, this, guardedSlot(this, &TF_DetailGrid5::B_NovoClick));
    connect(Novo1, &QAction::triggered, this, guardedSlot(this, &TF_DetailGrid5::B_NovoClick));
    connect(B_Grava, &QToolButton::clicked, this, guardedSlot(this, &TF_DetailGrid5::B_GravaClick));
    connect(Grava1, &QAction::triggered, this, guardedSlot(this, &TF_DetailGrid5::B_GravaClick));
    connect(B_Sair, &QToolButton::clicked, this, guardedSlot(this, &TF_DetailGrid5::B_SairClick));
    connect(Sair1, &QAction::triggered, this, guardedSlot(this, &TF_DetailGrid5::B_SairClick));
}

// Each flag is a prohibition: 1 forbids the operation. A null from the database becomes 0, which
// permits it.
void TF_DetailGrid5::LerDireitos()
{
    db::Query q(QStringLiteral("SELECT coalesce(korvo_pkg_korvo.get_no_insert(), 0) no_insert, "
                               "coalesce(korvo_pkg_korvo.get_no_update(), 0) no_update, "
                               "coalesce(korvo_pkg_korvo.get_no_delete(), 0) no_delete"));
    q.open();
    NO_Insert = q.field(QStringLiteral("NO_INSERT")).asInteger() == 1;
    NO_Update = q.field(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    NO_Delete = q.field(QStringLiteral("NO_DELETE")).asInteger() == 1;
}

void TF_DetailGrid5::showEvent(QShowEvent* event)
{
    TF_BaseForm5::showEvent(event);
    // Controls are disabled before FormShow, which skips a disabled first field when setting the
    // focus.
    if (readOnly_)
        applyReadOnly();
    FormShow();
}

void TF_DetailGrid5::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
        FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus();
}

void TF_DetailGrid5::applyReadOnly()
{
    // The enabled states are saved only once. A second showing would otherwise record the already
    // disabled controls and lose their real states.
    if (savedWidgets_.empty() && savedActions_.empty()) {
        for (QToolButton* b : findChildren<QToolButton*>()) {
            if (b != B_Sair) {
                savedWidgets_.emplace_back(b, b->isEnabled());
                b->setEnabled(false);
            }
        }
        for (QAction* a : findChildren<QAction*>()) {
            // The exit action and the actions that open submenus stay usable.
            if (a == Sair1 || a->menu())
                continue;
            savedActions_.emplace_back(a, a->isEnabled());
            a->setEnabled(false);
        }
    }
    // The loop above disabled these too, so they are set again from the rights: the detail menu
    // can remain usable while the record itself is read-only.
    Adiciona1->setEnabled(!NO_Insert);
    Modifica1->setEnabled(!NO_Update);
    Exclui1->setEnabled(!NO_Delete);
    for (QAbstractItemView* grid : findChildren<QAbstractItemView*>())
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TF_DetailGrid5::restoreControls()
{
    for (auto& [w, enabled] : savedWidgets_) {
        if (w)
            w->setEnabled(enabled);
    }
    for (auto& [a, enabled] : savedActions_) {
        if (a)
            a->setEnabled(enabled);
    }
    // Emptying the lists lets the next applyReadOnly save fresh states.
    savedWidgets_.clear();
    savedActions_.clear();
    readOnly_ = false;
}

void TF_DetailGrid5::NovoRegistro(TableDataset& dataset)
{
    LerDireitos();
    restoreControls();
    MainTable = &dataset;
    // The insert starts before the window runs, so the controls find an empty record waiting.
    dataset.insert();
    seam().execWindow(*this);
    // A record still open after the window closes was not saved, so its buffer is dropped.
    if (dataset.state() != TableDataset::State::Browse)
        dataset.cancel();
}

void TF_DetailGrid5::AlteraRegistro(TableDataset& dataset)
{
    LerDireitos();
    // Only the flag is set here; showEvent disables the controls when the window appears.
    readOnly_ = NO_Update;
    MainTable = &dataset;
    dataset.edit();
    seam().execWindow(*this);
    if (dataset.state() != TableDataset::State::Browse)
        dataset.cancel();
}

// Shows the current record without starting an edit. The save and insert controls get back their
// earlier states afterwards, so a later call can use the same window for editing.
void TF_DetailGrid5::ConsultaRegistro(TableDataset& dataset)
{
    MainTable = &dataset;
    const bool novo = B_Novo->isEnabled(), grava = B_Grava->isEnabled();
    const bool novoItem = Novo1->isEnabled(), gravaItem = Grava1->isEnabled();
    B_Novo->setEnabled(false);
    B_Grava->setEnabled(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    seam().execWindow(*this);
    B_Novo->setEnabled(novo);
    B_Grava->setEnabled(grava);
    Novo1->setEnabled(novoItem);
    Grava1->setEnabled(gravaItem);
}

// Returns false only when the user declines; a database failure is thrown after the rows are
// restored.
bool TF_DetailGrid5::ExcluiRegistro(TableDataset& dataset, bool ask)
{
    if (ask && !askYesNo(tr("Confirma a exclusão do registro?"), windowTitle(), false))
        return false;
    auto conn = dataset.connection();
    // A transaction already running belongs to the caller, so its commit is left to the caller. A
    // failure rolls it back all the same.
    const bool own = !conn->inTransaction();
    if (own)
        conn->startTransaction();
    try {
        dataset.remove();
        dataset.applyUpdates();
        OnCommit();
        if (own)
            conn->commit();
    } catch (...) {
        if (conn->inTransaction())
            conn->rollback();
        dataset.cancelUpdates();
        throw;
    }
    dataset.commitUpdates();
    return true;
}

// Posts the buffer, writes all pending changes and runs OnCommit before committing, so an
// exception from the handler also undoes the writes.
void TF_DetailGrid5::Grava()
{
    if (!MainTable)
        return;
    auto conn = MainTable->connection();
    const bool own = !conn->inTransaction();
    if (own)
        conn->startTransaction();
    try {
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit();
        if (own)
            conn->commit();
    } catch (...) {
        if (conn->inTransaction())
            conn->rollback();
        // The cached changes stay, so a later Grava writes them all again.
        MainTable->edit();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    if (MainTable) {
        MainTable->cancel();
        MainTable->cancelUpdates();
    }
    OnCancel();
}

// Takes the focus away and gives it back, so a control that stores its value on losing focus does
// so before the record is saved or checked.
void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget* w = focusWidget();
    if (!w)
        return;
    w->clearFocus();
    if (w->isEnabled() && w->isVisible())
        w->setFocus();
}

void TF_DetailGrid5::CliqueTitulo(QueryTableModel& model, int column)
{
    // The namespace is needed: the plain name would find this method, not the free function.
    desossa::CliqueTitulo(model, column);
}

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    // If saving throws, no new record is started and the user stays on the failed one.
    Grava();
    if (MainTable)
        MainTable->insert();
    FormShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    // accept leads to done; after a successful save nothing is pending, so no question appears.
    accept();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

bool TF_DetailGrid5::PodeFechar()
{
    if (!MainTable || readOnly_)
        return true;
    // A value still in the focused control must reach the buffer first, or modified could miss it.
    if (MainTable->state() != TableDataset::State::Browse)
        ExecutaOnExit();
    if (!MainTable->updatesPending() && !MainTable->modified())
        return true;
    const int answer = messageBox(MessageIcon::Question, windowTitle(), tr("Deseja gravar as alterações?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        // A failed save throws from here, so the window does not close.
        Grava();
    } else if (answer == QMessageBox::No) {
        MainTable->cancel();
        MainTable->cancelUpdates();
    } else {
        return false;
    }
    return true;
}

// Accepting, rejecting and closing a visible dialog all arrive here, so one check covers them.
// close starts as false and stays so if PodeFechar throws, which keeps the window open with its
// data.
void TF_DetailGrid5::done(int result)
{
    bool close = false;
    guarded(this, [&] { close = PodeFechar(); });
    if (close)
        TF_BaseForm5::done(result);
}

} // namespace desossa
