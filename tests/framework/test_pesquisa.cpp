/*
 * Drives the word-search dialog as an operator would, against a small table created for the test
 * in the database. The fixture fills the table, queues a callback with the recorder, then calls
 * Open; the callback gets the dialog while it is open, types and clicks in it, and hands back its
 * result. Open then returns the picked code, or null after a cancel. The tests read the rows and
 * SQL text left in the dialog's query, so the callback and the fixture look at the same window.
 */
#include "framework/QueryTableModel.h"
#include "framework/U_PesquisaGlobal5.h"
#include "tests/support/DbFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace desossa;
using testsupport::recorder;

namespace {

// Numbered from 1 because the value goes straight to Open as the preselected comparison: Contendo
// is 3, and the dialog must then show "Contendo".
enum Operator { Iniciado = 1, Finalizado, Contendo, Igual };

class PesquisaTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("create table korvo.tst_produto (codigo int, descricao text, grupo int);"
            "grant select on korvo.tst_produto to korvo_user");
        // The spellings are chosen for the case tests: "ca" is in Picanha, ALCATRA and Capa when
        // case is ignored, but in Picanha alone when it counts. Acém sits in group 2, so it must
        // stay out of a search for "c", which shows that the group filter survives.
        sql("insert into korvo.tst_produto values (1, 'Picanha', 1), (2, 'ALCATRA', 1), (3, 'Capa de filé', 1), "
            "(4, 'Acém', 2), (5, 'Músculo', 1)");
    }

    // Opens the word search on the products of group 1; `drive` plays the operator.
    db::Value search(const std::function<void(TF_PesquisaGlobal5&)>& drive, int op = Contendo)
    {
        // Must be queued before Open, which does not return until the window closes. Returning
        // w.result() keeps whatever the driven keys decided. The static_cast checks nothing, so
        // the window answered here has to be the search dialog.
        recorder().answerWindow([&](QDialog& w) {
            drive(static_cast<TF_PesquisaGlobal5&>(w));
            return w.result();
        });
        return dialog.Open(QStringLiteral("select ctid::text as rowid, codigo, descricao from korvo.tst_produto "
                                          "where grupo = :grupo"),
                           2, QStringLiteral("codigo"), pgWordSearch, op, 3, {{QStringLiteral("grupo"), 1}});
    }
    static void type(TF_PesquisaGlobal5& w, const QString& text)
    {
        // Clearing matters for a second search in the same window: "ca" typed after "ca" would
        // otherwise read "caca". Return starts the search, and with a single match it also closes
        // the window.
        w.Word_Search->setFocus();
        w.Word_Search->clear();
        QTest::keyClicks(w.Word_Search, text);
        QTest::keyClick(w.Word_Search, Qt::Key_Return);
    }
    QStringList shown() const
    {
        QStringList out;
        for (int r = 0; r < dialog.Query->rowCount(); ++r)
            out << dialog.Query->value(r, QStringLiteral("descricao")).asString();
        return out;
    }

    // Constructed with the fixture, before SetUp has created the table, and opened again by every
    // search() of the same test, so nothing from one opening may leak into the next.
    TF_PesquisaGlobal5 dialog;
};

} // namespace

TEST_F(PesquisaTest, ASearchWithOneRowPicksItAtOnce)
{
    // No row is chosen here: "alc" matches ALCATRA alone, and that is enough to accept the dialog
    // and return its codigo, 2.
    const db::Value picked = search([&](TF_PesquisaGlobal5& w) { type(w, QStringLiteral("alc")); });
    EXPECT_EQ(picked.asInteger(), 2);
    EXPECT_EQ(recorder().dialogs().at(0).result, QDialog::Accepted);
}

TEST_F(PesquisaTest, ContendoFindsTheLettersInAnyCaseWithMaiusculas)
{
    search([&](TF_PesquisaGlobal5& w) {
        EXPECT_TRUE(w.RB_Maiusculas->isChecked());
        EXPECT_EQ(w.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("descricao"));
        type(w, QStringLiteral("ca"));
        EXPECT_EQ(shown(), (QStringList{"Picanha", "ALCATRA", "Capa de filé"}));
        EXPECT_TRUE(w.isVisible()) << "several rows: the operator chooses";
        EXPECT_EQ(w.DBGrid1->currentIndex().row(), 0);
        EXPECT_TRUE(w.DBGrid1->hasFocus());
        // With the case kept, ALCATRA ("CA") and Capa ("Ca") drop out, which leaves the single row
        // that closes the window.
        w.RB_Identico->setChecked(true);
        type(w, QStringLiteral("ca"));
        EXPECT_EQ(shown(), QStringList{"Picanha"}) << "Idêntico keeps the case";
        EXPECT_FALSE(w.isVisible()) << "one row: picked at once";
    });
}

TEST_F(PesquisaTest, RowIdIsNeitherShownNorSearchable)
{
    search([&](TF_PesquisaGlobal5& w) {
        EXPECT_TRUE(w.DBGrid1->isColumnHidden(w.Query->columnOf(QStringLiteral("rowid"))));
        QStringList offered;
        for (int i = 0; i < w.ComboBox1->count(); ++i)
            offered << w.ComboBox1->itemText(i);
        EXPECT_EQ(offered, (QStringList{"codigo", "descricao"}));
        // A title click opens the query again in another order, so the hiding of column 0, the
        // rowid, has to be applied again too.
        w.DBGrid1TitleClick(1);
        EXPECT_TRUE(w.DBGrid1->isColumnHidden(0)) << "hidden after every opening";
        w.B_CancelaClick();
    });
}

TEST_F(PesquisaTest, SearchesReplaceEachOtherAndTitleClicksKeepThem)
{
    search([&](TF_PesquisaGlobal5& w) {
        type(w, QStringLiteral("a"));
        // Músculo has a "c" but no "a": it would be missing from the rows below if the second
        // search were added to the first instead of replacing it.
        type(w, QStringLiteral("c"));
        const QString sql = w.Query->query().sql();
        // The count is case-sensitive, so the lower-case "where grupo" of the base statement is
        // not included.
        EXPECT_EQ(sql.count(QStringLiteral("WHERE upper")), 1) << sql.toStdString();
        EXPECT_EQ(shown(), (QStringList{"Picanha", "ALCATRA", "Capa de filé", "Músculo"}));
        w.DBGrid1TitleClick(w.Query->columnOf(QStringLiteral("descricao")));
        EXPECT_EQ(shown(), (QStringList{"ALCATRA", "Capa de filé", "Músculo", "Picanha"}));
        EXPECT_EQ(w.Query->query().sql().count(QStringLiteral("WHERE upper")), 1);
        EXPECT_TRUE(w.Query->query().sql().endsWith(QStringLiteral("ORDER BY \"descricao\"")));
        w.DBGrid1->setCurrentIndex(w.Query->index(2, 1));
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(recorder().dialogs().at(0).result, QDialog::Accepted);
}

TEST_F(PesquisaTest, EnterInTheGridPicksAndCancelGivesNull)
{
    struct Case {
        bool ok;
        qint64 expected;
    };
    // Row 2 is Capa de filé, codigo 3. The cancelled case runs second on the same dialog, so it
    // also shows that the earlier pick is not returned again; a null value reads as 0.
    for (const Case c : {Case{true, 3}, Case{false, 0}}) {
        const db::Value v = search([&](TF_PesquisaGlobal5& w) {
            w.DBGrid1->setFocus();
            w.DBGrid1->setCurrentIndex(w.Query->index(2, 1));
            QTest::keyClick(w.DBGrid1, c.ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_EQ(v.isNull(), !c.ok);
        EXPECT_EQ(v.asInteger(), c.expected);
    }
}

TEST_F(PesquisaTest, OperatorTextNeverBecomesStatementText)
{
    for (int op : {Iniciado, Contendo, Igual}) {
        const db::Value v = search(
            [&](TF_PesquisaGlobal5& w) {
                // Spliced into the statement, this text would make the condition true for all
                // rows; as a plain value it matches none. Zero rows also leave the window open for
                // the next text.
                type(w, QStringLiteral("x' or '1'='1"));
                EXPECT_EQ(w.Query->rowCount(), 0);
                type(w, QStringLiteral("'); delete from korvo.tst_produto; --"));
                EXPECT_EQ(w.Query->rowCount(), 0);
                EXPECT_FALSE(w.Query->query().sql().contains(QStringLiteral("x'")));
                w.B_CancelaClick();
            },
            op);
        EXPECT_TRUE(v.isNull());
    }
    EXPECT_EQ(db::selectValue(QStringLiteral("select count(*) from korvo.tst_produto")).asInteger(), 5);
    // Leaving out the first letter catches both "Erro" and "erro".
    EXPECT_FALSE(recorder().texts().join(QString()).contains(QStringLiteral("rro"))) << "no error either";
}

TEST(PesquisaGlobais, TheFourDialogsInLoadOrder)
{
    QStringList names;
    for (const GlobalWindow& g : globalWindows()) {
        // Created without a parent, so the unique_ptr is the sole owner.
        std::unique_ptr<QObject> w(g.create(nullptr));
        EXPECT_TRUE(qobject_cast<TF_PesquisaGlobal5*>(w.get()));
        names << g.name;
    }
    EXPECT_EQ(names, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                  "F_PesquisaGlobal5Report"}));
}
