/*
 * Lets the user tick the columns that reports print. SetParam fills the list from the stored
 * choice, and cmdSave_Click carries the ticks to the file and then to the grid. While m_changed is
 * set, reject asks before closing. Every way of closing ends in done, which drops the form and
 * grid, so SetParam has to run before each showing.
 */
#include "grid/FrmSprRPTCol.h"

#include "grid/DialogControls.h"
#include "grid/ReportCols.h"
#include "grid/fpSpread.h"

#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace grid {
namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

FrmSprRPTCol::FrmSprRPTCol(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSprRPTCol"));
    setWindowTitle(QStringLiteral("보고서용 컬럼설정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    chkAll = PlaceControl<QCheckBox>(this, "chkAll", {135, 120, 1500, 300}, QStringLiteral("전체(&A)"));
    List1 = PlaceControl<QListWidget>(this, "List1", {120, 480, 3915, 4650});
    QFont listFont(QStringLiteral("굴림"));
    listFont.setPointSizeF(9.75);
    List1->setFont(listFont);
    Label1 = PlaceControl<QLabel>(this, "Label1", {120, 5205, 3915, 300},
                                  QStringLiteral("- 체크한 컬럼만 보고서에 나타납니다."));
    cmdSave = PlaceButton(this, "cmdSave", {1305, 5610, 1320, 420}, QStringLiteral("저장(&S)"));
    cmdClose = PlaceButton(this, "cmdClose", {2715, 5610, 1320, 420}, QStringLiteral("닫기(&C)"));

    connect(cmdSave, &QPushButton::clicked, this, &FrmSprRPTCol::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(chkAll, &QCheckBox::clicked, this, &FrmSprRPTCol::chkAll_Click);
    connect(List1, &QListWidget::itemChanged, this, &FrmSprRPTCol::List1_ItemCheck);

    shell::CommonFormDesign(this, true);
    shell::FixWindowSize(this, 4245, 6585);
}

void FrmSprRPTCol::SetParam(QWidget* Frm, fpSpread* sp)
{
    m_form = Frm;
    m_grid = sp;
    List1->clear();
    if (!Frm || !sp)
        return;
    const QString file = shell::FormIniPath(Frm->objectName());
    // Without a file every column comes up ticked; in an existing file a missing key reads as "1",
    // so both cases agree.
    const bool stored = QFileInfo::exists(file);
    const QString section = ReportColsSection(*sp);
    for (int col = 1; col <= sp->MaxCols(); ++col) {
        if (sp->ColHidden(col))
            continue;
        auto* item = new QListWidgetItem(sp->Text(col, 0), List1);
        // Hidden columns are left out, so list position and column number differ: with column 2
        // hidden, the second item is column 3. Saving reads the number back from here.
        item->setData(Qt::UserRole, col);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(!stored || StoredReportCol(file, section, col) ? Qt::Checked : Qt::Unchecked);
    }
}

void FrmSprRPTCol::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        shell::CenterOnScreen(this);
}

void FrmSprRPTCol::chkAll_Click(bool checked)
{
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // Set here too, because itemChanged stays silent for items already in the wanted state.
    m_changed = true;
}

void FrmSprRPTCol::List1_ItemCheck(QListWidgetItem*)
{
    // The ticks SetParam makes before the window shows are no change.
    if (isVisible())
        m_changed = true;
}

void FrmSprRPTCol::cmdSave_Click()
{
    // Either object may have been destroyed while the dialog was open. Clearing m_changed first
    // lets close() pass reject without a question.
    if (!m_form || !m_grid) {
        m_changed = false;
        close();
        return;
    }
    QList<QPair<int, bool>> choice;
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* item = List1->item(i);
        choice.append({item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked});
    }
    // The file comes before the grid: on failure the grid keeps its print state, and the dialog
    // stays open with its ticks and m_changed for another try.
    if (!SaveReportCols(m_form->objectName(), *m_grid, choice)) {
        shell::MsgWarn(QStringLiteral("보고서용 컬럼설정을 저장하지 못했습니다.") + CrLf + CrLf +
                       QDir::toNativeSeparators(shell::FormIniPath(m_form->objectName())));
        return;
    }
    // The grid stores the opposite of a tick. Columns not in the list keep their print state.
    for (const auto& [col, shown] : choice)
        m_grid->SetColPrintHidden(col, !shown);
    shell::MsgPlain(QStringLiteral("저장을 완료하였습니다."));
    m_changed = false;
    accept();
}

// Any answer but Yes leaves the dialog open with the ticks as they are.
void FrmSprRPTCol::reject()
{
    if (m_changed && shell::MsgYesNo(QStringLiteral("수정된 내용이 저장되지 않았습니다. 그래도, 닫으시겠습니까?"), {},
                                     false) != shell::vbYes)
        return;
    QDialog::reject();
}

void FrmSprRPTCol::done(int result)
{
    QDialog::done(result);
    // SetParam does not reset this flag, so the next showing relies on its being cleared here.
    m_changed = false;
    m_form = nullptr;
    m_grid = nullptr;
}

} // namespace grid
