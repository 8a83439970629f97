#include "shell/ui/modCommonLook.h"

#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVariant>

namespace shell {
namespace {

QPointer<QWidget> g_mainWindow;
ZipLookupFactory g_zipFactory;

// Colours of the scheme (red, green, blue).
const QColor kPanelTeal(0, 128, 128);
const QColor kPanelKhaki(187, 176, 146);
const QColor kLabelBack(185, 220, 185);
const QColor kRequiredFore(3, 55, 150);
const QColor kLabelFore(3, 55, 6);
const QColor kTitleBack(141, 132, 205);
const QColor kTitleFore(254, 255, 255);

void applyPanelScheme(SSPanel* panel)
{
    const QRgb back = panel->backColor().rgb();
    if (back == kPanelTeal.rgb()) {
        panel->setBackColor(kLabelBack);
        panel->setForeColor(panel->text().startsWith(QLatin1Char('*')) ? kRequiredFore : kLabelFore);
    } else if (back == kPanelKhaki.rgb()) {
        panel->setBackColor(kTitleBack);
        panel->setForeColor(kTitleFore);
    }
}

// The window the user works in: the active child window of the main frame
// when the frame is active.
QWidget* activeForm()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active == g_mainWindow) {
        if (auto* area = active->findChild<QMdiArea*>()) {
            if (QMdiSubWindow* sub = area->activeSubWindow())
                return sub->widget() ? sub->widget() : sub;
        }
    }
    return active;
}

} // namespace

void SetMainWindow(QWidget* mainWindow)
{
    g_mainWindow = mainWindow;
}

QWidget* MainWindow()
{
    return g_mainWindow;
}

void CommonFormDesign(QWidget* frm, bool bIcon)
{
    if (bIcon)
        frm->setWindowIcon(g_mainWindow ? g_mainWindow->windowIcon() : QApplication::windowIcon());
    if (!g_bUseColorScheme)
        return;

    const QList<SSPanel*> panels = frm->findChildren<SSPanel*>();
    for (SSPanel* panel : panels)
        applyPanelScheme(panel);
    const QList<QPushButton*> buttons = frm->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        button->unsetCursor();
}

bool FillGroupCombo(QComboBox* cmb, int iKind, int iIndex, bool bAll)
{
    const QString sql = QStringLiteral("SELECT seq, name") + QStringLiteral(" FROM group") +
                        QString::number(iKind + 1) + QStringLiteral(" ORDER BY name");
    RecordsetPtr rs;
    const int count = OpenRS(rs, sql);

    cmb->clear();
    if (bAll)
        cmb->addItem(QStringLiteral("[전체]"), 0);
    if (count < 0) {
        cmb->setCurrentIndex(-1);
        CloseRS(rs);
        return false;
    }
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        cmb->addItem(rs->text(QStringLiteral("name")), rs->value(QStringLiteral("seq")).toInt());
    CloseRS(rs);

    // A non-editable combo selects its first item by itself: undo that unless asked for.
    cmb->setCurrentIndex(iIndex >= 0 && iIndex < cmb->count() ? iIndex : -1);
    return true;
}

void SetZipLookupFactory(ZipLookupFactory factory)
{
    g_zipFactory = std::move(factory);
}

QString ZipDatabasePath()
{
    return ProgramPath(QStringLiteral("DBS/dbPost.mdb"));
}

bool ZipSearch(const QString& sWord, QString& sPost, QString& sAddr)
{
    QWidget* owner = activeForm();

    const QString dbFile = ZipDatabasePath();
    if (!QFileInfo::exists(dbFile) || !g_zipFactory) {
        MsgWarn(QStringLiteral("우편번호 DB를 찾을 수 없습니다.") + QStringLiteral("\r\n") + dbFile);
        return false;
    }
    std::unique_ptr<ZipLookup> zip = g_zipFactory();
    if (!zip)
        return false;

    const int found = zip->initForm(sWord);
    if (found == 0) {
        MsgInfo(QStringLiteral("해당 주소를 찾을 수 없습니다."));
        return false;
    }
    if (found == 2)
        zip->showModal(owner);
    // Nothing chosen (the list was closed) leaves the caller's boxes alone.
    if (zip->post().isEmpty())
        return false;
    sPost = zip->post();
    sAddr = zip->addr();
    return true;
}

bool FillZipAddr(QWidget* txtZip, QWidget* txtAddr, QWidget* ctlNext)
{
    QString post;
    QString addr;
    if (!ZipSearch(txtZip->property("text").toString(), post, addr)) {
        txtZip->setFocus();
        return false;
    }
    txtZip->setProperty("text", post);
    txtAddr->setProperty("text", addr);
    if (ctlNext)
        ctlNext->setFocus();
    return true;
}

int ShowModalOwned(QDialog* frm, QWidget* owner)
{
    QWidget* parent = owner;
    if (owner && g_mainWindow && owner != g_mainWindow && owner->window() == g_mainWindow)
        parent = g_mainWindow;
    if (parent && frm->parentWidget() != parent)
        frm->setParent(parent, frm->windowFlags() | Qt::Dialog);
    if (owner && owner->isVisible() && !frm->testAttribute(Qt::WA_Moved)) {
        // Centred on its owner, not on the main frame that holds the owner;
        // kept on the owner's screen.
        if (!frm->testAttribute(Qt::WA_Resized))
            frm->adjustSize();
        QRect place(QPoint(), frm->size());
        place.moveCenter(QRect(owner->mapToGlobal(QPoint()), owner->size()).center());
        if (const QScreen* screen = owner->screen()) {
            const QRect room = screen->availableGeometry();
            place.moveLeft(qMax(room.left(), qMin(place.left(), room.right() + 1 - place.width())));
            place.moveTop(qMax(room.top(), qMin(place.top(), room.bottom() + 1 - place.height())));
        }
        frm->move(place.topLeft());
    }
    return frm->exec();
}

} // namespace shell
