/*
 * Checks how the base forms treat the Enter key, how search and order clauses are placed in SQL
 * text, and how detail windows save or discard rows. Edits stay cached in a TableDataset until
 * they are applied inside a transaction, so the tests compare the dataset and the table
 * separately. Answers to message boxes and windows are queued in the recorder before the call that
 * opens them. A window's answer is a callback that runs while the window is open, so the checks on
 * its controls sit inside it.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/QueryTableModel.h"
#include "framework/TableDataset.h"
#include "framework/U_DetailGrid5.h"
#include "framework/U_Filter5.h"
#include "framework/U_Single_Form5.h"
#include "tests/support/DbFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace desossa;
using testsupport::recorder;

namespace {

// One form class per case. The factory returns a new form that the caller must own, and the name
// becomes the suffix of the test's name.
struct BaseCase {
    const char* name;
    std::function<TF_BaseForm5*()> make;
    bool packGridKeepsEnter; // a grid of the UI pack (here a tree) keeps its own Enter
};

class EnterKeyTest : public ::testing::TestWithParam<BaseCase> {};

} // namespace

TEST_P(EnterKeyTest, EnterMovesToTheNextFieldAndToTheNextGridColumn)
{
    const BaseCase& base = GetParam();
    std::unique_ptr<TF_BaseForm5> form(base.make());
    // Qt's default tab order follows the creation of the widgets, so this sequence of declarations
    // is the path that Enter is expected to take.
    auto* first = new QLineEdit(form.get());
    auto* second = new QLineEdit(form.get());
    auto* memo = new QPlainTextEdit(form.get());
    auto* grid = new QTableView(form.get());
    QStandardItemModel model(2, 3);
    grid->setModel(&model);
    auto* packGrid = new QTreeWidget(form.get());
    packGrid->setColumnCount(2);
    packGrid->addTopLevelItems({new QTreeWidgetItem({"a", "1"}), new QTreeWidgetItem({"b", "2"})});
    auto* last = new QLineEdit(form.get());
    for (QWidget* w : std::initializer_list<QWidget*>{first, second, memo, grid, packGrid, last})
        form->ClientLayout->addWidget(w);
    form->show();
    // hasFocus() is true only inside the active window, so without this the focus checks below
    // could not pass.
    QApplication::setActiveWindow(form.get());
    first->setFocus();
    recorder().clear();

    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    // The key must be handled quietly; an Enter that moves the focus makes no sound.
    EXPECT_TRUE(recorder().sounds.empty());
    // Key_Enter is the keypad's key and Key_Return the main one; both have to move on.
    QTest::keyClick(second, Qt::Key_Enter);
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus()) << "a memo keeps its Enter";
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));

    grid->setFocus();
    // With 3 columns, Enter goes from column 1 to 2 and then wraps to 0, staying in row 1 both
    // times.
    grid->setCurrentIndex(model.index(1, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 2));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 0)) << "wraps to the first column";

    packGrid->setFocus();
    packGrid->setCurrentItem(packGrid->topLevelItem(1), 1);
    // Counts activations: a tree that keeps its Enter reports the item exactly once, while one
    // that gives it up reports none and the focus goes on to the last field.
    QSignalSpy activated(packGrid, &QTreeWidget::itemActivated);
    QTest::keyClick(packGrid, Qt::Key_Return);
    EXPECT_EQ(packGrid->hasFocus(), base.packGridKeepsEnter);
    EXPECT_EQ(last->hasFocus(), !base.packGridKeepsEnter);
    EXPECT_EQ(activated.count(), base.packGridKeepsEnter ? 1 : 0);
    EXPECT_EQ(packGrid->currentItem(), packGrid->topLevelItem(1));
    EXPECT_EQ(packGrid->currentColumn(), 1) << "never moves to another column";
    // None of the Enter keys may have closed the form.
    EXPECT_TRUE(form->isVisible());
}

// The single and consult forms leave Enter to the tree, the detail and filter forms use it to move
// on. The last function names each test after its case, where gtest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(Bases, EnterKeyTest,
                         ::testing::Values(BaseCase{"Single", [] { return new TF_Single_Form5(); }, true},
                                           BaseCase{"Consult", [] { return new TF_Consult_Form5(); }, true},
                                           BaseCase{"DetailGrid", [] { return new TF_DetailGrid5(); }, false},
                                           BaseCase{"Filter", [] { return new TFilter5(); }, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlClauses, OrderAndWhereReplaceTheirLinesOnly)
{
    // The two marker comments show where each clause belongs; the text after a marker is what a
    // new clause replaces.
    const QString base = QStringLiteral("SELECT * FROM (\nselect a from t\n) Q\n/* Clausula WHERE */\n"
                                        "/* Clausula ORDER BY */");
    const QString searched = withWhere(base, QStringLiteral("upper(\"a\"::text) LIKE :X"));
    // Applied to text that already holds a condition: the :X line has to disappear, not be joined
    // with the :Y one, and the order marker stays in place.
    EXPECT_EQ(withWhere(searched, QStringLiteral("\"a\" = :Y")),
              QStringLiteral("SELECT * FROM (\nselect a from t\n) Q\n/* Clausula WHERE */\n\"a\" = :Y\n"
                             "/* Clausula ORDER BY */"));
    // The column is quoted as an identifier and a quote inside it is doubled, so we"ird becomes
    // "we""ird".
    const QString ordered = withOrderBy(searched, QStringLiteral("we\"ird"));
    EXPECT_EQ(ordered, QStringLiteral("SELECT * FROM (\nselect a from t\n) Q\n/* Clausula WHERE */\n"
                                      "upper(\"a\"::text) LIKE :X\n/* Clausula ORDER BY */\nORDER BY \"we\"\"ird\""));
    // If the new order were added to the old one instead of replacing it, the count would be 3.
    EXPECT_EQ(withOrderBy(ordered, QStringLiteral("b")).count(QStringLiteral("ORDER BY")), 2); // marker + one line
    // Text without markers gets both appended, the WHERE marker first, so that a later search
    // still lands before the order.
    EXPECT_EQ(withOrderBy(QStringLiteral("select 1"), QStringLiteral("x")),
              QStringLiteral("select 1\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"x\""));
}

class DetailGridTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The table is created with sql(), while the code under test works in the role korvo_user
        // and so needs its rights granted.
        sql("create table korvo.tst_item (id int primary key, nome text not null, peso numeric(12,3));"
            "grant select, insert, update, delete on korvo.tst_item to korvo_user");
        sql("insert into korvo.tst_item values (1, 'um', 1.5), (2, 'dois', 2.25)");
    }
    // Opens on the first row, which is id 1 because of the ordering; tests that edit without
    // moving rely on that. The id is the key that identifies a row when changes are written.
    std::unique_ptr<TableDataset> items()
    {
        auto ds = std::make_unique<TableDataset>(QStringLiteral("korvo.tst_item"), QStringList{"id"},
                                                 QStringLiteral("select id, nome, peso from korvo.tst_item order by id"));
        ds->open();
        return ds;
    }
    // Reads the table itself, so it shows what was really written and not what the dataset has
    // cached.
    qint64 count() { return db::selectValue(QStringLiteral("select count(*) from korvo.tst_item")).asInteger(); }
};

TEST_F(DetailGridTest, ExcluiRegistroAnsweredNoChangesNothing)
{
    TF_DetailGrid5 form;
    auto ds = items();
    // Queued before the call, because the question is asked and answered inside ExcluiRegistro.
    recorder().answerMessage(QMessageBox::No);
    EXPECT_FALSE(form.ExcluiRegistro(*ds));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(ds->rowCount(), 2);
    ASSERT_EQ(recorder().dialogs().size(), 1u);
    EXPECT_EQ(recorder().dialogs()[0].result, QMessageBox::No);

    recorder().answerMessage(QMessageBox::Yes);
    EXPECT_TRUE(form.ExcluiRegistro(*ds));
    EXPECT_EQ(count(), 1);
    // After Yes the deletion is already written and settled, so nothing waits for a later save.
    EXPECT_FALSE(ds->updatesPending());
}

TEST_F(DetailGridTest, GravaRollsBackOnErrorAndKeepsTheChangesForAnotherTry)
{
    TF_DetailGrid5 form;
    auto ds = items();
    int commits = 0;
    form.OnCommit = [&] { ++commits; };
    // Runs inside NovoRegistro below, while the window is open on the new row.
    recorder().answerWindow([&](QDialog&) {
        ds->setField(QStringLiteral("id"), 3);
        // Built from text, so the decimal is exact; the column's three decimals later turn it into
        // 3.500.
        ds->setField(QStringLiteral("peso"), db::Value::numeric(QStringLiteral("3.5")));
        // nome is required: the insert fails and nothing is written.
        EXPECT_THROW(form.Grava(), db::DbError);
        // The failed save must have ended its transaction, or the retry would start inside an
        // aborted one. The row stays in edit, so the missing name can simply be added.
        EXPECT_FALSE(ds->connection()->inTransaction());
        EXPECT_EQ(ds->state(), TableDataset::State::Edit);
        EXPECT_EQ(count(), 2);
        ds->setField(QStringLiteral("nome"), QStringLiteral("três"));
        form.B_GravaClick();
        return form.result();
    });
    form.NovoRegistro(*ds);
    // Counts the successful save only: the failed one must not report a commit.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(db::selectValue(QStringLiteral("select nome || ' ' || peso from korvo.tst_item where id = 3")).asString(),
              QStringLiteral("três 3.500"));
    EXPECT_FALSE(ds->updatesPending());
}

TEST_F(DetailGridTest, ClosingWithChangesAsksAndCancelKeepsTheWindowOpen)
{
    TF_DetailGrid5 form;
    auto ds = items();
    // Answers are used up in order: Cancel meets the first attempt to close, No the second.
    recorder().answerMessage(QMessageBox::Cancel);
    recorder().answerMessage(QMessageBox::No);
    recorder().answerWindow([&](QDialog&) {
        ds->setField(QStringLiteral("nome"), QStringLiteral("alterado"));
        form.B_SairClick();
        EXPECT_TRUE(form.isVisible()) << "Cancel keeps the window open";
        form.B_SairClick();
        EXPECT_FALSE(form.isVisible());
        return form.result();
    });
    form.AlteraRegistro(*ds);
    EXPECT_EQ(recorder().texts().count(QStringLiteral("Deseja gravar as alterações?")), 2);
    EXPECT_EQ(db::selectValue(QStringLiteral("select nome from korvo.tst_item where id = 1")).asString(),
              QStringLiteral("um"));
    // No also discards the cached edit, so the dataset shows the stored name again.
    EXPECT_EQ(ds->field(QStringLiteral("nome")).asString(), QStringLiteral("um"));
}

TEST_F(DetailGridTest, WithoutTheUpdateRightTheWindowOpensReadOnly)
{
    // A setting made on the database reaches only sessions started afterwards, hence the new
    // connection, registered before the form and the dataset are created.
    sql("alter database " + dbName + " set korvo_pkg_korvo.no_update = '1'");
    auto conn = testsupport::PgCluster::instance().connect(dbName);
    db::registry::set(QStringLiteral("Data_Base"), conn);
    TF_DetailGrid5 form;
    auto ds = items();
    recorder().answerWindow([&](QDialog&) {
        EXPECT_FALSE(form.B_Grava->isEnabled());
        EXPECT_FALSE(form.B_Novo->isEnabled());
        EXPECT_TRUE(form.B_Sair->isEnabled());
        EXPECT_FALSE(form.Grava1->isEnabled());
        EXPECT_TRUE(form.Sair1->isEnabled());
        // Only the update right is withheld, so adding stays available in the menu while saving
        // and modifying are disabled.
        EXPECT_TRUE(form.Adiciona1->isEnabled());
        EXPECT_FALSE(form.Modifica1->isEnabled());
        return 0;
    });
    form.AlteraRegistro(*ds);
    EXPECT_TRUE(form.NO_Update);
    EXPECT_FALSE(form.NO_Insert);
    // The same form is used again: the read-only state of the first opening must not stick when a
    // row is added.
    recorder().answerWindow([&](QDialog&) {
        EXPECT_TRUE(form.B_Grava->isEnabled()) << "a later insert restores the controls";
        return 0;
    });
    form.NovoRegistro(*ds);
}

// Cached edits write only what differs from the stored row: a row edited and then edited back
// has nothing to write, and the other rows' changes still go through.
TEST_F(DetailGridTest, ARowEditedBackToItsValuesWritesNothing)
{
    auto ds = items();
    ds->setField(QStringLiteral("nome"), QStringLiteral("outro"));
    ds->post();
    ds->setField(QStringLiteral("nome"), QStringLiteral("um"));
    ds->post();
    // The row went from "um" to "outro" and back. Pending changes are judged against the stored
    // values, not by the number of edits, so nothing is left.
    EXPECT_FALSE(ds->updatesPending());
    // Rows count from 0, so this is the record with id 2.
    ds->setRow(1);
    ds->setField(QStringLiteral("peso"), db::Value::numeric(QStringLiteral("9")));
    ds->post();
    // The transaction is opened on the dataset's own connection, so that applyUpdates() writes
    // inside it. commitUpdates() comes after the commit, so the cached changes are given up only
    // once the database has them.
    db::Transaction t(*ds->connection());
    ds->applyUpdates();
    t.commit();
    ds->commitUpdates();
    EXPECT_EQ(db::selectValue(QStringLiteral("select string_agg(nome || ' ' || peso, ', ' order by id)"
                                             " from korvo.tst_item"))
                  .asString(),
              QStringLiteral("um 1.500, dois 9.000"));
}

TEST_F(DetailGridTest, TitleClickReordersTheGridQuery)
{
    QueryTableModel model;
    // The parameter has to survive the reordering, which rewrites the statement and runs it again.
    model.setSql(QStringLiteral("select id, nome, peso from korvo.tst_item where id > :minimo"));
    model.setParam(QStringLiteral("minimo"), 0);
    model.setDisplayFormat(QStringLiteral("peso"), QStringLiteral("###0.000"));
    model.setCaption(QStringLiteral("peso"), QStringLiteral("Peso"));
    model.open();
    TF_Consult_Form5 form;
    form.CliqueTitulo(model, model.columnOf(QStringLiteral("nome")));
    EXPECT_TRUE(model.query().sql().endsWith(QStringLiteral("/* Clausula ORDER BY */\nORDER BY \"nome\"")));
    ASSERT_EQ(model.rowCount(), 2);
    // By id the first row would be "um"; by name "dois" comes first.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("dois"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("2.250"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Peso"));
    // A column without a caption of its own falls back to its field name.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("nome"));
}
