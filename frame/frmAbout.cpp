/*
 * Shows a fixed-size box with title, version and description, and starts a system-information
 * program on request. The constructor places all controls by twips, while paintEvent() draws only
 * the separator line. StartSysInfo() goes through the table of known programs and falls back to a
 * message when none could be started.
 */
#include "frame/frmAbout.h"

#include "platform/core/Shell.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCompileEnv.h"
#include "shell/ui/modMsgBox.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>

namespace shell {
namespace {

// System-information programs of the common desktops, in the order they are tried.
struct SysInfoProgram
{
    // Looked up on the PATH as it stands, without a directory.
    const char* name;
    // One argument at most; nullptr starts the program without any.
    const char* argument;
};

const SysInfoProgram kSysInfoPrograms[] = {
    {"kinfocenter", nullptr},
    {"gnome-control-center", "info-overview"},
    {"hardinfo", nullptr},
    {"lshw-gtk", nullptr},
};

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

// Works on a copy of the palette, which has to be set back to take effect. WindowText is the role
// in which a QLabel draws its text.
void setTextColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(g_sAppTitle + QStringLiteral(" 정보"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixelsX(5730), TwipsToPixelsY(3630));

    QLabel* icon = addLabel(this, "picIcon", {}, TwipsRect(240, 240, 540, 540));
    // addLabel() has already set the geometry, so size() here is the final size of the picture.
    icon->setPixmap(Artwork("program").pixmap(icon->size()));

    QLabel* title = addLabel(this, "lblTitle", g_sAppTitle, TwipsRect(1050, 240, 4380, 300));
    QFont titleFont(QStringLiteral("굴림"));
    titleFont.setPointSize(12);
    title->setFont(titleFont);
    setTextColor(title, Qt::blue);

    addLabel(this, "lblVersion", VersionText(ORVANE_VERSION_MAJOR, ORVANE_VERSION_MINOR, ORVANE_VERSION_PATCH),
             TwipsRect(1050, 600, 4380, 225));

    QLabel* description = addLabel(
        this, "lblDescription",
        QStringLiteral("\n\n    이 프로그램은 고객정보관리 및 대량 문자전송을 편리하게\n    할 수 있도록 도와줍니다."),
        TwipsRect(225, 1125, 5235, 1170));
    description->setFrameStyle(QFrame::Box | QFrame::Plain);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QLabel* disclaimer = addLabel(this, "lblDisclaimer", {}, TwipsRect(255, 2670, 3510, 375));
    setTextColor(disclaimer, Qt::red);

    auto* cmdOK = new QPushButton(QStringLiteral("확인"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(4004, 2640, 1587, 345));
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("시스템 정보(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(TwipsRect(4004, 3075, 1587, 345));
    // A push button in a QDialog is auto-default unless told otherwise and would take over Enter
    // when focused; this keeps Enter with the confirming button.
    cmdSysInfo->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

QString frmAbout::VersionText(int major, int minor, int revision)
{
    // For 2, 0 and 15 this gives "버전 2.0.15": the numbers are neither padded nor shortened.
    return QStringLiteral("버전 %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void frmAbout::StartSysInfo()
{
    // Programs missing from the PATH are skipped. With the first missing and the second installed,
    // the second is started with "info-overview" and the rest are not looked up.
    for (const SysInfoProgram& p : kSysInfoPrograms) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(p.name));
        if (path.isEmpty())
            continue;
        const QStringList arguments = p.argument ? QStringList{QLatin1String(p.argument)} : QStringList();
        if (platform::Shell().startProgram(path, arguments))
            return;
        // Only the first installed program is tried; if it does not start, the loop ends and the
        // message below appears.
        break;
    }
    MsgPlain(QStringLiteral("지금은 시스템 정보를 사용할 수 없습니다."));
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The etched separator between the description and the buttons.
    QPainter p(this);
    // A thin grey line with a white one just beneath gives the etched look. The white pen is two
    // pixels wide and centred on its coordinate, so its line is moved down one pixel to stay clear
    // of the grey.
    const int y = TwipsToPixelsY(2445);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(TwipsToPixelsX(90), y, TwipsToPixelsX(5654), y);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(TwipsToPixelsX(105), TwipsToPixelsY(2460) + 1, TwipsToPixelsX(5654), TwipsToPixelsY(2460) + 1);
}

} // namespace shell
