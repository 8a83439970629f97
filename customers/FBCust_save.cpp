/*
 * Builds a customer entry dialog from two layout tables, loads a record into it and writes the
 * fields back. The controls are created first, because loading, clearing and saving all reach them
 * through the member pointers. SetFormMode then chooses between adding and changing, and that mode
 * later decides the row number and what the caller is told. A save runs the leaving rules of the
 * focused field, collects the fields into a record, stores it and only then notifies the caller.
 * Two flags connect the saving path with the focus handling of the resident number, so that its
 * question is neither asked twice nor skipped after a correction.
 */
#include "customers/FBCust_save.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "grid/frmCommSprEdit.h"
#include "shell/rules/modString.h"
#include "shell/rules/modVerifyRule.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modComboBox.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

namespace customers {
namespace {

// The kind sets only how the box takes typing. FieldsRecord formats telephone numbers by fixed
// indexes, so a new Tel row needs a line there too.
enum Kind { Plain, Tel };

struct TextField
{
    // This is the slot in htField and the number in the object name, independent of the row's
    // place in the table.
    int index;
    const char* caption; // "" for the second line of a pair
    Kind kind;
    int bytes; // 0: no limit while typing
    int row;
    int side; // 0 left, 1 right, 2 full width
};

// In focus order.
const TextField kTextFields[] = {
    {0, "*고 객 명", Plain, kNameBytes, 0, 0},   {1, " 약   칭", Plain, kNameBytes, 0, 1},
    {2, " 주민번호", Plain, kSerialBytes, 1, 0}, {5, " 핸 드 폰", Tel, kTelBytes, 2, 0},
    {3, " 전화번호", Tel, kTelBytes, 2, 1},      {4, "", Tel, kTelBytes, 3, 1},
    {6, " 팩    스", Tel, kTelBytes, 4, 0},      {10, " 우편번호", Plain, 0, 5, 0},
    {11, " 주    소", Plain, kAddrBytes, 6, 2},  {12, "", Plain, kAddrBytes, 7, 2},
    {7, " E-MAIL", Plain, kEmailBytes, 8, 2},
};

// There is no index here: a row's position in the table is its slot in hdField, and DispRec and
// FieldsRecord map slots 0 to 4 to day1 to day5. Reordering the rows would swap the stored dates.
struct DateField
{
    const char* caption;
    int row;
    int side;
};
const DateField kDateFields[] = {
    {" 생    일", 9, 0}, {" 기념일1", 10, 0}, {" 기념일2", 10, 1}, {" 시 작 일", 11, 0}, {" 마 감 일", 11, 1},
};

constexpr int kRowTop = 120;
constexpr int kRowStep = 390;
constexpr int kFieldHeight = 330;
constexpr int kLabelWidth = 1140;
// Indexed by side. The full-width field ends level with the right column: 1290 + 5820 and 4860 +
// 2250 both give 7110, which leaves 150 twips to the dialog's edge.
constexpr int kFieldLeft[] = {1290, 4860, 1290};
constexpr int kFieldWidth[] = {2250, 2250, 5820};
constexpr int kWidth = 7260;

// Row 5, for example, starts at 120 + 5 * 390 = 2070. With fields 330 high, 60 twips stay free
// between rows.
int RowTop(int row)
{
    return kRowTop + row * kRowStep;
}

// The index only makes the object name unique: text fields use their own number up to 12, dates
// start at 20 and groups at 30. An empty caption places nothing, so the second line of a pair
// stands under the first one's label.
void PlaceLabel(QWidget* parent, const QString& caption, int row, int side, int index)
{
    if (caption.isEmpty())
        return;
    auto* label = new shell::SSPanel(caption, parent);
    label->setObjectName(QStringLiteral("pnlLabel_%1").arg(index));
    label->setBackColor(QColor(0, 128, 128)); // the scheme gives caption panels their colours
    label->setGeometry(shell::TwipsRect(side == 1 ? 3690 : 120, RowTop(row), kLabelWidth, kFieldHeight));
}

} // namespace

FBCust_save::FBCust_save(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FBCust_save"));
    setWindowTitle(QStringLiteral("고객 추가, 수정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildFields();
    buildButtons();
    setFixedSize(shell::TwipsRect(0, 0, kWidth, RowTop(16)).size());
    shell::CommonFormDesign(this, true);

    // Both calls use the control pointers, so they have to come after the two build methods.
    FillGroups();
    ClearFields();
}

void FBCust_save::buildFields()
{
    QWidget* previous = nullptr;
    // Links each control to the one before it, so the order of creation becomes the Tab order.
    // That is why the text table goes from index 2 to 5 and then back to 3.
    auto chain = [&previous, this](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (const TextField& f : kTextFields) {
        auto* box = new controls::HCText(this);
        box->setObjectName(QStringLiteral("htField_%1").arg(f.index));
        box->setGeometry(shell::TwipsRect(kFieldLeft[f.side], RowTop(f.row), kFieldWidth[f.side], kFieldHeight));
        box->setAcceptType(f.kind == Tel ? 3 : 0);
        box->setMaxLength(f.bytes);
        if (f.kind == Plain)
            box->setIMEMode(10);
        htField[size_t(f.index)] = box;
        PlaceLabel(this, QString::fromUtf8(f.caption), f.row, f.side, f.index);
        chain(box);
    }
    for (int i = 0; i < 5; ++i) {
        const DateField& f = kDateFields[i];
        auto* box = new controls::HCDate(this);
        box->setObjectName(QStringLiteral("hdField_%1").arg(i));
        box->setAllowEmpty(true);
        box->setGeometry(shell::TwipsRect(kFieldLeft[f.side], RowTop(f.row), kFieldWidth[f.side], kFieldHeight));
        hdField[size_t(i)] = box;
        PlaceLabel(this, QString::fromUtf8(f.caption), f.row, f.side, 20 + i);
        chain(box);
    }
    for (int i = 0; i < 2; ++i) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboGroup_%1").arg(i));
        combo->setGeometry(shell::TwipsRect(kFieldLeft[i], RowTop(12), 1830, kFieldHeight));
        combo->installEventFilter(this);
        cboGroup[size_t(i)] = combo;
        PlaceLabel(this, i == 0 ? QStringLiteral(" 그룹1(등급)") : QStringLiteral(" 그룹2(등급)"), 12, i, 30 + i);
        chain(combo);
        auto* more = new QPushButton(QStringLiteral("..."), this);
        more->setObjectName(QStringLiteral("btnGroup_%1").arg(i));
        more->setGeometry(shell::TwipsRect(kFieldLeft[i] + 1860, RowTop(12), 390, kFieldHeight));
        // Without a focus policy the button stays out of the Tab chain, and a click does not take
        // the focus from the field being edited.
        more->setFocusPolicy(Qt::NoFocus);
        btnGroup[size_t(i)] = more;
        connect(more, &QPushButton::clicked, this, [this, i] { EditGroups(i); });
    }
    // Focus events arrive at the inner line edit, not at the box around it, so the filter has to
    // be installed there.
    htField[2]->txtBox()->installEventFilter(this);
    connect(htField[10], &controls::HCText::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii != 13)
            return;
        keyAscii = 0;
        // With no post code, Enter goes straight to the e-mail field and passes over both address
        // lines.
        if (htField[10]->Text().isEmpty()) {
            htField[7]->setFocus(Qt::TabFocusReason);
            return;
        }
        // A typed post code is looked up, also over an address already filled;
        // chosen or not, the typing goes on in the second address line.
        ZipLookup();
        htField[12]->setFocus(Qt::TabFocusReason);
    });
}

void FBCust_save::buildButtons()
{
    btnZipcode = new QPushButton(this);
    btnZipcode->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnZipcode->setObjectName(QStringLiteral("btnZipcode"));
    btnZipcode->setToolTip(QStringLiteral("우편번호 검색"));
    // Row 5 has no field on the right, so the button fits beside the post code, at 1290 + 2250 +
    // 30 = 3570.
    btnZipcode->setGeometry(shell::TwipsRect(kFieldLeft[0] + kFieldWidth[0] + 30, RowTop(5), 390, kFieldHeight));
    btnZipcode->setFocusPolicy(Qt::NoFocus);
    connect(btnZipcode, &QPushButton::clicked, this, &FBCust_save::ZipLookup);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(shell::TwipsRect(120, RowTop(13) + 60, kWidth - 240, 30));

    chkContinueAdd = new QCheckBox(QStringLiteral("계속 등록하기(&N)"), this);
    chkContinueAdd->setObjectName(QStringLiteral("chkContinueAdd"));
    chkContinueAdd->setGeometry(shell::TwipsRect(120, RowTop(14), 2400, kFieldHeight));
    chkContinueAdd->hide();
    auto* legend = new QLabel(QStringLiteral("『 *는 필수입력』"), this);
    legend->setObjectName(QStringLiteral("Label1"));
    legend->setGeometry(shell::TwipsRect(120, RowTop(15) - 60, 2400, kFieldHeight));

    btnSave = new QPushButton(QStringLiteral("저장 F2  "), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(shell::TwipsRect(4530, RowTop(14), 1230, 480));
    // Push buttons in a QDialog are auto-default unless told otherwise, which lets Enter press
    // them. Turning it off keeps Enter from saving by accident.
    btnSave->setAutoDefault(false);
    // Continues the chain where buildFields ended, at the second group combo, so this method has
    // to run after it.
    setTabOrder(cboGroup[1], chkContinueAdd);
    setTabOrder(chkContinueAdd, btnSave);
    connect(btnSave, &QPushButton::clicked, this, &FBCust_save::SaveRec);
    btnClose = new QPushButton(QStringLiteral("닫기 &C   "), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(shell::TwipsRect(5880, RowTop(14), 1230, 480));
    btnClose->setAutoDefault(false);
    setTabOrder(btnSave, btnClose);
    // Closing this way drops whatever was typed, without a question.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void FBCust_save::FillGroups()
{
    for (int i = 0; i < 2; ++i)
        shell::FillGroupCombo(cboGroup[size_t(i)], i, 0, false);
}

// A null Frm keeps the caller set earlier. The pointer is not owned, so the caller has to outlive
// its use by this dialog. param is read only in mode 2, as a decimal customer number, and text
// that is no number gives 0.
void FBCust_save::SetFormMode(int Mode, CustomerEditorCaller* Frm, const QString& param)
{
    m_mode = Mode;
    if (Frm)
        m_caller = Frm;
    if (Mode == 1) {
        setWindowTitle(QStringLiteral("고객 - 『신규입력』"));
    } else if (Mode == 2) {
        setWindowTitle(QStringLiteral("고객 - 『수정』"));
        DispRec(param.toLong());
    }
}

// The group combos keep their choice, so customers added one after another start with the same
// groups. Slots 8 and 9 of htField stay null, hence the check in the first loop.
void FBCust_save::ClearFields()
{
    for (controls::HCText* box : htField)
        if (box)
            box->setText(QString());
    for (controls::HCDate* box : hdField)
        box->setText(QString());
    m_nCode = 0;
    m_serialRecheck = false;
}

void FBCust_save::DispRec(long key)
{
    Customer c;
    // On failure the fields and m_nCode stay as they were. In a fresh dialog m_nCode is then still
    // 0, and SaveRec refuses to save in mode 2.
    if (!LoadCustomer(key, c))
        return;
    m_nCode = key;
    // This pairing has to match the one in FieldsRecord, or a load followed by a save would move
    // values between columns.
    const std::pair<int, const QString*> texts[] = {
        {0, &c.name1}, {1, &c.name2}, {2, &c.pserial},  {3, &c.tel1},   {4, &c.tel2},   {5, &c.hpno},
        {6, &c.fax},   {7, &c.email}, {10, &c.zipcode}, {11, &c.addr1}, {12, &c.addr2},
    };
    for (const auto& [index, value] : texts)
        htField[size_t(index)]->setText(*value);
    const QString* dates[] = {&c.day1, &c.day2, &c.day3, &c.day4, &c.day5};
    for (int i = 0; i < 5; ++i)
        hdField[size_t(i)]->setText(*dates[i]);
    shell::CmbFindItemData(cboGroup[0], c.group1, true);
    shell::CmbFindItemData(cboGroup[1], c.group2, true);
}

Customer FBCust_save::FieldsRecord() const
{
    Customer c;
    // In mode 1 the number stays 0 even when m_nCode already holds the number of a customer just
    // saved, so another add is not aimed at that row.
    c.seq = m_mode == 1 ? 0 : m_nCode;
    c.name1 = htField[0]->Text();
    c.name2 = htField[1]->Text();
    c.pserial = htField[2]->Text();
    c.zipcode = htField[10]->Text();
    c.addr1 = htField[11]->Text();
    c.addr2 = htField[12]->Text();
    // The cut comes last, so that the number still fits the byte limit after it has been
    // formatted.
    c.hpno = shell::LeftBytes(shell::FormatTelNoEx(htField[5]->Text().trimmed()), kTelBytes);
    c.tel1 = shell::LeftBytes(shell::FormatTelNoEx(htField[3]->Text().trimmed()), kTelBytes);
    c.tel2 = shell::LeftBytes(shell::FormatTelNoEx(htField[4]->Text().trimmed()), kTelBytes);
    c.fax = shell::LeftBytes(shell::FormatTelNoEx(htField[6]->Text().trimmed()), kTelBytes);
    c.email = htField[7]->Text();
    c.day1 = hdField[0]->Text();
    c.day2 = hdField[1]->Text();
    c.day3 = hdField[2]->Text();
    c.day4 = hdField[3]->Text();
    c.day5 = hdField[4]->Text();
    c.group1 = shell::CmbGetItemData(cboGroup[0], -1);
    c.group2 = shell::CmbGetItemData(cboGroup[1], -1);
    return c;
}

// F2 can save while the cursor is still in a field whose leaving rules have not run. The resident
// number is checked directly, because its answer can stop the save. For other fields, moving the
// focus to the save button triggers their own rules.
bool FBCust_save::LeaveFocusedField()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && htField[2]->isAncestorOf(focused) && !ResidentRuleLeaves())
        return false;
    if (focused && focused != btnSave) {
        // While the flag is set, eventFilter ignores the focus loss, so the resident number
        // question is not asked a second time.
        m_saving = true;
        btnSave->setFocus(Qt::TabFocusReason);
        m_saving = false;
        // Delivers what leaving the field has posted, so that CheckPending is asked after those
        // events and not before.
        QApplication::sendPostedEvents();
    }
    return !controls::DateBox::CheckPending();
}

bool FBCust_save::SaveRec()
{
    if (!LeaveFocusedField())
        return false;
    // A true result means the name is missing, so the save stops and the dialog stays open with
    // the typed values.
    if (shell::CheckRequired(htField[0]->txtBox(), QStringLiteral("고객명"), false))
        return false;
    Customer c = FieldsRecord();
    // Mode 2 without a loaded record has no row to change, so it stops before anything is written.
    if (m_mode == 2 && m_nCode == 0) {
        shell::MsgInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        return false;
    }
    if (SaveCustomer(c) <= 0) {
        shell::MsgInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        return false;
    }
    const Customer stored = PreparedForSave(c);
    // Set before the caller is notified, so that SyncUpdateCust finds the number of the saved row
    // in the dialog.
    m_nCode = c.seq;
    // What was stored is what the register shows.
    htField[10]->setText(stored.zipcode);
    shell::CmbFindItemData(cboGroup[0], stored.group1, true);
    shell::CmbFindItemData(cboGroup[1], stored.group2, true);
    // The caller takes the mode by reference, so it needs a variable of its own. Anything other
    // than mode 1 is reported as 2, and a value written back by the caller is not read.
    long mode = m_mode == 1 ? 1 : 2;
    if (m_caller)
        m_caller->SyncUpdateCust(*this, mode);
    shell::ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    if (chkContinueAdd->isChecked()) {
        // Clearing waits until after SyncUpdateCust, which receives this dialog and may still read
        // its fields.
        ClearFields();
        htField[0]->setFocus(Qt::OtherFocusReason);
    } else {
        accept();
    }
    return true;
}

// An empty number passes. Otherwise the text is first brought into its standard form, and an
// invalid number is only questioned: answering No accepts it as it stands.
bool FBCust_save::ResidentRuleLeaves()
{
    controls::HCText* box = htField[2];
    const QString text = box->Text();
    if (text.isEmpty())
        return true;
    const QString formed = ResidentNumberForm(text);
    // Sent back to correct it, the field counts as changed until it passes.
    const bool changed = box->bChanged() || m_serialRecheck;
    // The flag counts for one pass only and is set again below if the user chooses to correct the
    // number. Without it, leaving the field again without typing could slip past the check.
    m_serialRecheck = false;
    if (formed != text)
        box->setText(formed);
    // The conditions run from left to right, so an untouched number is neither checked nor asked
    // about. An old record with an invalid number can thus be edited without the question.
    if (changed && !shell::IDNo_Check(formed) &&
        shell::MsgYesNo(QStringLiteral("유효한 주민등록 번호가 아닙니다.\r\n\r\n수정하시겠습니까?"), QString(), true) ==
            shell::vbYes) {
        m_serialRecheck = true;
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool FBCust_save::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == htField[2]->txtBox() && event->type() == QEvent::FocusOut && !m_saving) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup such as the context menu also takes the
        // focus away, but the user has not left the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Decided once the focus has moved: the close button skips the rule.
            QTimer::singleShot(0, this, [this] {
                // The focus may also have come back to the field by now, and then there is nothing
                // to check yet.
                if (QApplication::focusWidget() != btnClose && !htField[2]->isAncestorOf(QApplication::focusWidget()))
                    ResidentRuleLeaves();
            });
        }
    } else if (event->type() == QEvent::KeyPress && (watched == cboGroup[0] || watched == cboGroup[1])) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right || key == Qt::Key_Left) {
            // The keypad's Enter is turned into Return, so that both act alike. Returning true
            // keeps these keys from the combo, while Up and Down still reach it and change the
            // choice.
            shell::CmbKeyToTab(key == Qt::Key_Enter ? Qt::Key_Return : key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FBCust_save::keyPressEvent(QKeyEvent* event)
{
    // There is no Escape key, and Enter never closes the dialog.
    const int key = event->key();
    // Only the bare key saves. F2 with Shift, Ctrl or Alt goes on to QDialog.
    if (key == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        SaveRec(); // from whichever field has the focus
        return;
    }
    // QDialog would reject on Escape and click a default button on Enter, so these keys must not
    // reach the base class.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void FBCust_save::ZipLookup()
{
    // The boxes' own line edits carry the "text" property the lookup reads and writes.
    shell::FillZipAddr(htField[10]->txtBox(), htField[11]->txtBox(), htField[12]);
}

void FBCust_save::EditGroups(int i)
{
    QComboBox* combo = cboGroup[size_t(i)];
    // The choice is remembered by its number, not its position, since names and order may differ
    // after the editor has been used.
    const long remembered = shell::CmbGetItemData(combo, -1);
    {
        grid::frmCommSprEdit editor(this);
        // Combo 0 works with "group1" and combo 1 with "group2".
        const QString n = QString::number(i + 1);
        editor.SetFormMode(QStringLiteral("거래처 그룹(") + n + QStringLiteral(") 관리"), QStringLiteral("group") + n,
                           QStringLiteral("seq"), QStringLiteral("name"), QStringLiteral("seq>1"));
        editor.exec();
    }
    // The list is read again however the editor was closed. The inner block has already destroyed
    // the editor by then.
    shell::FillGroupCombo(combo, i, 0, false);
    shell::CmbFindItemData(combo, remembered, true);
}

} // namespace customers
