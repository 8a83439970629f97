// Hangul typed through an input method into the header/footer designer's
// cells is kept whole, and the save button takes it as soon as an edit began.
#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "grid/print/HeaderFooterCode.h"
#include "grid/print/SpreadPrintSettings.h"
#include "grid/print/modSpreadPrint.h"
#include "tests/support/HangulTyping.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace grid;
using testing_support::HangulTyping;

namespace {

const QList<QStringList> Gwanlibi{{"ㄱ", "고", "과", "관"}, {"ㄹ", "리"}, {"ㅂ", "비"}};
const QList<QStringList> Jeongsan{{"ㅈ", "저", "정"}, {"ㅅ", "사", "산"}};

// The text of row 4, column 1 as the designer wrote it into the grid's code.
QString writtenText(const QString& code)
{
    print::HFDesign design;
    print::ReadDesign(code, design);
    return design.cells[3][0].text;
}

} // namespace

TEST(HeaderFooterTyping, AWordTypedIntoACellIsSavedWholeAndKeptAcrossTheSwitchToTheFooter)
{
    struct Case
    {
        const char* name;
        bool lastComposing; // the last syllable is still in composition when the button is clicked
        bool byOK;          // OK instead of the save button
    };
    const Case cases[] = {
        {"save button", false, false},
        {"save button mid-syllable", true, false},
        {"OK mid-syllable", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestEnv env;
        testing_support::ScriptedMsgBox boxes;
        fpSpread printed;
        modSpreadPrint::State().m_oPrintGrid = &printed;
        FrmSPPrint_HeaderFooter d;
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* cells = d.findChild<QAbstractItemView*>(QStringLiteral("fpSpread1"));
        ASSERT_NE(cells, nullptr);
        cells->setFocus();
        cells->setCurrentIndex(cells->model()->index(3, 0));
        ASSERT_EQ(QApplication::focusWidget(), cells);
        EXPECT_FALSE(d.Command3->isEnabled());

        HangulTyping ime;
        ime.type(Gwanlibi);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::NoModifier);
        EXPECT_TRUE(d.Command3->isEnabled()) << "enabled as the edit began";
        ime.compose(Jeongsan);
        if (!c.lastComposing)
            ime.endWord();
        EXPECT_EQ(ime.resets(), 0) << "no focus change reset the composition";
        QTest::mouseClick(c.byOK ? d.Command1 : d.Command3, Qt::LeftButton);
        QApplication::processEvents();
        const print::SpreadPrintSettings& s = print::PrintSettingsOf(printed);
        EXPECT_EQ(writtenText(s.headerCode), QStringLiteral("관리비 정산"));
        if (c.byOK)
            continue;
        EXPECT_FALSE(d.Command3->isEnabled());

        // The footer is another text; the header saved stays and shows again.
        d.Option3[1]->click();
        EXPECT_TRUE(cells->model()->index(3, 0).data().toString().isEmpty());
        d.Option3[0]->click();
        EXPECT_EQ(cells->model()->index(3, 0).data().toString(), QStringLiteral("관리비 정산"));
        EXPECT_EQ(writtenText(s.headerCode), QStringLiteral("관리비 정산"));
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
    modSpreadPrint::State().m_oPrintGrid = nullptr;
}
