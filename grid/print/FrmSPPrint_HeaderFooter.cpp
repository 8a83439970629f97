/*
 * Lets the user edit the header or footer text of the grid being printed, in a small grid of three
 * text columns, each followed by a column of font buttons. The stored code string is parsed into
 * m_design and shown; saving takes the typed texts back from the grid and writes the design out as
 * a code string again. Fonts go into m_design as soon as they are chosen, while texts stay in the
 * grid until they are saved. Header and footer share the one design, so switching between them
 * replaces whatever has not been saved. The print grid must be set in State() before the dialog is
 * built, since the constructor already loads its header.
 */
#include "grid/print/FrmSPPrint_HeaderFooter.h"

#include "grid/fpSpread.h"
#include "grid/print/HeaderFooterLayout.h"
#include "grid/print/PrintWindowLayout.h"
#include "grid/print/SpreadPrintSettings.h"
#include "grid/print/modSpreadPrint.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modMsgBox.h"

#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace grid {

using namespace modSpreadPrint;
using print::HFFont;
using print::Place;

namespace {

// Shared by all instances of the dialog. While it is empty, the toolkit's own font dialog is used.
FrmSPPrint_HeaderFooter::FontChooser g_fontChooser;

const QColor PageNumberColor(128, 128, 128);
const QColor ButtonColumnColor(212, 208, 200);

HFFont fromQFont(const QFont& font)
{
    // The size is rounded to whole points, so 8.25 becomes 8; the design works with whole sizes
    // from here on.
    return {font.family(),   std::nearbyint(font.pointSizeF()), font.bold(), font.italic(), font.underline(),
            font.strikeOut()};
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, bool bold, int left, int top, int width,
              int height, bool wrap = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // The dialog's font is bold, so each caption sets its weight explicitly instead of inheriting
    // it.
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(wrap);
    if (wrap)
        l->setGeometry(shell::TwipsRect(left, top, width, height));
    else
        Place(l, left, top, width, height);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    QFont f = b->font();
    f.setBold(false);
    b->setFont(f);
    Place(b, left, top, width, height);
    return b;
}

print::HFCell& designCell(print::HFDesign& d, int row, int column)
{
    // `row` and `column` count from 0, and `column` is a text column of the grid: 0, 2 and 4
    // become design columns 0, 1 and 2.
    return d.cells[size_t(row)][size_t(column / 2)];
}

} // namespace

void FrmSPPrint_HeaderFooter::SetFontChooser(FontChooser chooser)
{
    // Takes effect for dialogs already open as well, because cellClicked looks at it on each
    // click. The chooser reports a cancelled choice by returning no font.
    g_fontChooser = std::move(chooser);
}

FrmSPPrint_HeaderFooter::FrmSPPrint_HeaderFooter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_HeaderFooter"));
    setWindowTitle(QStringLiteral("Change Header/Footer Attributes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    shell::CommonFormDesign(this, true);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPointSizeF(8.25);
    formFont.setBold(true);
    // Must come before the controls are made: label and button copy the font they find and change
    // only its weight.
    setFont(formFont);

    Label2[0] = label(this, QStringLiteral("Label2_0"), QStringLiteral("  To customize header or footer text:"), true,
                      240, 120, 3255, 255);
    Label2[1] = label(this, QStringLiteral("Label2_1"),
                      QStringLiteral("1. Choose to apply text to the Header or Footer"), false, 720, 420, 5235, 255);
    Label2[2] = label(this, QStringLiteral("Label2_2"),
                      QStringLiteral("2. Enter your text below and press the OK button to save your changes"), false,
                      720, 720, 5235, 255);
    Label3[0] = label(this, QStringLiteral("Label3_0"),
                      QStringLiteral("- Text in the first column will be left justified, center column will be "
                                     "centered, and the right column will be right justified"),
                      false, 900, 1020, 8235, 315);
    Label3[1] = label(this, QStringLiteral("Label3_1"),
                      QStringLiteral("- You can change the font characteristics by pressing the button next to the "
                                     "selected cell"),
                      false, 900, 1320, 8235, 315);

    Frame1 = new QGroupBox(QStringLiteral("Apply to"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(shell::TwipsRect(300, 1680, 9195, 975));
    Option3[0] = new QRadioButton(QStringLiteral("Header Text"), Frame1);
    Option3[0]->setObjectName(QStringLiteral("Option3_0"));
    Place(Option3[0], 660, 300, 1455, 255);
    Option3[1] = new QRadioButton(QStringLiteral("FooterText"), Frame1);
    Option3[1]->setObjectName(QStringLiteral("Option3_1"));
    Place(Option3[1], 660, 600, 1455, 255);
    Command3 = button(Frame1, QStringLiteral("Command3"), QStringLiteral("Save Header Text"), 2280, 420, 1695, 315);
    Command3->setEnabled(false);
    Label3[2] = label(Frame1, QStringLiteral("Label3_2"),
                      QStringLiteral("Press the Save button before changing the 'Apply to' to avoid losing your "
                                     "changes"),
                      false, 4080, 240, 3495, 615, true);
    Command4 = button(Frame1, QStringLiteral("Command4"), QStringLiteral("Reset Text"), 7680, 420, 1215, 315);

    fpSpread1 = new fpSpread(this);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpread1->setTabKeyNavigation(true); // the Tab key moves from cell to cell
    fpSpread1->setGeometry(shell::TwipsRect(360, 2820, 9195, 2115));

    Label1[0] =
        label(this, QStringLiteral("Label1_0"), QStringLiteral("To Insert Page Numbers:"), true, 180, 5100, 2235, 195);
    Label1[0]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label1[1] = label(this, QStringLiteral("Label1_1"),
                      QStringLiteral("Right click the mouse to insert/remove page numbering to the highlighted cell"),
                      false, 2520, 5040, 3975, 615, true);
    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("OK"), 6720, 5160, 1095, 375);
    Command1->setDefault(true);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("Cancel"), 8100, 5160, 1095, 375);
    print::FitDialog(this, 9660, 5865);
    // Where a long caption widened the window, the frame, the grid and the
    // buttons on the right follow the new width.
    if (const int extra = width() - (shell::TwipsToPixelsX(9660) - 6); extra > 0) {
        // At 15 twips a pixel the planned width is 644 - 6 = 638 pixels, so a window 700 pixels
        // wide gives 62 to hand on. Command4 moves within Frame1, which has grown by the same
        // amount.
        Frame1->resize(Frame1->width() + extra, Frame1->height());
        fpSpread1->resize(fpSpread1->width() + extra, fpSpread1->height());
        for (QWidget* w :
             {static_cast<QWidget*>(Command4), static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2)})
            w->move(w->x() + extra, w->y());
    }

    // Runs after the widening, because the column widths are worked out from the grid's final
    // width, and before the first text is shown, because that needs the rows and columns.
    InitSpread();
    Option3[0]->setChecked(true);
    // Checking a button from code does not emit clicked, and the connections are made further
    // down, so the header is loaded by hand.
    optionChosen();

    // clicked fires once for the button the user pressed, whereas toggled would also fire for the
    // one being switched off and load the text twice.
    connect(Option3[0], &QRadioButton::clicked, this, &FrmSPPrint_HeaderFooter::optionChosen);
    connect(Option3[1], &QRadioButton::clicked, this, &FrmSPPrint_HeaderFooter::optionChosen);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // Saves the side that is chosen now. Edits to the other side were kept only if they were
        // saved before switching.
        SaveConfiguration();
        accept();
    });
    // Cancel drops what is unsaved; whatever Command3 or Command4 has already written to the print
    // settings stays.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, [this] {
        SaveConfiguration();
        Command3->setEnabled(false);
    });
    connect(Command4, &QPushButton::clicked, this, &FrmSPPrint_HeaderFooter::resetText);
    // The text typed so far can be saved as soon as an edit begins.
    connect(fpSpread1, &fpSpread::EditMode, this, [this](int, int, int mode) {
        if (mode == 1)
            Command3->setEnabled(true);
    });
    // The grid counts columns and rows from 1, cellClicked from 0.
    connect(fpSpread1, &fpSpread::ButtonClicked, this, [this](int col, int row) { cellClicked(row - 1, col - 1); });
    connect(fpSpread1, &fpSpread::RightClick, this, &FrmSPPrint_HeaderFooter::rightClick);
    connect(fpSpread1, &fpSpread::LeaveCell, this, [this](int, int, int, int newRow) { showFontButtons(newRow); });
    // LeaveCell has not fired yet, so the buttons of the starting row are placed here.
    showFontButtons(fpSpread1->ActiveRow());
}

// The font buttons show in the active cell's row only; the other cells of
// their columns are grey and take no text.
void FrmSPPrint_HeaderFooter::showFontButtons(int activeRow)
{
    for (int row = 1; row <= print::DesignRows; ++row)
        for (int col = 2; col <= 6; col += 2) {
            if (row == activeRow) {
                fpSpread1->SetTypeButtonText(col, row, QStringLiteral("..."));
            } else {
                // The type is changed before the text is emptied, so no caption remains where a
                // button was.
                fpSpread1->SetCellType(col, row, CellTypeStaticText);
                fpSpread1->SetText(col, row, QString());
            }
        }
}

void FrmSPPrint_HeaderFooter::InitSpread()
{
    fpSpread1->SetMaxCols(6);
    fpSpread1->SetMaxRows(print::DesignRows);
    fpSpread1->setShowGrid(false);
    fpSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fpSpread1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QStringList headers{QStringLiteral("Left Justify"),  QString(), QStringLiteral("Center"), QString(),
                              QStringLiteral("Right Justify"), QString()};
    for (int c = 1; c <= 6; ++c)
        fpSpread1->SetText(c, 0, headers.at(c - 1));
    for (int r = 1; r <= print::DesignRows; ++r)
        fpSpread1->SetText(0, r, QStringLiteral("Line %1").arg(r));
    const int charWidth = fpSpread1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The row header holds at least five digits' width, and more if "Line n" needs it.
    fpSpread1->verticalHeader()->setFixedWidth(qMax(5 * charWidth, fpSpread1->verticalHeader()->sizeHint().width()));
    QFont cellFont = fpSpread1->font();
    cellFont.setBold(false);
    // The text columns share the grid's width, 20 characters at the least.
    const int buttonWidth = 3 * charWidth + 6;
    // What is left for the columns once the row header, the frame on both sides and the vertical
    // scroll bar, which is always shown, are taken off.
    const int room = fpSpread1->width() - fpSpread1->verticalHeader()->width() - 2 * fpSpread1->frameWidth() -
                     fpSpread1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With 8 pixels a digit, a button column is 30 wide and a text column at least 166; a room of
    // 600 gives (600 - 90) / 3 = 170, so 170 is used.
    const int textWidth = qMax(20 * charWidth + 6, (room - 3 * buttonWidth) / 3);
    for (int c = 1; c <= 6; ++c) {
        // Odd columns hold text, even columns the font button belonging to the text on their left.
        const bool text = c % 2 == 1;
        fpSpread1->SetColWidthPixels(c, text ? textWidth : buttonWidth);
        if (text) {
            for (int r = 1; r <= print::DesignRows; ++r)
                fpSpread1->SetCellFont(c, r, cellFont);
        } else {
            fpSpread1->SetBackColor(c, SpreadAll, ButtonColumnColor);
            fpSpread1->SetFontBold(c, SpreadAll, true);
        }
    }
    // Gives each design cell a usable font before any code has been read, the same one the text
    // cells show.
    const HFFont start = fromQFont(cellFont);
    for (auto& row : m_design.cells)
        for (print::HFCell& cell : row)
            cell.font = start;
}

bool FrmSPPrint_HeaderFooter::headerChosen() const
{
    // One button is enough to ask: both sit in Frame1, where radio buttons exclude each other.
    return Option3[0]->isChecked();
}

// Returns a reference into the print grid's settings, so assigning to it is what saves. Which
// string it refers to depends on the radio buttons at the time of the call, so ask again after a
// switch instead of keeping it.
QString& FrmSPPrint_HeaderFooter::chosenCode() const
{
    // Without a print grid this string stands in, so that callers can read and write without a
    // check of their own.
    static QString noGrid;
    fpSpread* grid = State().m_oPrintGrid;
    if (!grid)
        return noGrid;
    print::SpreadPrintSettings& s = print::PrintSettingsOf(*grid);
    return headerChosen() ? s.headerCode : s.footerCode;
}

void FrmSPPrint_HeaderFooter::GetHeaderDetail(const QString& detailtext)
{
    // The design is shown even after a parsing error, and the message follows, so the user sees
    // what could be read.
    const print::HFTokens::Error error = print::ReadDesign(detailtext, m_design);
    showDesign();
    if (error == print::HFTokens::FontName)
        shell::MsgPlain(QStringLiteral("Error parsing FONT NAME"), QStringLiteral("GetHeaderDetail"));
    else if (error == print::HFTokens::FontSize)
        shell::MsgPlain(QStringLiteral("Error parsing FONT SIZE"), QStringLiteral("GetHeaderDetail"));
}

void FrmSPPrint_HeaderFooter::showDesign()
{
    for (int r = 0; r < print::DesignRows; ++r)
        for (int c = 0; c < 6; c += 2) {
            const print::HFCell& cell = designCell(m_design, r, c);
            fpSpread1->SetText(c + 1, r + 1, cell.text);
            fpSpread1->SetCellFont(c + 1, r + 1, print::ToQFont(cell.font, fpSpread1->font()));
            // A page number cell is known by its text alone. This call also turns the other cells
            // back into editable ones after a switch between header and footer.
            setPageNumberCell(r, c, cell.text == print::PageNumberText);
        }
    fpSpread1->resizeRowsToContents();
}

void FrmSPPrint_HeaderFooter::takeTexts()
{
    // The fonts need no such step, because cellClicked has already put them into the design.
    for (int r = 0; r < print::DesignRows; ++r)
        for (int c = 0; c < 6; c += 2)
            designCell(m_design, r, c).text = fpSpread1->Text(c + 1, r + 1);
}

QString FrmSPPrint_HeaderFooter::GetCellData(int Col, int Row) const
{
    // Col and Row count from 1 here, and only the text columns 1, 3 and 5 have data; anything else
    // gives an empty string.
    if (Row < 1 || Row > print::DesignRows || Col < 1 || Col > 5 || Col % 2 == 0)
        return {};
    // Works on a copy, so that the unsaved text joins the stored font without changing the design.
    // Col / 2 maps 1, 3 and 5 to 0, 1 and 2.
    print::HFCell cell = m_design.cells[size_t(Row - 1)][size_t(Col / 2)];
    cell.text = fpSpread1->Text(Col, Row);
    return print::WriteCell(cell, Col / 2);
}

void FrmSPPrint_HeaderFooter::SaveConfiguration()
{
    // The open editor has to be closed first, or the text still being typed would be missing from
    // the cell that takeTexts reads.
    fpSpread1->EndEdit();
    takeTexts();
    chosenCode() = print::WriteDesign(m_design);
}

void FrmSPPrint_HeaderFooter::optionChosen()
{
    // An edit still open belongs to the text being left, which is not saved.
    fpSpread1->EndEdit();
    for (int i = 0; i < 2; ++i) {
        // Only the chosen option's caption is bold.
        QFont f = Option3[size_t(i)]->font();
        f.setBold(Option3[size_t(i)]->isChecked());
        Option3[size_t(i)]->setFont(f);
    }
    // By now the radio buttons have switched, so this loads the new side over the design and the
    // grid.
    GetHeaderDetail(chosenCode());
    Command3->setText(headerChosen() ? QStringLiteral("Save Header Text") : QStringLiteral("Save Footer Text"));
}

void FrmSPPrint_HeaderFooter::resetText()
{
    if (shell::MsgYesNo(QStringLiteral("Are you sure you want to clear the text and formatting for the selected "
                                       "header?"),
                        QStringLiteral("Clear Text")) != shell::vbYes)
        return;
    // The stored code is cleared at once, without waiting for OK, and then read back so that the
    // grid and the design follow it.
    chosenCode().clear();
    GetHeaderDetail(chosenCode());
}

void FrmSPPrint_HeaderFooter::cellClicked(int row, int column)
{
    // Counted from 0, the buttons are in columns 1, 3 and 5. A click in column 3 changes the text
    // cell in column 2.
    if (column % 2 == 0)
        return;
    const int textCol = column - 1;
    const QFont initial = fpSpread1->CellFont(textCol + 1, row + 1);
    std::optional<QFont> chosen;
    if (g_fontChooser) {
        chosen = g_fontChooser(initial, this);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, this);
        if (ok)
            chosen = f;
    }
    // No font means the choice was cancelled, and both the design and the cell stay as they are.
    if (!chosen)
        return;
    designCell(m_design, row, textCol).font = fromQFont(*chosen);
    // The cell gets the font as the design holds it, not as it was chosen, so a choice of 10.4
    // points shows at the 10 that will be stored.
    fpSpread1->SetCellFont(textCol + 1, row + 1,
                           print::ToQFont(designCell(m_design, row, textCol).font, fpSpread1->font()));
    // This is the table view's own method, which counts rows from 0, unlike the calls that use row
    // + 1.
    fpSpread1->resizeRowToContents(row);
}

void FrmSPPrint_HeaderFooter::rightClick()
{
    fpSpread1->EndEdit();
    // Acts on the active cell, not on the mouse position. The edit is ended first so that the text
    // read below is the current one.
    const int row = fpSpread1->ActiveRow() - 1, column = fpSpread1->ActiveCol() - 1;
    // Leaves out headings, a missing active cell and the font button columns.
    if (row < 0 || column < 0 || column % 2 != 0)
        return;
    const QString text = fpSpread1->Text(column + 1, row + 1);
    // A second right click takes the page number out again: the cell becomes editable and empty,
    // without a question.
    if (text == print::PageNumberText) {
        setPageNumberCell(row, column, false);
        fpSpread1->SetText(column + 1, row + 1, QString());
        Command3->setEnabled(true);
        return;
    }
    // Typed text is replaced only after a Yes, and No is the default button; an empty cell is
    // filled without asking.
    if (!text.isEmpty() &&
        shell::ShowMsgBox({QStringLiteral("Inserting page numbering in this cell will overwrite your exiting text.  "
                                          "Do you want to replace the existing text with page numbers?"),
                           QStringLiteral("Replace Existing Text"), shell::MsgIcon::Question, shell::MsgButtons::YesNo,
                           shell::vbNo}) != shell::vbYes)
        return;
    fpSpread1->SetText(column + 1, row + 1, print::PageNumberText);
    setPageNumberCell(row, column, true);
    // Set by hand, since no edit begins here that would enable the button.
    Command3->setEnabled(true);
}

void FrmSPPrint_HeaderFooter::setPageNumberCell(int row, int column, bool on)
{
    fpSpread1->SetForeColor(column + 1, row + 1, on ? PageNumberColor : QColor(Qt::black));
    // As static text the page number cannot be typed over; switching it off makes the cell an edit
    // cell again.
    fpSpread1->SetCellType(column + 1, row + 1, on ? CellTypeStaticText : CellTypeEdit);
}

} // namespace grid
