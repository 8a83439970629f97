/*
 * Lets the user write one text, gather recipient numbers and a callback number, and send them over
 * a service connection that lasts from Load to the close. The constructor builds the controls;
 * Load then connects and restores the saved skin and callback number, and must succeed before the
 * window is used. Signals carry text changes and button clicks to the handlers, while one event
 * filter handles focus and keys for the input boxes. A send passes the current list and texts to
 * SendToRecipients and applies the outcome it returns to the controls.
 */
#include "sms/ui/frmOrvane.h"

#include "controls/ImageButton.h"
#include "platform/core/SettingsStore.h"
#include "platform/gui/DialogKeys.h"
#include "shell/rules/modString.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modSystem.h"
#include "sms/SmsMsgStore.h"
#include "sms/modSMS_SK.h"
#include "sms/ui/ComposerSend.h"
#include "sms/ui/FrmSMSRecentMsgs.h"
#include "sms/ui/SmsContact.h"
#include "sms/ui/SmsHistoryPanel.h"
#include "sms/ui/SmsLoginSettings.h"
#include "sms/ui/SmsLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

// Stands outside the namespace because Q_INIT_RESOURCE declares the resource's init function where
// it is expanded; inside a namespace the linker would look for the wrong symbol.
static void InitSmsArt()
{
    Q_INIT_RESOURCE(sms_art);
}

namespace sms {
namespace {

const QString kConfig = QStringLiteral("SMSConfig");
const QString kSkinKey = QStringLiteral("스킨");
const QString kCallbackKey = QStringLiteral("최근회신번호");
const QString kHint = QStringLiteral("여기에 번호입력");
// Counted on the text in its CR LF form, so a line break takes two of the 80 bytes.
constexpr int kMaxBytes = 80;
constexpr int kSkinCount = 4;

// The QPointer turns null when the window is destroyed, so Instance() cannot return a dangling
// pointer.
QPointer<frmOrvane>& TheComposer()
{
    static QPointer<frmOrvane> composer;
    return composer;
}

// A missing entry counts as skin 3 and gives 4; the result can exceed kSkinCount, and nextSkin
// wraps it.
int StoredSkinPlusOne()
{
    return platform::GetSetting(shell::g_sAppTitle, kConfig, kSkinKey, QStringLiteral("3")).toInt() + 1;
}

controls::ImageButton* MakeButton(QWidget* parent, const QString& name, const QString& art, const QRect& place)
{
    auto* b = new controls::ImageButton(parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setPictureNormal(QStringLiteral(":/sms/%1_normal.png").arg(art));
    b->setPictureOver(QStringLiteral(":/sms/%1_over.png").arg(art));
    b->setPictureClick(QStringLiteral(":/sms/%1_click.png").arg(art));
    b->setHandPointer(true);
    return b;
}

// The focus has left `from` for another control of `window`; not when the
// window lost its activation or a popup opened (the focus comes back then).
bool FocusMovedWithin(const QWidget* window, const QWidget* from)
{
    const QWidget* now = QApplication::focusWidget();
    return now && now != from && now->window() == window;
}

} // namespace

frmOrvane::frmOrvane(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The art must be registered before the buttons and the skin load their pictures from it.
    InitSmsArt();
    TheComposer() = this;
    setObjectName(QStringLiteral("frmOrvane"));
    setWindowTitle(QStringLiteral("문자 보내기"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    FillBackground(this, kSmsBackColor);
    buildControls();
    showSkin(3);
    shell::FixWindowSize(this, 10185, 8985);
    shell::CenterOnScreen(this);
}

// Covers a window destroyed without a close; after a close m_connected is already false and
// SMS_End is not called twice.
frmOrvane::~frmOrvane()
{
    if (m_connected)
        SMS_End();
}

frmOrvane* frmOrvane::Instance()
{
    return TheComposer().data();
}

void frmOrvane::buildControls()
{
    using shell::TwipsRect;
    cImgMenu = MakeButton(this, QStringLiteral("cImgMenu"), QStringLiteral("menu"), TwipsRect(690, 855, 555, 300));
    cImgTypeSubProc =
        MakeButton(this, QStringLiteral("cImgTypeSubProc"), QStringLiteral("msgbox"), TwipsRect(1440, 855, 645, 300));
    cImgSkin = MakeButton(this, QStringLiteral("cImgSkin"), QStringLiteral("skin"), TwipsRect(2280, 855, 510, 285));

    txtText = new QPlainTextEdit(this);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setGeometry(TwipsRect(1035, 1980, 1485, 945));
    txtText->setFrameShape(QFrame::NoFrame);
    txtText->setTabChangesFocus(true);
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetColor(txtText, QPalette::Base, QColor(254, 249, 241));
    lblCountByte =
        MakeLabel(this, QStringLiteral("lblCountByte"), QStringLiteral("0"), TwipsRect(1035, 3375, 555, 195));
    lblCountByte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(this, QStringLiteral("Label2_0"), QStringLiteral(" / 80 Byte"), TwipsRect(1680, 3375, 900, 195));

    QLabel* restLabels[3] = {
        MakeLabel(this, QStringLiteral("Label3_0"), QStringLiteral("[ 잔여건수:"), TwipsRect(982, 4185, 900, 225)),
        lblRestCnt =
            MakeLabel(this, QStringLiteral("lblRestCnt"), QStringLiteral("0"), TwipsRect(1882, 4185, 585, 225)),
        MakeLabel(this, QStringLiteral("Label3_1"), QStringLiteral("]"), TwipsRect(2467, 4185, 150, 225))};
    for (QLabel* l : restLabels) {
        SetColor(l, QPalette::WindowText, Qt::white);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    const QFont gulim(QStringLiteral("굴림"), 10);
    MakeLabel(this, QStringLiteral("Label2_1"), QStringLiteral("받는사람:"), TwipsRect(825, 5085, 855, 210));
    lblCountTelNo =
        MakeLabel(this, QStringLiteral("lblCountTelNo"), QStringLiteral("0명"), TwipsRect(1680, 5085, 1035, 210));
    // The hint is real text in the box, not a placeholder, which is why addTypedNumber compares
    // against it.
    txtDestAddr = new QLineEdit(kHint, this);
    txtDestAddr->setObjectName(QStringLiteral("txtDestAddr"));
    txtDestAddr->setFont(gulim);
    txtDestAddr->setGeometry(TwipsRect(825, 5310, 1890, 285));
    // A number box: no input method composes in it, and whatever arrives
    // another way (a paste, a middle click, a drop) keeps only its digits.
    txtDestAddr->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtDestAddr->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(txtDestAddr, &QLineEdit::textEdited, this, &frmOrvane::keepDestDigits);
    lstTelNo = new QListWidget(this);
    lstTelNo->setObjectName(QStringLiteral("lstTelNo"));
    lstTelNo->setFont(gulim);
    lstTelNo->setToolTip(QStringLiteral("받는사람 삭제: 선택후 DEL키"));
    lstTelNo->setGeometry(TwipsRect(825, 5580, 1890, 1035));
    MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("보내는 사람(Tel):"), TwipsRect(825, 6705, 1890, 210));
    txtCallback = new QLineEdit(this);
    txtCallback->setObjectName(QStringLiteral("txtCallback"));
    txtCallback->setFont(gulim);
    txtCallback->setGeometry(TwipsRect(825, 6930, 1890, 285));
    // Lies over the bottom of the number list (list 5580 to 6615, bar 6330 to 6600) and is made
    // after it, so it is drawn on top while a send runs.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgSend"));
    m_progress->setGeometry(TwipsRect(825, 6330, 1890, 270));
    m_progress->setFormat(QStringLiteral("%v / %m"));
    m_progress->hide();

    cImgSubmit =
        MakeButton(this, QStringLiteral("cImgSubmit"), QStringLiteral("submit"), TwipsRect(690, 7425, 735, 330));
    cImgClose = MakeButton(this, QStringLiteral("cImgClose"), QStringLiteral("close"), TwipsRect(2115, 7425, 675, 330));

    const ContactInfo contact = LoadContactInfo();
    m_homePage = contact.homePage;
    lblWebLink = MakeLabel(this, QStringLiteral("lblWebLink"), m_homePage, TwipsRect(585, 8325, 3000, 225));
    QFont link = gulim;
    link.setUnderline(true);
    lblWebLink->setFont(link);
    lblWebLink->setCursor(Qt::PointingHandCursor);
    QLabel* contactLabel =
        MakeLabel(this, QStringLiteral("Label7"),
                  QStringLiteral("문의: ") + contact.telephone + QStringLiteral(" (") + contact.name + QLatin1Char(')'),
                  TwipsRect(450, 8595, 3150, 225));
    contactLabel->setFont(gulim);
    for (QLabel* l : {lblWebLink, contactLabel})
        SetColor(l, QPalette::WindowText, Qt::blue);

    m_history = new SmsHistoryPanel(this);
    m_history->move(shell::TwipsToPixelsX(3645), 0);

    // Tab: the message, the numbers and the callback, the history beside them, then the picture buttons;
    // the window opens in the message.
    platform::SetTabChain(QList<QWidget*>{txtText, txtDestAddr, lstTelNo, txtCallback} + m_history->tabStops() +
                          QList<QWidget*>{cImgSubmit, cImgClose, cImgMenu, cImgTypeSubProc, cImgSkin});
    txtText->setFocus();
    for (QWidget* w :
         {static_cast<QWidget*>(txtText), static_cast<QWidget*>(txtDestAddr), static_cast<QWidget*>(lstTelNo),
          static_cast<QWidget*>(txtCallback), static_cast<QWidget*>(lblWebLink)})
        w->installEventFilter(this);

    connect(cImgMenu, &controls::ImageButton::Click, this, &frmOrvane::showOptionsMenu);
    connect(cImgTypeSubProc, &controls::ImageButton::Click, this, &frmOrvane::openMessageBoxes);
    connect(cImgSkin, &controls::ImageButton::Click, this, &frmOrvane::nextSkin);
    connect(cImgSubmit, &controls::ImageButton::Click, this, &frmOrvane::send);
    connect(cImgClose, &controls::ImageButton::Click, this, &QWidget::close);
    connect(txtText, &QPlainTextEdit::textChanged, this, &frmOrvane::messageChanged);
    connect(txtCallback, &QLineEdit::textChanged, this, &frmOrvane::callbackChanged);
}

// Connects before touching any control, so a failure returns with m_connected still false and
// nothing to end. On success the stored skin and callback are restored, and the recipients and
// message start empty.
bool frmOrvane::Load()
{
    if (!SMS_Start())
        return false;
    m_connected = true;
    int skin = platform::GetSetting(shell::g_sAppTitle, kConfig, kSkinKey, QStringLiteral("3")).toInt();
    // A value outside 1 to 4 falls back to skin 1: a stored 7 does, and so does non-numeric text,
    // which toInt turns into 0.
    showSkin(skin > kSkinCount || skin < 1 ? 1 : skin);
    lstTelNo->clear();
    showRecipientCount();
    txtText->clear();
    txtCallback->setText(platform::GetSetting(shell::g_sAppTitle, kConfig, kCallbackKey));
    return true;
}

// Ends the connection at the close and clears the flag, so the destructor that follows through
// WA_DeleteOnClose does not end it again.
void frmOrvane::closeEvent(QCloseEvent* event)
{
    if (m_connected) {
        SMS_End();
        m_connected = false;
    }
    event->accept();
}

void frmOrvane::showSkin(int skin)
{
    m_skin = skin;
    m_skinPicture = QPixmap(QStringLiteral(":/sms/skin%1.png").arg(skin));
    update();
}

void frmOrvane::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(shell::TwipsRect(0, 0, 3570, 8250), m_skinPicture);
}

// Steps from the stored skin, not from m_skin, and saves the result for the next opening: 2
// becomes 3, and 4 becomes 5, which wraps to 1.
void frmOrvane::nextSkin()
{
    int skin = StoredSkinPlusOne();
    if (skin > kSkinCount)
        skin = 1;
    platform::SaveSetting(shell::g_sAppTitle, kConfig, kSkinKey, QString::number(skin));
    showSkin(skin);
}

void frmOrvane::Refresh_RestCnt()
{
    lblRestCnt->setText(QString::number(SMS_GetRestCnt()));
}

void frmOrvane::ShowUserInCaption()
{
    // ShowComposer calls this again for a window that is already open; without the flag the id
    // would be appended a second time.
    if (m_userShown)
        return;
    m_userShown = true;
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + shell::g_sSMSLoginID);
}

void frmOrvane::SetRecipients(const QStringList& numbers)
{
    lstTelNo->clear();
    lstTelNo->addItems(numbers);
    showRecipientCount();
}

QStringList frmOrvane::Recipients() const
{
    QStringList numbers;
    for (int i = 0; i < lstTelNo->count(); ++i)
        numbers << lstTelNo->item(i)->text();
    return numbers;
}

void frmOrvane::showRecipientCount()
{
    lblCountTelNo->setText(QString::number(lstTelNo->count()) + QStringLiteral("명"));
}

void frmOrvane::SetMessageText(const QString& text)
{
    // Saved texts keep CR LF; the box shows plain line breaks.
    txtText->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Counts the text as CR LF and cuts it back to 80 bytes. After 79 single-byte characters, Enter
// makes 81 bytes; the cut leaves a lone CR as the 80th, which becomes a blank, so the box ends at
// 80.
void frmOrvane::messageChanged()
{
    if (m_cutting)
        return;
    const QString sent = ToCrLf(txtText->toPlainText());
    int bytes = shell::ByteLen(sent);
    if (bytes > kMaxBytes) {
        // setPlainText below emits textChanged again; the flag makes that nested call return at
        // once.
        m_cutting = true;
        QString kept = shell::LeftBytes(sent, kMaxBytes);
        if (kept.endsWith(QLatin1Char('\r'))) // a line break cut in two: a blank, as for a split character
            kept.back() = QLatin1Char(' ');
        txtText->setPlainText(kept.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        txtText->moveCursor(QTextCursor::End);
        m_cutting = false;
        bytes = shell::ByteLen(ToCrLf(txtText->toPlainText()));
    }
    lblCountByte->setText(QString::number(bytes));
}

// Saves at every change, not at the send, but only while the window is shown, so the restore in
// Load, which runs before the first show, is not written back.
void frmOrvane::callbackChanged(const QString& text)
{
    if (isVisible())
        platform::SaveSetting(shell::g_sAppTitle, kConfig, kCallbackKey, text);
}

// Runs on textEdited, which setText does not emit, so the correction does not call it again.
// Example: "010-12" with the caret after the 1 that follows the dash; the text left of it holds
// four digits, so the caret lands at 4 in "01012".
void frmOrvane::keepDestDigits(const QString& text)
{
    const QString digits = shell::DigitsOnly(text);
    if (digits == text)
        return;
    // The caret stays after the digits that stood before it (the hint's words go too).
    const int caret = int(shell::DigitsOnly(text.left(txtDestAddr->cursorPosition())).size());
    txtDestAddr->setText(digits);
    txtDestAddr->setCursorPosition(caret);
}

// Moves the typed number to the list and empties the box, so a focus change right after Enter
// finds nothing to add twice. Returns false, leaving the box as it is, for an empty text, the hint
// or anything but digits. A number already listed is added again.
bool frmOrvane::addTypedNumber()
{
    const QString text = txtDestAddr->text();
    if (text.isEmpty() || text == kHint || shell::DigitsOnly(text) != text)
        return false;
    lstTelNo->addItem(text);
    showRecipientCount();
    txtDestAddr->clear();
    return true;
}

// Returns true to swallow the key and false to let the box handle it. The editing keys are let
// through first, then the clipboard shortcuts, and of the rest only those that type a single 0 to
// 9 or no text.
bool frmOrvane::destKeyPress(QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A Tab is posted when nothing was added, or when the added number is the first in the
        // list. From the second number on, the focus stays for the next entry.
        if (!addTypedNumber() || lstTelNo->count() == 1)
            shell::PostTabKey(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        shell::EnterKeyToTab(key->key());
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    // These shortcuts can carry control characters as text, which the test below would swallow.
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::SelectAll))
        return false;
    const QString typed = key->text();
    // "5" passes, "a" is swallowed, and a key without text, such as Shift, passes.
    return !typed.isEmpty() && !(typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9');
}

// An input method's event that reaches the number box all the same shows no
// pre-edit and commits only its digits.
bool frmOrvane::destInputMethod(QInputMethodEvent* event)
{
    const QString digits = shell::DigitsOnly(event->commitString());
    if (event->preeditString().isEmpty() && digits == event->commitString())
        return false;
    // Resends a cleaned event: a commit of "1a2" goes out as "12". The resent event passes through
    // this filter too, but with no pre-edit and digits alone it gets false above and reaches the
    // box.
    QInputMethodEvent onlyDigits;
    onlyDigits.setCommitString(digits);
    QCoreApplication::sendEvent(txtDestAddr, &onlyDigits);
    return true;
}

void frmOrvane::removeSelectedNumber()
{
    const int row = lstTelNo->currentRow();
    if (row < 0 || lstTelNo->selectedItems().isEmpty())
        return;
    // takeItem hands the item over to the caller, who must delete it.
    delete lstTelNo->takeItem(row);
    // The next number moves into the freed row; at the end the last one is taken: removing row 4
    // of five leaves rows 0 to 3, and min(4, 3) selects 3.
    if (lstTelNo->count() > 0)
        lstTelNo->setCurrentRow(std::min(row, lstTelNo->count() - 1));
    showRecipientCount();
}

bool frmOrvane::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == txtText && type == QEvent::FocusIn) {
        // Selecting is put off until the event loop runs again, since the mouse press that gave
        // the focus would otherwise set the caret and drop the selection.
        QTimer::singleShot(0, txtText, &QPlainTextEdit::selectAll);
    } else if (watched == txtDestAddr) {
        // A number still in the box is taken over when the focus moves to another control, so it
        // counts without Enter.
        if (type == QEvent::FocusIn)
            QTimer::singleShot(0, txtDestAddr, &QLineEdit::selectAll);
        else if (type == QEvent::KeyPress)
            return destKeyPress(static_cast<QKeyEvent*>(event));
        else if (type == QEvent::InputMethod)
            return destInputMethod(static_cast<QInputMethodEvent*>(event));
        else if (type == QEvent::FocusOut && FocusMovedWithin(this, txtDestAddr))
            addTypedNumber();
    } else if (watched == lstTelNo && type == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeSelectedNumber();
        return true;
    } else if (watched == txtCallback && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) {
            shell::EnterKeyToTab(key);
            return true;
        }
    } else if (watched == lblWebLink && type == QEvent::MouseButtonRelease) {
        shell::ShellOpen(this, m_homePage);
    }
    return QWidget::eventFilter(watched, event);
}

// Built anew for each opening, so the entry that cancels automatic login appears only while it is
// on. The menu deletes itself when closed.
QMenu* frmOrvane::buildOptionsMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuOptions"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("SMS 비밀번호 변경"), this, &frmOrvane::changeSmsPassword);
    menu->addSeparator();
    if (AutoLoginOn()) {
        menu->addAction(QStringLiteral("자동로그인 취소"), this, [] { SetAutoLogin(false); });
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("내 문자함에 추가"), this, &frmOrvane::addToMyBox);
    menu->addSeparator();
    menu->addAction(QStringLiteral("종료"), this, &QWidget::close);
    return menu;
}

void frmOrvane::showOptionsMenu()
{
    buildOptionsMenu()->popup(QCursor::pos());
}

void frmOrvane::changeSmsPassword()
{
    QInputDialog prompt(this);
    prompt.setObjectName(QStringLiteral("frmInputPwd"));
    prompt.setWindowTitle(QStringLiteral("암호변경"));
    prompt.setLabelText(QStringLiteral("변경할 로그인 암호를 입력하세요."));
    prompt.setTextEchoMode(QLineEdit::Password);
    if (prompt.exec() != QDialog::Accepted || prompt.textValue().trimmed().isEmpty())
        return;
    const QString password = prompt.textValue();
    // The remembered password is replaced only after the change has succeeded, so a refused change
    // leaves it as it was.
    if (!SMS_CngPWD(password))
        return;
    // A remembered password would fail the next automatic login.
    if (!ReadRememberedPassword().password.isEmpty())
        StoreRememberedPassword(password);
    shell::MsgPlain(QStringLiteral("암호를 변경하였습니다."));
}

void frmOrvane::addToMyBox()
{
    const QString text = txtText->toPlainText();
    if (text.isEmpty()) {
        shell::MsgPlain(QStringLiteral("메시지를 먼저 입력하세요."));
        txtText->setFocus();
        return;
    }
    AddMyMsg(ToCrLf(text));
    shell::MsgInfo(QStringLiteral("현재 입력된 문자를 내문자함에 추가하였습니다."));
}

void frmOrvane::openMessageBoxes()
{
    FrmSMSRecentMsgs dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        SetMessageText(dialog.ChosenText());
}

// Hands the list and texts to SendToRecipients and then brings the window in line with the
// outcome. The order matters: SetRecipients clears the list and with it the current row, so the
// row is selected afterwards.
void frmOrvane::send()
{
    // At least 1, because a range of 0 to 0 turns a QProgressBar into a busy indicator.
    m_progress->setRange(0, std::max(1, lstTelNo->count()));
    m_progress->setValue(0);
    const auto progress = [this](int done, int total) {
        if (total > 1 && !m_progress->isVisible())
            m_progress->show();
        m_progress->setMaximum(total);
        m_progress->setValue(done);
        // The window keeps painting while a long list goes out; no input is taken meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const SendOutcome out = SendToRecipients(Recipients(), txtText->toPlainText(), txtCallback->text(), progress);
    m_progress->hide();
    if (out.recipients != Recipients())
        SetRecipients(out.recipients);
    if (out.complete)
        txtText->clear();
    // The row counts in the updated list; a value out of range selects nothing.
    if (out.selectRow >= 0 && out.selectRow < lstTelNo->count())
        lstTelNo->setCurrentRow(out.selectRow);
    showRecipientCount();
    Refresh_RestCnt();
    switch (out.focus) {
    case SendFocus::Message:
        txtText->setFocus();
        break;
    case SendFocus::Callback:
        txtCallback->setFocus();
        break;
    case SendFocus::Recipients:
        txtDestAddr->setFocus();
        break;
    case SendFocus::None:
        break;
    }
}

} // namespace sms
