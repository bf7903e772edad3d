/*
 * Wraps a caller's SELECT as a subquery, shows its rows in a modal grid and hands back one column
 * of the chosen row. Open builds the SQL with a where and an order marker, runs it and blocks in
 * the seam. Meanwhile B_LocalizarClick adds a condition through withWhere, and a header click goes
 * to CliqueTitulo, both working on the same Query. After OK, Open reads the current row and only
 * then closes Query. The end of the code lists the library's global search windows and looks one
 * of them up.
 */
#include "framework/U_PesquisaGlobal5.h"

#include "db/DbError.h"
#include "frame/Guard.h"
#include "frame/Library.h"
#include "frame/ModalSeam.h"
#include "framework/FormSupport.h"
#include "framework/QueryTableModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace desossa {

namespace {
// Bind parameter that carries the search word. A statement passed to Open should not use this name
// for a parameter of its own, since a search sets it on the same Query.
const char* const kSearchParam = "PESQUISA_TEXTO";

// Ignores letter case, so rowid and ROWID are both hidden in the grid and refused as a search
// column.
bool isRowId(const QString& name)
{
    return name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}
} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Pesquisa "));
    resize(760, 480);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new ToolBarPanel(this);
    B_OK = toolbar->addButton(QStringLiteral("B_OK"), tr("&OK"), QString());
    B_Cancela = toolbar->addButton(QStringLiteral("B_Cancela"), tr("&Cancela"), QString());
    B_Localizar = toolbar->addButton(QStringLiteral("B_Localizar"), tr("&Localizar"), tr("Localiza um registro"));
    outer->addWidget(toolbar);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* search = new QHBoxLayout(Panel1);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The order matters: B_LocalizarClick picks the condition by index. Items 0 to 2 are the LIKE
    // forms; from 3 on the item's text goes into the SQL as the operator, so those texts must stay
    // valid SQL and untranslated.
    ComboBox2->addItems({tr("Iniciado"), tr("Finalizado"), tr("Contendo"), QStringLiteral("="), QStringLiteral("<"),
                         QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")});
    RB_Maiusculas = new QRadioButton(tr("&Maiúsculas"), Panel1);
    RB_Minusculas = new QRadioButton(tr("Mi&núsculas"), Panel1);
    RB_Identico = new QRadioButton(tr("&Idêntico"), Panel1);
    RB_Maiusculas->setChecked(true);
    auto* caseGroup = new QButtonGroup(Panel1);
    for (QRadioButton* rb : {RB_Maiusculas, RB_Minusculas, RB_Identico})
        caseGroup->addButton(rb);
    search->addWidget(Word_Search, 2);
    search->addWidget(ComboBox1, 1);
    search->addWidget(ComboBox2);
    search->addWidget(RB_Maiusculas);
    search->addWidget(RB_Minusculas);
    search->addWidget(RB_Identico);
    outer->addWidget(Panel1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    Query = new QueryTableModel(this);
    DBGrid1->setModel(Query);
    outer->addWidget(DBGrid1, 1);

    Localizar1 = new QAction(tr("&Localizar"), this);
    Localizar1->setShortcut(QKeySequence(Qt::Key_F3));
    OK1 = new QAction(tr("OK"), this);
    Cancela1 = new QAction(tr("Cancela"), this);
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Localizar1);
    addAction(Cancela1);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addActions({Localizar1, OK1, Cancela1});
    // eventFilter gives Enter its meaning in these two widgets: search from the word field, OK
    // from the grid.
    Word_Search->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    // The field starts empty and textChanged comes only with a change, so the first state is set
    // by hand.
    B_Localizar->setEnabled(false);
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localizar->setEnabled(!text.isEmpty()); });
    connect(B_OK, &QToolButton::clicked, this, guardedSlot(this, &TF_PesquisaGlobal5::B_OKClick));
    connect(OK1, &QAction::triggered, this, guardedSlot(this, &TF_PesquisaGlobal5::B_OKClick));
    connect(B_Cancela, &QToolButton::clicked, this, guardedSlot(this, &TF_PesquisaGlobal5::B_CancelaClick));
    connect(Cancela1, &QAction::triggered, this, guardedSlot(this, &TF_PesquisaGlobal5::B_CancelaClick));
    connect(B_Localizar, &QToolButton::clicked, this, guardedSlot(this, &TF_PesquisaGlobal5::B_LocalizarClick));
    connect(Localizar1, &QAction::triggered, this, guardedSlot(this, &TF_PesquisaGlobal5::B_LocalizarClick));
    connect(DBGrid1, &QTableView::doubleClicked, this, guardedSlot(this, &TF_PesquisaGlobal5::B_OKClick));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded(this, [&] { DBGrid1TitleClick(column); }); });
    connect(Query, &QueryTableModel::opened, this, &TF_PesquisaGlobal5::hideRowId);
}

// Sets the state of every column, hidden or not, so a column hidden for one statement shows again
// when the next statement has another field in that place.
void TF_PesquisaGlobal5::hideRowId()
{
    for (int c = 0; c < Query->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, isRowId(Query->fieldName(c)));
    // Makes the first row current so that OK has a row to return. The current cell should be a
    // visible one: column 1 when column 0 is the row id and others follow, otherwise column 0.
    if (Query->rowCount() > 0)
        DBGrid1->setCurrentIndex(Query->index(0, isRowId(Query->fieldName(0)) && Query->columnCount() > 1 ? 1 : 0));
}

// Returns a default Value on Cancel, on an empty result and when resultColumn lies outside 1 to
// the column count. The window can be opened again and again, so the statement, the parameters and
// the panel are set anew here.
db::Value TF_PesquisaGlobal5::Open(const QString& statement, int resultColumn, const QString& orderColumn,
                                   TPgStyle style, int defaultOperator, int defaultColumn,
                                   const QHash<QString, db::Value>& params)
{
    // PostgreSQL needs a name for the inner select.
    QStringList lines{QStringLiteral("SELECT * FROM ("), statement, QStringLiteral(") PESQUISA"),
                      QLatin1String(kWhereMarker), QLatin1String(kOrderMarker)};
    if (!orderColumn.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedIdentifier(orderColumn.trimmed());
    Query->close();
    // Each piece stands on its own line, so a "--" comment at the end of the statement cannot
    // swallow the closing parenthesis.
    Query->setSql(lines.join(QLatin1Char('\n')));
    Query->setParams(params);
    Query->open();

    const bool words = style == pgWordSearch;
    Panel1->setVisible(words);
    B_Localizar->setVisible(words);
    // Hiding the button is not enough: F3 would still start a search through the action.
    Localizar1->setEnabled(words);
    if (words) {
        ComboBox1->clear();
        ComboBox1->addItems(Query->query().columnNames());
        // defaultColumn counts over all columns, row id included, so it is applied before the row
        // id is removed. With ROWID, NOME, CIDADE and defaultColumn 2, index 1 is NOME, which
        // stays current when ROWID goes.
        ComboBox1->setCurrentIndex(std::clamp(defaultColumn - 1, 0, ComboBox1->count() - 1));
        // Runs backwards so that a removal does not shift the items still to be checked.
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (isRowId(ComboBox1->itemText(i)))
                ComboBox1->removeItem(i);
        }
        ComboBox2->setCurrentIndex(std::clamp(defaultOperator - 1, 0, ComboBox2->count() - 1));
        Word_Search->setFocus();
        // The word of an earlier call is still in the field; selecting it lets typing replace it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }

    db::Value result;
    if (seam().execWindow(*this) == QDialog::Accepted) {
        // Without a current index row() is -1, which is taken as the first row. With no rows at
        // all, the test below then fails and result stays as it is.
        const int row = std::max(0, DBGrid1->currentIndex().row());
        if (row < Query->query().rowCount() && resultColumn >= 1 && resultColumn <= Query->query().columnCount())
            result = Query->query().value(row, resultColumn - 1);
    }
    Query->close();
    return result;
}

// Reruns the statement with one condition made of column, operator and bound word. For NOME,
// Iniciado and upper case it reads upper(NOME::text) LIKE upper(:PESQUISA_TEXTO) || '%', with NOME
// in quoted form. The cast lets LIKE work on numbers and dates too, and makes the other operators
// compare as text.
void TF_PesquisaGlobal5::B_LocalizarClick()
{
    const QString column = ComboBox1->currentText();
    // The name becomes part of the SQL text, so it must be a column of the open query. The error
    // ends the search before Query is touched.
    if (!Query->query().columnNames().contains(column) || isRowId(column))
        throw db::DbError(tr("Coluna de pesquisa inválida: %1").arg(column));
    HourglassCursor cursor;
    QString left = quotedIdentifier(column) + QStringLiteral("::text");
    QString right = QLatin1Char(':') + QLatin1String(kSearchParam);
    if (RB_Maiusculas->isChecked()) {
        left = QStringLiteral("upper(%1)").arg(left);
        right = QStringLiteral("upper(%1)").arg(right);
    } else if (RB_Minusculas->isChecked()) {
        left = QStringLiteral("lower(%1)").arg(left);
        right = QStringLiteral("lower(%1)").arg(right);
    }
    QString condition;
    switch (ComboBox2->currentIndex()) {
    case 0:
        // Both operands go into a single arg call, so a "%2" inside the column name is not taken
        // for a placeholder.
        condition = QStringLiteral("%1 LIKE %2 || '%'").arg(left, right);
        break;
    case 1:
        condition = QStringLiteral("%1 LIKE '%' || %2").arg(left, right);
        break;
    case 2:
        condition = QStringLiteral("%1 LIKE '%' || %2 || '%'").arg(left, right);
        break;
    default:
        condition = QStringLiteral("%1 %2 %3").arg(left, ComboBox2->currentText(), right);
        break;
    }
    // The word is bound rather than written into the SQL, so quotes in it need no escaping.
    Query->setParam(QLatin1String(kSearchParam), Word_Search->text().trimmed());
    Query->setSql(withWhere(Query->query().sql(), QStringLiteral("WHERE ") + condition));
    Query->open();
    // A single hit is taken as the answer and closes the dialog. The current row can then only be
    // 0 or none, and Open reads both as the first row.
    if (Query->rowCount() == 1)
        B_OKClick();
}

void TF_PesquisaGlobal5::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    CliqueTitulo(*Query, column);
}

// Returns true for an Enter it has handled, so neither the widget nor the dialog acts on it again;
// everything else passes on.
bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == Word_Search) {
        guarded(this, [&] {
            // Moved before the search, so that after several hits the next Enter lands in the grid
            // and accepts the selected row. With no word typed, Enter only makes this move.
            DBGrid1->setFocus();
            if (B_Localizar->isEnabled())
                B_LocalizarClick();
        });
        return true;
    }
    if (watched == DBGrid1) {
        guarded(this, [&] { B_OKClick(); });
        return true;
    }
    return false;
}

// The entries hold factories, not windows: a dialog comes into being when create is called, with
// owner as its Qt parent.
std::vector<GlobalWindow> globalWindows()
{
    return {
        {QStringLiteral("F_PesquisaGlobal"), [](QWidget* owner) { return new TF_PesquisaGlobal(owner); }},
        {QStringLiteral("F_PesquisaGlobal2"), [](QWidget* owner) { return new TF_PesquisaGlobal2(owner); }},
        {QStringLiteral("F_PesquisaGlobal5"), [](QWidget* owner) { return new TF_PesquisaGlobal5(owner); }},
        {QStringLiteral("F_PesquisaGlobal5Report"),
         [](QWidget* owner) { return new TF_PesquisaGlobal5Report(owner); }},
    };
}

// Also null when the object held under that name is of another class, because of the qobject_cast.
// Callers must check the result.
TF_PesquisaGlobal5* F_PesquisaGlobal5()
{
    if (!Library::exists())
        return nullptr;
    return qobject_cast<TF_PesquisaGlobal5*>(Library::instance().global(QStringLiteral("F_PesquisaGlobal5")));
}

} // namespace desossa
