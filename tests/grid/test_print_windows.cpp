// The print windows driven as a user would: paging in the preview, the print
// dialog's switches, range and printing, and the header/footer designer.
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "grid/print/HeaderFooterCode.h"
#include "grid/print/SpreadPreviewView.h"
#include "grid/print/SpreadPrintEngine.h"
#include "grid/print/cFpPreview.h"
#include "platform/core/SettingsStore.h"
#include "shell/rules/Clock.h"
#include "shell/ui/modMsgBox.h"
#include "tests/grid/PrintTestSupport.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowCheck.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace grid;
using namespace print_fixture;
using print::PrintSettingsOf;

namespace {

// The tests here look up and prepare stored settings under this name, which follows from the
// program name "Parlen" that SetUp gives the preview.
const QString App = QStringLiteral("Parlen_PritSetUp");

// Returns -1 when the file cannot be opened, so a print that wrote nothing differs from a file in
// which no page was found.
int pdfPages(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The word boundary keeps the page tree out of the count: "/Type /Page" matches and "/Type
    // /Pages" does not. Reading as Latin-1 maps one byte to one character, so binary data in the
    // file does no harm. The page objects have to stand uncompressed for this to work.
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// A file that cannot be read, or has no page size in it, also gives false. The checks that expect
// portrait therefore count the pages of the same file as well.
bool firstPageIsLandscape(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The first match is the first page size in the file; its last two numbers are width and
    // height. A box of 842 by 595 is landscape, 595 by 842 is not.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0 0 ([\\d.]+) ([\\d.]+)"))
                                          .match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

// ORVANE_SCREENSHOT_DIR keeps a picture of each print window.
void keepPicture(QWidget* w)
{
    const QString dir = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    // Pictures are named after the window's object name, so a later picture of the same window
    // replaces the earlier one. Without the variable nothing is written.
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(w->objectName() + QStringLiteral(".png")));
}

// Jobs go into a PDF in a temporary folder, so a test can look at what was really printed. Tests
// nest their reactions: the one for the preview registers the one for the print dialog, then
// clicks the button that opens it.
class PrintWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell::SetTodayForTests(QDate(2026, 12, 17));
        preview.SetAppName(QStringLiteral("Parlen"));
        // This directs jobs to a file instead of a device. The name fits the default title of
        // open(), so such a print lands in pdf().
        PrintToPdf(pdf());
    }
    void TearDown() override { shell::SetTodayForTests({}); }

    void open(ListWindow& w, std::function<void(FrmSPPrint_Preview*)> act,
              const QString& title = QStringLiteral("고객 명부"))
    {
        // Unlike the helper in the settings tests, this one does not close the preview: the
        // reaction passed in has to close it, or print so that it closes itself, before
        // SpreadPreview can return.
        WhenOpen<FrmSPPrint_Preview>(std::move(act));
        preview.SpreadPreview(w.grid, w.window.objectName(), title, QStringLiteral("그룹: 전체"),
                              QStringLiteral("2026년 12월"));
    }
    // Opens the preview of `w` under `title`, then its print dialog, and runs `act` there.
    void inPrintDialog(ListWindow& w, const QString& title, std::function<void(FrmSPPrint_PrintDlg*)> act)
    {
        open(
            w,
            [&](FrmSPPrint_Preview* p) {
                WhenOpen<FrmSPPrint_PrintDlg>(act);
                QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
                // A successful print has already closed the preview; after a cancelled or failed
                // one it is still open and must be closed here.
                if (p->isVisible())
                    p->reject();
            },
            title);
    }
    // Gives the label's tool tip, where the full path of the target file is looked for. A missing
    // or hidden label gives an empty string, so a check for a path then fails instead of crashing.
    static QString targetShown(FrmSPPrint_PrintDlg* d)
    {
        auto* label = d->findChild<QLabel*>(QStringLiteral("lblTarget"));
        return label && label->isVisible() ? label->toolTip() : QString();
    }

    // The file of a print of "고객 명부".
    QString pdf() const { return temp.filePath(QStringLiteral("고객 명부.pdf")); }

    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
    QTemporaryDir temp;
    cFpPreview preview;
};

} // namespace

TEST_F(PrintWindowsTest, OnePagePrintHasNoPaging)
{
    ListWindow w(QStringLiteral("FrmCustList"), 10);
    open(w, [](FrmSPPrint_Preview* p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("스프레드 인쇄 미리보기"));
        EXPECT_FALSE(p->cmdNext->isEnabled());
        EXPECT_FALSE(p->cmdPrevious->isEnabled());
        EXPECT_EQ(p->lblPage->text(), QStringLiteral("Page 1 of 1"));
        // Clicking a disabled button must have no effect, so the view stays on page 1.
        QTest::mouseClick(p->cmdNext, Qt::LeftButton);
        EXPECT_EQ(p->View()->currentPage(), 1);
        QTest::mouseClick(p->cmdClose, Qt::LeftButton);
    });
    // Counted after the preview has closed, so columns added or dropped for the print would be
    // noticed.
    EXPECT_EQ(w.grid->MaxCols(), 6);
}

TEST_F(PrintWindowsTest, NextAndPreviousStepByThePagesPerScreen)
{
    ListWindow w(QStringLiteral("FrmCustList"), 250);
    platform::SaveSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("PrintZoomType"), QStringLiteral("12"));
    open(w, [](FrmSPPrint_Preview* p) {
        // The steps below rest on these two numbers: six pages, four to a screen, so the second
        // screen starts at page 5 and holds the last two.
        ASSERT_EQ(p->View()->pageCount(), 6);
        ASSERT_EQ(p->View()->pagesPerScreen(), 4);
        keepPicture(p);
        EXPECT_FALSE(p->cmdPrevious->isEnabled());
        QTest::mouseClick(p->cmdNext, Qt::LeftButton);
        EXPECT_EQ(p->View()->currentPage(), 5);
        EXPECT_EQ(p->lblPage->text(), QStringLiteral("Page 5 of 6"));
        // Pages 5 and 6 are both on the screen, so there is nothing further to go to although the
        // current page is not the last.
        EXPECT_FALSE(p->cmdNext->isEnabled());
        EXPECT_TRUE(p->cmdPrevious->isEnabled());
        QTest::mouseClick(p->cmdPrevious, Qt::LeftButton);
        EXPECT_EQ(p->View()->currentPage(), 1);
        EXPECT_FALSE(p->cmdPrevious->isEnabled());
        EXPECT_TRUE(p->cmdNext->isEnabled());
        // Zoom shows one page at 100 % and back.
        QTest::mouseClick(p->cmdZoom, Qt::LeftButton);
        EXPECT_EQ(p->View()->pagesPerScreen(), 1);
        QTest::mouseClick(p->cmdZoom, Qt::LeftButton);
        // The second click goes back to the stored zoom with its four pages, not to the one-page
        // default.
        EXPECT_EQ(p->View()->pagesPerScreen(), 4);
        p->reject();
    });
}

TEST_F(PrintWindowsTest, PreviewDrawsOnlyThePagesItShows)
{
    ListWindow w(QStringLiteral("FrmCustList"), 2000);
    open(w, [](FrmSPPrint_Preview* p) {
        // Grabbing the viewport forces a paint, which is when a page picture gets drawn. Of more
        // than 30 pages only the one on screen may have been drawn.
        p->View()->viewport()->grab();
        EXPECT_GT(p->View()->pageCount(), 30);
        EXPECT_EQ(p->View()->picturesDrawn(), 1);
        keepPicture(p);
        p->reject();
    });
}

TEST_F(PrintWindowsTest, PrintDialogStoresEachSwitchAndAppliesIt)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            keepPicture(d);
            testing_support::ExpectAllControlsInside(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Print"));
            EXPECT_TRUE(d->Option1[0]->isChecked());
            EXPECT_FALSE(d->Text1[0]->isEnabled());
            // The three clicks turn switches around from their defaults: column headers (0) and
            // grid lines (2) go off, fit-to-page (7) goes on. That is why "0", "0" and "1" are
            // expected in the settings.
            QTest::mouseClick(d->Check1[0], Qt::LeftButton);
            QTest::mouseClick(d->Check1[2], Qt::LeftButton);
            QTest::mouseClick(d->Check1[7], Qt::LeftButton);
            // Option1[3] is the page range choice; the page boxes can be edited only while it is
            // chosen.
            d->Option1[3]->click();
            EXPECT_TRUE(d->Text1[0]->isEnabled());
            d->Text1[0]->selectAll();
            // With the text selected, an accepted letter would have replaced it. The box takes no
            // letters, so the "1" stays.
            QTest::keyClicks(d->Text1[0], QStringLiteral("x"));
            EXPECT_EQ(d->Text1[0]->text(), QStringLiteral("1"));
            QTest::mouseClick(d->Command3, Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(p->isVisible()); // closing the dialog keeps the preview
        p->reject();
    });
    auto stored = [](int box) {
        return platform::GetSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("CheckBox_%1").arg(box),
                                    QStringLiteral("-"));
    };
    EXPECT_EQ(stored(0), QStringLiteral("0"));
    EXPECT_EQ(stored(2), QStringLiteral("0"));
    EXPECT_EQ(stored(7), QStringLiteral("1"));
    // A switch the user did not touch is not written, so the lookup returns its default "-".
    EXPECT_EQ(stored(1), QStringLiteral("-"));
    const print::SpreadPrintSettings& s = PrintSettingsOf(*w.grid);
    EXPECT_FALSE(s.colHeaders);
    EXPECT_FALSE(s.gridLines);
    EXPECT_EQ(s.scalingMethod, 1);
    // The next print from that window starts with them.
    open(w, [](FrmSPPrint_Preview* p) { p->reject(); });
    EXPECT_FALSE(PrintSettingsOf(*w.grid).colHeaders);
}

TEST_F(PrintWindowsTest, PrintingAPageRangeWritesThosePagesAndClosesThePreview)
{
    ListWindow w(QStringLiteral("FrmCustList"), 250);
    bool previewClosed = false;
    open(w, [&](FrmSPPrint_Preview* p) {
        ASSERT_EQ(p->View()->pageCount(), 6);
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            d->Option1[3]->click();
            // A wrong range is refused and the dialog stays.
            d->Text1[0]->setText(QStringLiteral("3"));
            d->Text1[1]->setText(QStringLiteral("2"));
            // Pages 3 to 2 run backwards. The refusal has to come before anything is printed, with
            // the dialog left open for a correction.
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("시작 페이지(3)가 끝 페이지(2)보다 뒤에 있습니다.")});
            // A range past the last page names the pages there are.
            d->Text1[1]->setText(QStringLiteral("7"));
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(boxes.last().text, QStringLiteral("인쇄할 페이지는 1부터 6 사이로 입력하십시오."));
            d->Text1[1]->setText(QStringLiteral("5"));
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        // Visibility is read inside the reaction, while the preview object is sure to exist; after
        // open() returns the pointer must not be used.
        previewClosed = !p->isVisible();
    });
    EXPECT_TRUE(previewClosed);
    // Pages 3 to 5 are three pages, ends included.
    EXPECT_EQ(pdfPages(pdf()), 3);
}

// The PDF's text layer reads as printed: words keep their spaces and digits
// after letters stay (a viewer's search and copy rely on it).
TEST_F(PrintWindowsTest, PrintedPdfTextReadsTheWordsWithTheirSpaces)
{
    // The texts mix what can go wrong in a text layer: Hangul followed by digits, Latin letters
    // with signs, digits after letters, and a long number with commas and a unit.
    const QStringList texts{QStringLiteral("서울 종로구 관훈동 12-3"), QStringLiteral("E-mail: hong@example.com"),
                            QStringLiteral("Tel 010-1234-5678"), QStringLiteral("잔액 999,999,999,999 원")};
    ListWindow w(QStringLiteral("FrmCustList"), 3, 4);
    // The columns are widened so that a long text is not cut off, which would make it missing from
    // the PDF for another reason.
    w.grid->SetColWidthPixels(-1, 240);
    for (int c = 1; c <= texts.size(); ++c)
        w.grid->SetText(c, 1, texts[c - 1]);
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) { QTest::mouseClick(d->Command2, Qt::LeftButton); });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
    });
    QProcess pdftotext;
    // The last argument "-" sends the text to standard output. If the tool cannot be started, the
    // wait below returns false and the test fails with the reason instead of comparing an empty
    // text.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf(), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext (poppler-utils) did not run";
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("고객 명부"))) << text.toStdString();
    for (const QString& t : texts)
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not in:\n" << text.toStdString();
}

TEST_F(PrintWindowsTest, PrintingFailureIsReportedAndNothingCloses)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    // The folder does not exist, so the job cannot even be started. This replaces the target set
    // in SetUp.
    PrintToPdf(temp.filePath(QStringLiteral("no/such/folder/out.pdf")));
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            d->reject();
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(p->isVisible());
        p->reject();
    });
    // One failure gives one message, not one per page or per window.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("프린터로 인쇄를 시작할 수 없습니다."));
}

TEST_F(PrintWindowsTest, AJobThatNeverReachesItsPrinterIsReportedAndTheDialogStays)
{
    // Every write into /dev/full fails, as on a full disk: the pages are
    // drawn and the painter ends without complaint, yet nothing arrives.
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    bool dialogStayed = false, previewStayed = false;
    // /dev/full exists as a file, so the question about replacing it comes before the print and
    // needs an answer.
    boxes.answer({shell::vbYes}); // to replace the file
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            // The target is changed with the dialog already open, because by then the file name
            // has been formed from the report title; a name given earlier would be replaced by
            // that one.
            modSpreadPrint::State().target.fileName = QStringLiteral("/dev/full");
            QTest::keyClick(d, Qt::Key_Return); // "인쇄" is the default button
            dialogStayed = d->isVisible();
            d->reject();
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        previewStayed = p->isVisible();
        p->reject();
    });
    EXPECT_TRUE(dialogStayed);
    EXPECT_TRUE(previewStayed);
    // First comes the question about replacing the file, then the failure message.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.last().text, QStringLiteral("인쇄하지 못했습니다."));
}

TEST_F(PrintWindowsTest, APrintJobCarriesThePrintTitleAsItsName)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) { QTest::mouseClick(d->Command2, Qt::LeftButton); });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
    });
    // The PDF's document title (UTF-16, big-endian) is the job's name.
    QFile file(pdf());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray title;
    for (const QChar ch : QStringLiteral("고객 명부"))
        title.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xff));
    EXPECT_TRUE(file.readAll().contains(title));
}

TEST_F(PrintWindowsTest, SystemDialogChoicesCountForThatPrintOnly)
{
    // Copies, range and orientation chosen in the system print dialog.
    struct Choice
    {
        int copies = 1;
        bool landscape = false;
        int from = 0, to = 0; // 0: all pages
    };
    // This only registers what to do; the click that opens the system dialog must follow. The
    // choice is captured by value because the reaction runs after this call has returned.
    auto chooseInSystemDialog = [](Choice c) {
        WhenOpen<QPrintDialog>([c](QPrintDialog* sys) {
            // The names looked up here and below belong to the controls of Qt's own print dialog,
            // so the test depends on Qt showing that dialog and not a native one.
            sys->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(c.copies);
            if (c.from > 0) {
                sys->findChild<QRadioButton*>(QStringLiteral("printRange"))->click();
                sys->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(c.from);
                sys->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(c.to);
            }
            if (c.landscape) {
                // The properties window is modal as well, so its reaction is registered before the
                // button is clicked.
                WhenOpen<QDialog>([](QDialog* properties) {
                    properties->findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
                    properties->accept();
                });
                QTest::mouseClick(sys->findChild<QPushButton*>(QStringLiteral("properties")), Qt::LeftButton);
            }
            // The file printed before is there: the system dialog asks to replace it.
            QTimer::singleShot(0, [] {
                if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    question->button(QMessageBox::Yes)->click();
            });
            sys->accept();
        });
    };
    ListWindow w(QStringLiteral("FrmCustList"), 250);
    int copiesWhilePrinting = 0;
    QString rangeShown;
    open(w, [&](FrmSPPrint_Preview* p) {
        ASSERT_EQ(p->View()->pageCount(), 6);
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            chooseInSystemDialog({2, true, 2, 3});
            QTest::mouseClick(d->Command4, Qt::LeftButton);
            // Taken between the system dialog and the print, since the number goes back to 1 once
            // the job is done.
            copiesWhilePrinting = modSpreadPrint::State().target.copies;
            // The range chosen there is this dialog's range now.
            rangeShown = QStringLiteral("%1 %2-%3")
                             .arg(d->Option1[3]->isChecked())
                             .arg(d->Text1[0]->text(), d->Text1[1]->text());
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
    });
    EXPECT_EQ(copiesWhilePrinting, 2);
    EXPECT_EQ(rangeShown, QStringLiteral("1 2-3"));
    EXPECT_EQ(PrintSettingsOf(*w.grid).orientation, 2);
    EXPECT_TRUE(firstPageIsLandscape(pdf()));
    // Pages 2 and 3 make two pages; the two copies do not add pages to the file.
    EXPECT_EQ(pdfPages(pdf()), 2);
    // The orientation was for that print: the window's stored one is unchanged.
    EXPECT_EQ(platform::GetSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("PrintOrientation"),
                                   QStringLiteral("-")),
              QStringLiteral("-"));

    // The next print of the session, from another window, starts with one
    // copy and all pages; so does one after choosing copies and closing the
    // print dialog without printing.
    EXPECT_EQ(modSpreadPrint::State().target.copies, 1);
    ListWindow other(QStringLiteral("FrmCashRpt"), 250);
    int copiesAtOpen = 0;
    open(other, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            copiesAtOpen = modSpreadPrint::State().target.copies;
            // A range the system dialog leaves alone keeps this dialog's choice.
            d->Option1[2]->click();
            // Only copies are given, so the range part of the lambda is skipped and Option1[2]
            // must stay chosen.
            chooseInSystemDialog({3});
            QTest::mouseClick(d->Command4, Qt::LeftButton);
            EXPECT_TRUE(d->Option1[2]->isChecked());
            // Command3 closes the dialog without printing, so the three copies just chosen have to
            // be forgotten.
            QTest::mouseClick(d->Command3, Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            // The dialog is opened a second time from the same preview, and the earlier choice of
            // Option1[2] must not have survived.
            EXPECT_TRUE(d->Option1[0]->isChecked());
            // This window prints under the default title too, so its file name is the one the
            // first print used.
            boxes.answer({shell::vbYes}); // replaces the file of the first print
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
    });
    EXPECT_EQ(copiesAtOpen, 1);
    EXPECT_EQ(modSpreadPrint::State().target.copies, 1);
    // The printer object is shared across prints, so its own range has to be back at all pages
    // too, not just the dialog's buttons.
    EXPECT_EQ(modSpreadPrint::Printer().printRange(), QPrinter::AllPages);
    EXPECT_EQ(pdfPages(pdf()), 6);
    EXPECT_FALSE(firstPageIsLandscape(pdf()));
}

TEST_F(PrintWindowsTest, PageSetupShowsItsControlsAndFillsBlankDigits)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PageSetup>([&](FrmSPPrint_PageSetup* d) {
            keepPicture(d);
            testing_support::ExpectAllControlsInside(d);
            EXPECT_EQ(d->Combo1->count(), 14);
            // The list index is the zoom type that gets stored: 13 is the last of the 14 entries
            // and means six pages.
            EXPECT_EQ(d->Combo1->itemText(13), QStringLiteral("Six Pages"));
            QLineEdit* left = d->pagemargin[0];
            left->clear();
            // Typing starts at the front of the masked field. The point skips the empty digit
            // before it, which leaves "_.5_" with a blank on either side.
            left->setCursorPosition(0);
            QTest::keyClicks(left, QStringLiteral(".5"));
            EXPECT_EQ(left->displayText(), QStringLiteral("_.5_"));
            // Leaving the field would raise this signal; raising it directly spares the test the
            // focus change. The blanks are then filled with zeros.
            emit left->editingFinished();
            EXPECT_EQ(left->displayText(), QStringLiteral("0.50"));
            d->reject();
        });
        QTest::mouseClick(p->cmdSetup, Qt::LeftButton);
        p->reject();
    });
}

TEST_F(PrintWindowsTest, DesignerReadsTheHeaderEditsAndSavesIntoTheGrid)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PageSetup>([&](FrmSPPrint_PageSetup* s) {
            // Three windows are open here, one over the other. Reactions are registered from the
            // outside in, each before the click that opens its window.
            WhenOpen<FrmSPPrint_HeaderFooter>([&](FrmSPPrint_HeaderFooter* d) {
                keepPicture(d);
                testing_support::ExpectAllControlsInside(d);
                fpSpread* t = d->fpSpread1;
                // Texts stand in columns 1, 3 and 5 for left, centre and right. Column 2 holds the
                // font button of column 1.
                EXPECT_EQ(t->Text(3, 1), QStringLiteral("고객 명부"));
                EXPECT_EQ(t->CellFont(3, 1).pointSize(), 16);
                EXPECT_EQ(t->Text(1, 3), QStringLiteral("그룹: 전체"));
                // Saving is off until something has been edited.
                EXPECT_FALSE(d->Command3->isEnabled());

                // Right click on an empty cell makes it a page-number cell; again removes it.
                const auto rightClick = [t](int col, int row) {
                    // Cells count from 1 as column and row, while the model's index counts from 0
                    // as row and column, hence the swap and the minus one.
                    t->SetActiveCell(col, row);
                    QTest::mouseClick(t->viewport(), Qt::RightButton, {},
                                      t->visualRect(t->Model()->index(row - 1, col - 1)).center());
                };
                rightClick(5, 5);
                EXPECT_EQ(t->Text(5, 5), print::PageNumberText);
                // Index (4, 4) is cell (5, 5). A page-number cell must not be editable, or typing
                // could break the placeholder text.
                EXPECT_FALSE(t->Model()->flags(t->Model()->index(4, 4)) & Qt::ItemIsEditable);
                // Over a text the user is asked first.
                boxes.answer({shell::vbNo});
                rightClick(1, 3);
                EXPECT_EQ(t->Text(1, 3), QStringLiteral("그룹: 전체"));
                EXPECT_EQ(boxes.last().title, QStringLiteral("Replace Existing Text"));

                // A font button sets the cell's font.
                FrmSPPrint_HeaderFooter::SetFontChooser([](const QFont& f, QWidget*) {
                    QFont chosen = f;
                    chosen.setPointSize(12);
                    chosen.setItalic(true);
                    return std::optional<QFont>(chosen);
                });
                // The font buttons show in the active row.
                EXPECT_EQ(t->CellType(2, 3), CellTypeButton);
                EXPECT_NE(t->CellType(2, 4), CellTypeButton);
                // Index (2, 1) is the button in row 3, column 2, which sets the font of the text
                // to its left.
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->Model()->index(2, 1)).center());
                FrmSPPrint_HeaderFooter::SetFontChooser({});
                EXPECT_TRUE(t->CellFont(1, 3).italic());

                d->activateWindow();
                // Keys reach a focused widget only while its window is active, so the test waits
                // for that before typing.
                ASSERT_TRUE(QTest::qWaitForWindowActive(d));
                t->setFocus();
                t->SetActiveCell(5, 2);
                for (const char key : {'a', '/', 'b'})
                    QTest::keyClick(QApplication::focusWidget(), key);
                EXPECT_TRUE(d->Command3->isEnabled());
                QTest::mouseClick(d->Command1, Qt::LeftButton);
            });
            QTest::mouseClick(s->Command1, Qt::LeftButton);
            // The page setup is cancelled, yet the header must stay changed: the designer has
            // already saved it into the grid.
            s->reject();
        });
        QTest::mouseClick(p->cmdSetup, Qt::LeftButton);
        p->reject();
    });
    const QString code = PrintSettingsOf(*w.grid).headerCode;
    print::HFDesign d;
    // Reading the saved code back checks it by meaning. The array counts from 0 as row, then part,
    // so cell (5, 2) of the designer is cells[1][2] and cell (1, 3) is cells[2][0].
    print::ReadDesign(code, d);
    EXPECT_EQ(d.cells[0][1].text, QStringLiteral("고객 명부"));
    EXPECT_EQ(d.cells[1][2].text, QStringLiteral("a/b"));
    EXPECT_EQ(d.cells[2][0].font.size, 12);
    EXPECT_TRUE(d.cells[2][0].font.italic);
    EXPECT_EQ(d.cells[4][2].text, print::PageNumberText);
    // A typed slash is doubled so that it is not taken for the start of a code: "a/b" on the right
    // becomes "/ra//b", and "/n" ends the line.
    EXPECT_TRUE(code.contains(QStringLiteral("/ra//b/n")));
}

TEST_F(PrintWindowsTest, DesignerSwitchesToTheFooterAndResetsIt)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    QString footerBefore;
    open(w, [&](FrmSPPrint_Preview* p) {
        // Kept to prove that there was a generated footer; without it the empty result at the end
        // would say nothing.
        footerBefore = PrintSettingsOf(*w.grid).footerCode;
        WhenOpen<FrmSPPrint_PageSetup>([&](FrmSPPrint_PageSetup* s) {
            WhenOpen<FrmSPPrint_HeaderFooter>([&](FrmSPPrint_HeaderFooter* d) {
                // Option3[1] switches the designer from the header to the footer, and the save
                // button's caption follows.
                d->Option3[1]->click();
                EXPECT_EQ(d->Command3->text(), QStringLiteral("Save Footer Text"));
                EXPECT_EQ(d->fpSpread1->Text(1, 2), QStringLiteral("Page:<Page Number>/<Page Count>"));
                EXPECT_EQ(d->fpSpread1->Text(3, 2), QStringLiteral("출력일:2026.12.17"));
                boxes.answer({shell::vbYes});
                // The reset asks first, then clears the design and the grid's footer code at once.
                // That is why leaving through Command2 without saving still ends with an empty
                // footer.
                QTest::mouseClick(d->Command4, Qt::LeftButton);
                EXPECT_EQ(boxes.last().title, QStringLiteral("Clear Text"));
                EXPECT_TRUE(d->fpSpread1->Text(1, 2).isEmpty());
                QTest::mouseClick(d->Command2, Qt::LeftButton); // the reset stays
            });
            QTest::mouseClick(s->Command1, Qt::LeftButton);
            s->reject();
        });
        QTest::mouseClick(p->cmdSetup, Qt::LeftButton);
        p->reject();
    });
    EXPECT_FALSE(footerBefore.isEmpty());
    EXPECT_TRUE(PrintSettingsOf(*w.grid).footerCode.isEmpty());
}

// The margin boxes sit beside their captions: no box covers a caption, and
// each box shows a margin such as "0.50" whole.
TEST_F(PrintWindowsTest, PageSetupMarginBoxesLeaveTheirCaptionsFree)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PageSetup>([&](FrmSPPrint_PageSetup* d) {
            for (QLineEdit* box : d->pagemargin) {
                const QMargins m = box->textMargins();
                // The text margins and a fixed 8 pixels are taken off the width; what remains must
                // hold "0.00" in the box's own font.
                EXPECT_GE(box->width() - 8 - m.left() - m.right(),
                          box->fontMetrics().horizontalAdvance(QStringLiteral("0.00")))
                    << box->objectName().toStdString();
                // Each box is compared with the captions of all the boxes, not just its own, since
                // a wide box could reach a neighbour's.
                for (QLabel* caption : d->Label2)
                    EXPECT_FALSE(box->geometry().intersects(caption->geometry()))
                        << box->objectName().toStdString() << " covers " << caption->text().toStdString();
            }
            d->reject();
        });
        QTest::mouseClick(p->cmdSetup, Qt::LeftButton);
        p->reject();
    });
}

// The range choices stand one under the other: no choice is covered by the
// next one or by the page boxes, and each is high enough for its caption.
TEST_F(PrintWindowsTest, PrintDialogRangeChoicesShowWhole)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    open(w, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            // The list starts with the page boxes and their label and grows by one choice per
            // round.
            QList<QWidget*> others{d->Text1[0], d->Text1[1], d->findChild<QLabel*>(QStringLiteral("Label1"))};
            for (QRadioButton* option : d->Option1) {
                SCOPED_TRACE(option->text().toStdString());
                EXPECT_GE(option->height(), option->fontMetrics().height());
                for (QWidget* other : others) {
                    // A label that is not found would be a null entry, so the test stops here
                    // before using it.
                    ASSERT_TRUE(other);
                    EXPECT_FALSE(option->geometry().intersects(other->geometry()))
                        << "overlaps " << other->objectName().toStdString();
                }
                // Adding the choice after its checks keeps it from being compared with itself, and
                // every pair of choices is still compared once.
                others << option;
            }
            for (QLineEdit* box : d->Text1)
                EXPECT_GE(box->height(), box->fontMetrics().height() + 4) << box->objectName().toStdString();
            d->reject();
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
        p->reject();
    });
}

// 발송내역 printed into a file, then 경비입출 현황 without opening the printer
// set-up: the second job says before printing that it goes into a file of
// its own name beside the first, and the first file stays as it was.
TEST_F(PrintWindowsTest, AJobToAFileIsNamedAfterItsReportAndShownBeforePrinting)
{
    const QString sentPdf = temp.filePath(QStringLiteral("발송내역.pdf"));
    const QString cashPdf = temp.filePath(QStringLiteral("경비입출 현황.pdf"));
    // The folder of this file is what matters for the second job: its name is replaced by one
    // formed from that report's title.
    PrintToPdf(sentPdf);
    ListWindow sent(QStringLiteral("FrmSMS_List"), 30);
    inPrintDialog(sent, QStringLiteral("발송내역"),
                  [](FrmSPPrint_PrintDlg* d) { QTest::mouseClick(d->Command2, Qt::LeftButton); });
    QFile first(sentPdf);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The whole content is kept, so that even a rewrite with the same number of pages would be
    // noticed.
    const QByteArray sentBytes = first.readAll();
    first.close();

    ListWindow cash(QStringLiteral("FrmCash_save"), 30);
    QString shown;
    inPrintDialog(cash, QStringLiteral("경비입출 현황"), [&](FrmSPPrint_PrintDlg* d) {
        // Read before the print button is clicked, because the user has to see the target before
        // the job runs.
        shown = targetShown(d);
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    });
    EXPECT_TRUE(shown.contains(cashPdf)) << shown.toStdString();
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), sentBytes) << "발송내역.pdf was overwritten";
    EXPECT_EQ(pdfPages(cashPdf), 1);
    // Neither file existed before its job, so no question about replacing was due and no message
    // may appear.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(PrintWindowsTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    // This local name hides the fixture's pdf() inside the test; both stand for the same path.
    const QString pdf = temp.filePath(QStringLiteral("고객 명부.pdf"));
    PrintToPdf(pdf);
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("a file of the user's");
    old.close();
    auto contents = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Answers are used up in order: the first click on print meets No, the second meets Yes.
    boxes.answer({shell::vbNo, shell::vbYes});
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    bool stayedAfterNo = false;
    QByteArray afterNo;
    inPrintDialog(w, QStringLiteral("고객 명부"), [&](FrmSPPrint_PrintDlg* d) {
        QTest::mouseClick(d->Command2, Qt::LeftButton);
        stayedAfterNo = d->isVisible();
        // Read between the two clicks, as the second one replaces the file.
        afterNo = contents();
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    });
    EXPECT_TRUE(stayedAfterNo);
    EXPECT_EQ(afterNo, QByteArray("a file of the user's"));
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const shell::MsgBoxRequest& box : boxes.shown()) {
        EXPECT_TRUE(box.text.contains(pdf)) << box.text.toStdString();
        EXPECT_EQ(box.buttons, shell::MsgButtons::YesNo);
        // No is the default button, so pressing Enter without reading keeps the user's file.
        EXPECT_EQ(box.defaultButton, shell::vbNo);
    }
    // The old text holds no page object and would count as 0, so 1 shows that the print took its
    // place.
    EXPECT_EQ(pdfPages(pdf), 1);
}

TEST_F(PrintWindowsTest, ThePrinterSetUpOpensOnTheFileTheJobGoesTo)
{
    // The name set here differs from the report's title on purpose: the system dialog must open
    // with the file formed from the title, not with this one.
    PrintToPdf(temp.filePath(QStringLiteral("발송내역.pdf")));
    const QString pdf = temp.filePath(QStringLiteral("고객 명부.pdf"));
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    QString fileInSystemDialog, shownAfter;
    inPrintDialog(w, QStringLiteral("고객 명부"), [&](FrmSPPrint_PrintDlg* d) {
        WhenOpen<QPrintDialog>([&](QPrintDialog* sys) {
            if (auto* name = sys->findChild<QLineEdit*>(QStringLiteral("filename")))
                fileInSystemDialog = name->text();
            // Cancelling the system dialog must leave the target alone, so the label read
            // afterwards still has to name the same file.
            sys->reject();
        });
        QTest::mouseClick(d->Command4, Qt::LeftButton);
        shownAfter = targetShown(d);
        d->reject();
    });
    EXPECT_EQ(fileInSystemDialog, pdf);
    EXPECT_TRUE(shownAfter.contains(pdf)) << shownAfter.toStdString();
}
