// The grid's context menu, the edit confirmation and the hot-key list of modSpread60.
#include "grid/FrmSprRPTCol.h"
#include "grid/InputBox.h"
#include "grid/modSpread60.h"

#include "shell/rules/modString.h"
#include "shell/ui/GridUnits.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modWinApi.h"

#include <functional>

using namespace grid;

namespace modSpread60 {
namespace {

const QString CrLf = QStringLiteral("\r\n");

// One size the user types (row height, font size): asked until the number
// the answer starts with is 0 or lies in [low, high]; a number in range is
// applied, and the answer is stored as typed. Cancel, an empty answer or the
// current value change nothing.
struct SizeQuestion
{
    // `low` and `high` are themselves allowed. `current` is a whole number, so a fractional size
    // has lost its fraction before it is compared with the answer.
    QString prompt, title, key;
    int current, low, high;
};

void changeSize(QWidget* form, fpSpread& grid, const QString& suffix, const SizeQuestion& q,
                const std::function<void(double)>& apply)
{
    QString answer;
    double number = 0;
    do {
        answer = InputBox(form, q.prompt, q.title, QString::number(q.current));
        number = Decimal::parseLeading(answer).toDouble();
    } while (number != 0 && (number < q.low || number > q.high));
    // Cancelling is recognised by the empty text and not by the number, because a typed 0 is a
    // valid answer that has to reach the save below.
    if (answer.isEmpty() || number == q.current)
        return;
    // 0 ends the loop but lies below `low`, so it is stored without changing the open grid.
    if (number >= q.low)
        apply(number);
    // The answer is stored as typed unless the layout file would read it as
    // another number than the one applied ("8e8" applies 8).
    const QString typed = answer.trimmed();
    // Numeric text is kept when it reads back as the applied number, other text only when that
    // number is 0. So "20" is stored as it stands, while "8e8" is stored as its leading 8.
    const bool readsBack = shell::IsNumericText(typed) ? typed.toDouble() == number : number == 0;
    shell::SaveSpreadIni_Gn(form, &grid, q.key, readsBack ? answer : Decimal::parseLeading(answer).toPlainString(),
                            suffix);
}

void changeRowHeight(QWidget* form, fpSpread& grid, const QString& suffix)
{
    // The present height is cut to a whole number for the prompt: 20.6 is offered as 20, and
    // answering 20 then counts as no change.
    changeSize(form, grid, suffix,
               {QStringLiteral("변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~100, 0:기본값)"),
                QStringLiteral("그리드의 줄높이 변경"), QStringLiteral("RowHeight"), int(grid.RowHeight(SpreadAll)),
                int(shell::kMinGridRowHeight), int(shell::kMaxGridRowHeight)},
               [&grid](double height) {
                   // Row 0 holds the column headings and gets two units more than the rows: 20
                   // gives 22. It is set last so that the call for all rows cannot override it.
                   grid.SetRowHeight(SpreadAll, height);
                   grid.SetRowHeight(0, height + 2);
               });
}

void changeFontSize(QWidget* form, fpSpread& grid, const QString& suffix)
{
    // Cell (1, 1) stands for the whole grid when the current size is read, while the new size goes
    // to all columns and rows.
    changeSize(form, grid, suffix,
               {QStringLiteral("변경할 글자의 크기를 입력하세요.(입력범위: 8~60, 0:기본값)"),
                QStringLiteral("그리드내 글자크기 변경"), QStringLiteral("FontSize"), int(grid.FontSize(1, 1)), 8, 60},
               [&grid](double size) { grid.SetFontSize(SpreadAll, SpreadAll, size); });
}

void resetLayout(QWidget* form, const QString& suffix)
{
    const QString question = QStringLiteral("해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이") + CrLf + CrLf +
                             QStringLiteral(", 줄높이, 글자크기등이 모두 초기화 됩니다.") + CrLf + CrLf +
                             QStringLiteral("초기화 하시겠습니까?");
    if (shell::MsgYesNo(question, {}, true) != shell::vbYes)
        return;
    // The name must be built from the same form and suffix that changeSize saves under. The open
    // window keeps its present look, hence the request to close and reopen it.
    shell::DelFormIni(form->objectName() + suffix);
    shell::MsgInfo(QStringLiteral("초기화를 완료하였습니다.") + CrLf + CrLf +
                   QStringLiteral("현재창을 닫고 다시 열어 주셔야 초기화된 형태가 제대로 보여집니다."));
}

// Hides or shows again the rows that are (subtotals) or are not subtotal rows.
void toggleRows(fpSpread& grid, bool subtotals)
{
    // Each matching row flips from its own state, so a second call undoes the first. The tag in
    // column 0 is the one InsertSubTotalRows sets; a row added by SpreadAddTotalRow gets no tag
    // there and goes with the ordinary rows.
    for (int row = 1; row <= grid.MaxRows(); ++row)
        if ((grid.CellTag(0, row) == SubtotalTag) == subtotals)
            grid.SetRowHidden(row, !grid.RowHidden(row));
    grid.Refresh();
}

} // namespace

void SpreadPopupMenu(QWidget* form, fpSpread& grid, bool bReportCols, const QString& sSuffix, bool bHotKeys,
                     bool bSubtotal)
{
    // The cases below follow the two leading digits and not the position: "03" is the fourth
    // entry, yet it is handled by case 3. A new entry needs a number of its own, since optional
    // entries shift the positions.
    QStringList items{QStringLiteral("01그리드 【줄높이】변경"), QStringLiteral("02【글자크기】       변경"),
                      QStringLiteral("-"), QStringLiteral("03폼 및 그리드 설정【초기화】")};
    if (bReportCols)
        items << QStringLiteral("-") << QStringLiteral("04【보고서】용 칼럼 설정");
    if (bReportCols && bHotKeys)
        items << QStringLiteral("-") << QStringLiteral("05시트내 【단축키】 목록");
    if (bSubtotal)
        items << QStringLiteral("-") << QStringLiteral("06【소계】숨김/보기")
              << QStringLiteral("07【소계만】보기/해제");
    items << QStringLiteral("-") << QStringLiteral("00메    뉴      닫    기");

    switch (shell::ShowPopupMenu(&grid, items)) {
    case 1:
        changeRowHeight(form, grid, sSuffix);
        break;
    case 2:
        changeFontSize(form, grid, sSuffix);
        break;
    case 3:
        resetLayout(form, sSuffix);
        break;
    case 4: {
        // The chooser lives on the stack, so the modal call must have ended before this block is
        // left.
        FrmSprRPTCol chooser;
        chooser.SetParam(form, &grid);
        shell::ShowModalOwned(&chooser, form);
        break;
    }
    case 5:
        ShowSpreadHotKeys(grid);
        break;
    case 6:
        toggleRows(grid, true);
        break;
    case 7:
        toggleRows(grid, false);
        break;
    default:
        break;
    }
}

bool ReallyEdit(fpSpread& grid, const QVariant& previous, long lCol, long lRow, bool bYesDefault,
                const QString& question)
{
    const int col = int(lCol), row = int(lRow);
    // The cell's own colours are read before the highlight replaces them, and they are put back
    // whatever the answer is.
    const QColor back = grid.CellBackColor(col, row);
    const QColor fore = grid.CellForeColor(col, row);
    grid.SetBackColor(col, row, ConfirmBackColor);
    grid.SetForeColor(col, row, ConfirmTextColor);
    const QString text = (question.isEmpty() ? QStringLiteral("정말 수정하시겠습니까?") : question) + CrLf +
                         QStringLiteral("이전 데이터: ") + previous.toString();
    const bool keep = shell::MsgYesNo(text, {}, bYesDefault) == shell::vbYes;
    grid.SetBackColor(col, row, back);
    grid.SetForeColor(col, row, fore);
    // The previous value goes back as text, after the colours, so a refused edit leaves the cell
    // looking as it did before the question.
    if (!keep)
        grid.SetText(col, row, previous.toString());
    grid.setFocus();
    return keep;
}

void ShowSpreadHotKeys(fpSpread& grid)
{
    const QStringList keys{QStringLiteral(" - Ctrl + H : 단축키 목록보기"), QStringLiteral(" - Ctrl + F : 찾기"),
                           QStringLiteral(" - Ctrl + E : 행숨김"),
                           QStringLiteral(" - Ctrl + W : 행숨김 취소(아래/위행)")};
    shell::MsgBoxRequest box;
    box.text = keys.join(CrLf + CrLf);
    box.title = QStringLiteral("시트내 단축키 목록");
    box.icon = shell::MsgIcon::Information;
    shell::ShowMsgBox(box);
    grid.setFocus();
}

} // namespace modSpread60
