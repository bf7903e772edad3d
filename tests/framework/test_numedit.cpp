#include "framework/NumEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using desossa::TNumEdit;

namespace {

// A window with the edit and a second field to move to.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        beeps = 0;
        TNumEdit::setBeepHook([this] { ++beeps; });
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }
    void TearDown() override { TNumEdit::setBeepHook({}); }

    // Types keys; "<" is Home, ">" is End, "L" is the left arrow, "|" drops the selection.
    void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            if (*k == '<')
                QTest::keyClick(edit, Qt::Key_Home);
            else if (*k == '>')
                QTest::keyClick(edit, Qt::Key_End);
            else if (*k == '|')
                edit->deselect();
            else if (*k == 'L')
                QTest::keyClick(edit, Qt::Key_Left);
            else
                QTest::keyClicks(edit, QString(QLatin1Char(*k)));
        }
    }

    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    int beeps = 0;
};

struct TypingCase {
    int decimals;
    double start;
    const char* keys;
    const char* text;
    double value;
    int beeps;
};

class NumEditTyping : public NumEditTest, public ::testing::WithParamInterface<TypingCase> {};

} // namespace

TEST_P(NumEditTyping, TypingFollowsTheRules)
{
    const TypingCase& c = GetParam();
    edit->setDecimals(c.decimals);
    edit->setValue(c.start);
    edit->clearFocus();
    edit->setFocus(); // entering selects everything
    type(c.keys);
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text)) << c.keys;
    EXPECT_DOUBLE_EQ(edit->Value(), c.value) << c.keys;
    EXPECT_EQ(beeps, c.beeps) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NumEditTyping,
    ::testing::Values(TypingCase{2, 0, "12,345", "12.34", 12.34, 1},    // one decimal too many beeps
                      TypingCase{2, 0, "12.3a4", "12.34", 12.34, 1},    // letters beep and are dropped
                      TypingCase{2, 5, ">-", "-5.00", -5, 0},           // '-' toggles the sign anywhere
                      TypingCase{2, 5, ">--", "5.00", 5, 0},            //   and back
                      TypingCase{2, 5, "<-", "-5.00", -5, 0},
                      TypingCase{2, 5, "-7", "-7", -7, 0},              // all selected: '-' is typed
                      TypingCase{0, 0, "12,3", "123", 123, 1},          // no decimals: no separator
                      TypingCase{2, 12.5, "<|,9", "12.95", 12.95, 0},   // ',' jumps behind the separator
                      TypingCase{2, 0, "12345LLL,", "12.34", 12.34, 0}, // a new separator cuts to the decimals
                      TypingCase{2, 1.25, ">L9", "1.29", 1.29, 0},      // all decimals used: last one replaced
                      TypingCase{2, 0, "", "0.00", 0, 0}));

TEST_F(NumEditTest, OutOfRangeOnLeavingKeepsTheFocus)
{
    edit->setMinimum(1);
    edit->setMaximum(10);
    int events = 0;
    edit->setValue(11);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(beeps, 1) << "without an event the control beeps";

    edit->OnOutOfRange = [&](TNumEdit*) { ++events; };
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(beeps, 1);

    edit->setValue(10);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(events, 1);
}

// Either limit may be set alone; a zero maximum is no upper limit.
TEST_F(NumEditTest, ALimitSetAloneRefusesOnlyItsSide)
{
    struct Case {
        double minimum;
        double maximum;
        double value;
        bool refused;
    };
    const Case cases[] = {
        {5, 0, 4, true}, {5, 0, 5, false}, {5, 0, 1000, false}, // minimum alone
        {0, 10, 11, true}, {0, 10, 10, false},                 // maximum alone
        {1, 10, 0.5, true}, {1, 10, 10.5, true}, {1, 10, 3, false},
    };
    for (const Case& c : cases) {
        edit->setMinimum(c.minimum);
        edit->setMaximum(c.maximum);
        edit->setValue(c.value);
        EXPECT_EQ(edit->outOfRange(), c.refused) << c.minimum << ".." << c.maximum << ": " << c.value;
    }
}

// Coming back to the window must not reformat and select an entry the operator is typing.
TEST_F(NumEditTest, ReactivatingTheWindowKeepsAHalfTypedEntry)
{
    edit->setDecimals(3);
    edit->clearFocus();
    edit->setFocus(); // entering selects everything
    type("12,5");
    ASSERT_EQ(edit->text(), QStringLiteral("12.5"));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->text(), QStringLiteral("12.5"));
    EXPECT_FALSE(edit->hasSelectedText());
    type("7");
    EXPECT_EQ(edit->text(), QStringLiteral("12.57"));
}

TEST_F(NumEditTest, UnfocusedItShowsTheValueWithOrWithoutThousands)
{
    edit->setDecimals(3);
    edit->setValue(1234567.5);
    EXPECT_EQ(edit->displayText(), QStringLiteral("1234567.500"));
    edit->setShowSeparator(true);
    EXPECT_EQ(edit->displayText(), QStringLiteral("1,234,567.500"));
    edit->setText(QString());
    EXPECT_EQ(edit->Value(), 0);
    other->setFocus();
    EXPECT_FALSE(edit->grab().isNull());
}
