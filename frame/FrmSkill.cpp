/*
 * Collects a subject and a text and sends them through a SuggestionWeb object that belongs to the
 * form. The constructor connects that object's two result signals and then starts the login; a
 * failed login only shows a warning. save() checks the fields, hands them over and disables the
 * button, and postFinished() enables it again. Success closes and thereby deletes the form, while
 * a failure leaves it open with its text for another try.
 */
#include "frame/FrmSkill.h"

#include "shell/startup/modMain.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/SuggestionWeb.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace shell {
namespace {

// The rectangle is relative to the parent panel: a label at 135, 135 inside the panel at 45, 540
// sits at 180, 675 in the form, apart from any frame.
SSPanel* addPanel(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* panel = new SSPanel(caption, parent);
    panel->setObjectName(name);
    panel->setGeometry(place);
    return panel;
}

// Shared by the form and by the MDI frame around it, so both offer a title bar and a close button
// but no minimise or maximise box.
constexpr Qt::WindowFlags kFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

FrmSkill::FrmSkill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSkill"));
    setWindowTitle(QStringLiteral("개선건의"));
    setWindowFlags(kFlags);
    // Closing destroys the form together with its children, m_web among them, so nothing may use
    // the form after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixelsX(6945), TwipsToPixelsY(5145));

    SSPanel* title = addPanel(this, QStringLiteral("pnlTop_0"), QStringLiteral("프 로 그 램  개 선 건 의"),
                              TwipsRect(45, 45, 6870, 480));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    SSPanel* fields = addPanel(this, QStringLiteral("pnlTop_1"), {}, TwipsRect(45, 540, 6870, 4080));
    SSPanel* buttons = addPanel(this, QStringLiteral("pnlTop_2"), {}, TwipsRect(45, 4635, 6870, 480));

    addPanel(fields, QStringLiteral("pnlLabel_8"), QStringLiteral("프로그램명"), TwipsRect(135, 135, 1320, 330));
    addPanel(fields, QStringLiteral("pnlLabel_0"), QStringLiteral("제         목"), TwipsRect(135, 540, 1320, 330));
    addPanel(fields, QStringLiteral("pnlLabel_1"), QStringLiteral("건 의 내 용"), TwipsRect(135, 945, 1320, 330));

    TxtProName = new QLineEdit(fields);
    TxtProName->setObjectName(QStringLiteral("TxtProName"));
    TxtProName->setGeometry(TwipsRect(1485, 135, 5235, 345));
    // For display only: save() posts g_sAppTitle itself, not the text of this box.
    TxtProName->setReadOnly(true);
    TxtSubject = new QLineEdit(fields);
    TxtSubject->setObjectName(QStringLiteral("TxtSubject"));
    TxtSubject->setGeometry(TwipsRect(1485, 540, 5235, 345));
    TxtDetail = new QPlainTextEdit(fields);
    TxtDetail->setObjectName(QStringLiteral("TxtDetail"));
    TxtDetail->setGeometry(TwipsRect(1485, 945, 5250, 3000));
    TxtDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtDetail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtDetail->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont detailFont(QStringLiteral("굴림"));
    detailFont.setPointSizeF(9.75);
    TxtDetail->setFont(detailFont);

    btnSave = new QPushButton(QStringLiteral("저장 F2"), buttons);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(TwipsRect(4275, 45, 1125, 375));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), buttons);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(TwipsRect(5445, 45, 1125, 375));

    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // F2 works only while the focus is inside this form, so other windows in the same main frame
    // can keep an F2 of their own.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, &FrmSkill::save);
    connect(btnSave, &QPushButton::clicked, this, &FrmSkill::save);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    m_web = new SuggestionWeb(this);
    connect(m_web, &SuggestionWeb::loginFinished, this, &FrmSkill::loginFinished);
    connect(m_web, &SuggestionWeb::postFinished, this, &FrmSkill::postFinished);

    CommonFormDesign(this, true);
    TxtProName->setText(g_sAppTitle);
    // Comes after the connections above, so the result of the login cannot be missed.
    WebLogin();
}

bool FrmSkill::event(QEvent* event)
{
    // A fixed border without minimise and maximise boxes, also inside the main frame.
    if (event->type() == QEvent::ParentChange) {
        // Inside an MDI area the QMdiSubWindow becomes the parent and draws the border, so the
        // flags have to be set on it; the form's own flags no longer shape the frame.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setWindowFlags(kFlags);
    }
    return QWidget::event(event);
}

void FrmSkill::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing places the window. Hiding and showing it again leaves it where the
    // user has moved it.
    if (m_placed)
        return;
    m_placed = true;
    // In an MDI area the surrounding frame has to move; moving the form itself would only shift it
    // inside that frame.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    frame->move(TwipsToPixelsX(100), TwipsToPixelsY(100));
    TxtSubject->setFocus();
}

void FrmSkill::WebLogin()
{
    m_web->login(InstalledWebAccount());
}

void FrmSkill::loginFinished(bool ok, const QString& error)
{
    if (!ok)
        MsgWarn(QStringLiteral("개선건의 사이트에 로그인하지 못했습니다.\r\n") + error);
}

void FrmSkill::save()
{
    // F2 calls this directly, whatever the state of the button, so the disabled button also serves
    // as the mark of a post still under way.
    if (!btnSave->isEnabled())
        return;
    // CheckRequired() returning true stops the save. The subject is tested first, and the text is
    // not looked at when the subject already fails.
    if (CheckRequired(TxtSubject, QStringLiteral("제목")) || CheckRequired(TxtDetail, QStringLiteral("내용")))
        return;
    if (!m_web->postSuggestion(g_sAppTitle, TxtSubject->text(), TxtDetail->toPlainText())) {
        MsgWarn(QStringLiteral("건의 내용이 너무 깁니다. 내용을 줄여 주세요."));
        return;
    }
    // Reached only when the text was accepted for sending; a refused one returns above with the
    // button still enabled, so it can be shortened and saved again.
    btnSave->setEnabled(false);
}

void FrmSkill::postFinished(bool ok, const QString& error)
{
    // Done before the result is looked at, so a failed post can be repeated with the text still in
    // the form.
    btnSave->setEnabled(true);
    if (!ok) {
        MsgWarn(QStringLiteral("건의 내용을 보내지 못했습니다.\r\n") + error);
        return;
    }
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."));
    close();
}

} // namespace shell
