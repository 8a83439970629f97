/*
 * Lets the user pick which fields a search covers and which operator each field uses, then turns
 * that choice into an SQL condition. The owner sets the parent name, adds the fields, applies
 * defaults and reads the stored settings before the dialog is shown. List rows and m_fields run in
 * parallel, so a row number serves as index into both and as part of the settings key. Changes are
 * saved at once, but only while the dialog is visible, which keeps the setup steps from
 * overwriting what the user stored.
 */
#include "grid/FrmFindFldList.h"

#include "grid/DialogControls.h"
#include "grid/modDBMS_comn.h"

#include "platform/core/SettingsStore.h"
#include "shell/rules/modVerifyRule.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFrmCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace grid {
namespace {

const QString Section = QStringLiteral("Config");
constexpr int MinTelWord = 5;

// Matches a part of the name in any case, so a field called "c.HpNo" counts as a telephone field
// too.
bool isTelField(const QString& fieldName)
{
    const QString lower = fieldName.toLower();
    return lower.contains(QLatin1String("hpno")) || lower.contains(QLatin1String("telno"));
}

} // namespace

FrmFindFldList::FrmFindFldList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFindFldList"));
    setWindowTitle(QStringLiteral("검색범위 선택"));
    // Customised window hints without a close-button hint leave just the title, so btnClose is the
    // visible way out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    chkAll = PlaceControl<QCheckBox>(this, "chkAll", {90, 75, 1110, 300}, QStringLiteral("전체(&A)"));
    btnClose = PlaceButton(this, "btnClose", {1320, 45, 1050, 345}, QStringLiteral("닫기 &C"));
    lstFindFld = PlaceControl<QListWidget>(this, "lstFindFld_0", {75, 450, 2295, 2190});
    cmbFindOP = PlaceControl<QComboBox>(this, "cmbFindOP", {75, 2715, 2295, 330});
    cmbFindOP->setToolTip(QStringLiteral("검색연산(Ctrl+F3)"));
    modDBMS_comn::FillFindOPList(cmbFindOP, 0);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(chkAll, &QCheckBox::clicked, this, &FrmFindFldList::chkAll_Click);
    // Filling the list can change the current row while the dialog is hidden; showEvent brings the
    // operator box up to date later.
    connect(lstFindFld, &QListWidget::currentRowChanged, this, [this] {
        if (isVisible())
            showCurrentOP();
    });
    connect(lstFindFld, &QListWidget::itemChanged, this, &FrmFindFldList::lstFindFld_ItemCheck);
    // activated: the user's choice only, never the finder's own moves of the list.
    connect(cmbFindOP, &QComboBox::activated, this, &FrmFindFldList::cmbFindOP_Click);

    shell::CommonFormDesign(this, false);
    shell::FixWindowSize(this, 2535, 3495);
}

// Both containers grow together here; adding to one alone would shift operators onto the wrong
// rows. The check state is set before the item joins the list, so no itemChanged signal results.
void FrmFindFldList::AddFItem(const QString& Caption, const QString& FieldName, const QString& opsql)
{
    m_fields.push_back({FieldName, opsql});
    auto* item = new QListWidgetItem(Caption);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    lstFindFld->addItem(item);
}

// With parent name "Main", row 2 is stored under "Main_2" and its operator under "Main_2_OP". The
// key holds the position, not the field name, so reordering the fields would attach stored choices
// to other fields.
QString FrmFindFldList::settingKey(int i) const
{
    return m_parentName + QLatin1Char('_') + QString::number(i);
}

// A default applies only when nothing was ever stored for the row; a stored "0" counts as the
// user's choice and wins. The parent name must be set and the row added beforehand.
void FrmFindFldList::SelDefFItem(int Index)
{
    if (Index < 0 || Index >= lstFindFld->count())
        return;
    if (!platform::UserSettings().read(shell::g_sAppTitle, Section, settingKey(Index)).found)
        lstFindFld->item(Index)->setCheckState(Qt::Checked);
}

void FrmFindFldList::ParentName(const QString& vNewValue)
{
    m_parentName = vNewValue;
}

// Stored values only add checks and never clear one. Defaults applied before this call therefore
// stay and count towards the state of chkAll.
void FrmFindFldList::ReadSetting()
{
    bool all = lstFindFld->count() > 0;
    for (int i = 0; i < lstFindFld->count(); ++i) {
        if (platform::GetSetting(shell::g_sAppTitle, Section, settingKey(i)) == QLatin1String("1"))
            lstFindFld->item(i)->setCheckState(Qt::Checked);
        // An operator that is not one of the four (an edited setting) leaves the field's own.
        const QString op = platform::GetSetting(shell::g_sAppTitle, Section, settingKey(i) + QStringLiteral("_OP"));
        if (modDBMS_comn::IsFindOP(op))
            m_fields[size_t(i)].op = op;
        all = all && lstFindFld->item(i)->checkState() == Qt::Checked;
    }
    // setChecked does not emit clicked, so chkAll_Click does not run and rewrite every row. An
    // empty list leaves the box unchecked.
    chkAll->setChecked(all);
}

int FrmFindFldList::SelCount() const
{
    int count = 0;
    for (int i = 0; i < lstFindFld->count(); ++i)
        count += lstFindFld->item(i)->checkState() == Qt::Checked;
    return count;
}

QString FrmFindFldList::FieldOP(int i) const
{
    return i >= 0 && size_t(i) < m_fields.size() ? m_fields[size_t(i)].op : QString();
}

// Joins one condition per checked field with OR and collects the bound values in params; with
// nothing checked the result is empty. There are no outer brackets, so a caller adding an AND must
// supply them.
QString FrmFindFldList::GetSQL(const QString& sFindWd, QVariantList& params) const
{
    QString sql;
    for (int i = 0; i < lstFindFld->count(); ++i) {
        if (lstFindFld->item(i)->checkState() != Qt::Checked)
            continue;
        const Field& field = m_fields[size_t(i)];
        QString word = sFindWd;
        // Telephone fields are searched with the formatted number once the word has 5 characters.
        // A 4-character word such as "1234" is used as typed, as is a longer one whose formatted
        // form comes out shorter than 5.
        if (isTelField(field.fieldName) && sFindWd.size() >= MinTelWord) {
            const QString dashed = shell::FormatTelNoEx(sFindWd);
            if (dashed.size() >= MinTelWord)
                word = dashed;
        }
        const QString cond = modDBMS_comn::MakeFindCond(field.fieldName, word, field.op, params);
        if (cond.isEmpty())
            continue; // an unknown operator: the field is left out, not searched without a condition
        if (!sql.isEmpty())
            sql += QStringLiteral(" OR ");
        sql += cond;
    }
    return sql;
}

void FrmFindFldList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    showCurrentOP();
}

// Refreshes the operator box whenever the window becomes active again, not just on first show.
void FrmFindFldList::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showCurrentOP();
}

// Setting the index from code does not emit activated, so showing an operator never saves it. With
// no current row FieldOP returns an empty text and the box keeps its entry.
void FrmFindFldList::showCurrentOP()
{
    const QString op = FieldOP(lstFindFld->currentRow());
    if (op.isEmpty())
        return;
    const QStringList& entries = modDBMS_comn::FindOPEntries();
    for (int i = 0; i < entries.size(); ++i) {
        if (modDBMS_comn::FindOPOf(entries[i]) == op) {
            cmbFindOP->setCurrentIndex(i);
            return;
        }
    }
}

// The operator belongs to the current row, whether or not that row is checked.
void FrmFindFldList::cmbFindOP_Click(int index)
{
    const int i = lstFindFld->currentRow();
    if (!isVisible() || i < 0 || index < 0)
        return;
    const QString op = modDBMS_comn::FindOPOf(cmbFindOP->itemText(index));
    m_fields[size_t(i)].op = op;
    platform::SaveSetting(shell::g_sAppTitle, Section, settingKey(i) + QStringLiteral("_OP"), op);
}

void FrmFindFldList::lstFindFld_ItemCheck(QListWidgetItem* item)
{
    if (isVisible())
        storeCheck(lstFindFld->row(item));
}

// Unchecked is written as "0" rather than removed, because SelDefFItem tests whether the key
// exists.
void FrmFindFldList::storeCheck(int i)
{
    platform::SaveSetting(shell::g_sAppTitle, Section, settingKey(i),
                          lstFindFld->item(i)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void FrmFindFldList::chkAll_Click(bool checked)
{
    if (!isVisible())
        return;
    // Every field is stored, also one that already had the state: the user's choice outlives the defaults.
    const QSignalBlocker quiet(lstFindFld);
    // With the list's signals blocked, lstFindFld_ItemCheck does not run, so each row is saved
    // once by the direct call below.
    for (int i = 0; i < lstFindFld->count(); ++i) {
        lstFindFld->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        storeCheck(i);
    }
}

} // namespace grid
