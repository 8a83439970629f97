/*
 * Keeps the main frame's backdrop as one pixmap of the MDI viewport's size, given to the area as a
 * brush, so a viewport resize has to rebuild it. LoadMainBG reads colour, logo path and layout
 * from the settings into members, and ReDrawMainBG paints from those members without touching
 * settings or files. Menu commands go through MainBGSetup, which updates the stored setting and
 * the members and then repaints. The login picture is separate and shares no state with it.
 */
#include "shell/ui/modCompileEnv.h"

#include "platform/core/SettingsStore.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modCMDialog.h"
#include "shell/ui/modMsgBox.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>

namespace shell {
namespace {

const QString kApp = QStringLiteral("Velsa공통");
const QString kSection = QStringLiteral("메인배경");
const QString kColorKey = QStringLiteral("배경색상");
const QString kLogoKey = QStringLiteral("로고파일경로");
const QString kLayoutKey = QStringLiteral("로고배치형태");
const QString kModule = QStringLiteral("modCompileEnv");
constexpr long kInvalidPicture = 481;

QString setting(const QString& key, const QString& defaultValue)
{
    return platform::GetSetting(kApp, kSection, key, defaultValue);
}

void saveSetting(const QString& key, const QString& value)
{
    if (!platform::SaveSetting(kApp, kSection, key, value))
        MsgWarn(QStringLiteral("프로그램 설정을 저장할 수 없습니다.\r\n[메인배경] ") + key);
}

QString storedLogoPath()
{
    return setting(kLogoKey, DefaultLogoPath());
}

long storedColor()
{
    bool ok = false;
    const long color = setting(kColorKey, QString::number(kDefaultBackColor)).trimmed().toLong(&ok);
    // Text that is no number, a negative or anything above 16777215 falls back to the default
    // colour, so "-1" and "16777216" both give 15856113.
    return ok && color >= 0 && color <= 0xFFFFFF ? color : kDefaultBackColor;
}

// The file a logo path names; the program's own picture stands in for the
// installation's default logo when the program folder lacks it.
QString logoSource(const QString& path)
{
    // Command 4 stores an empty path to remove the logo; it gives no source, and LoadMainBG then
    // leaves the plain colour.
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isFile())
        return path;
    // The comparison is on the path text. A missing file at another path gives no logo rather than
    // the built-in picture.
    if (path == DefaultLogoPath())
        return QStringLiteral(":/artwork/mainbg.jpg");
    return {};
}

} // namespace

QIcon Artwork(const char* name)
{
    return QIcon(QStringLiteral(":/artwork/%1.png").arg(QLatin1String(name)));
}

QString DefaultLogoPath()
{
    return ProgramPath(QStringLiteral("Image/mainbg.jpg"));
}

void LoadLoginBG(QWidget* login)
{
    QPixmap picture;
    const QString file = ProgramPath(QStringLiteral("Image/loginbg.jpg"));
    if (!QFileInfo(file).isFile() || !picture.load(file))
        picture.load(QStringLiteral(":/artwork/loginbg.jpg"));
    // The label is looked up by name first, so a second call changes the picture of the same label
    // instead of stacking another one.
    auto* label = login->findChild<QLabel*>(QStringLiteral("picLogin"));
    if (!label) {
        label = new QLabel(login);
        label->setObjectName(QStringLiteral("picLogin"));
    }
    label->setPixmap(picture);
    label->setGeometry(0, 0, picture.width(), picture.height());
    // Puts the picture beneath its sibling widgets, which would otherwise be covered by a label
    // created after them.
    label->lower();
}

MainBackground::MainBackground(QWidget* frame, QMdiArea* area, QAction* homePage)
    : QObject(frame), m_frame(frame), m_area(area), m_viewport(area->viewport()), m_homePage(homePage)
{
    m_viewport->installEventFilter(this);
}

MainBackground::~MainBackground()
{
    ReleaseMainBG();
}

void MainBackground::LoadMainBG(bool setEditionCaption)
{
    if (setEditionCaption && m_homePage)
        m_homePage->setText(HomePageMenuCaption(CompileEnv()));
    // The colour is set and the logo flag cleared before the early returns, so a missing or
    // undecodable logo still leaves a valid plain background.
    m_backColor = ColorFromVb(storedColor());
    m_bLogoLoaded = false;

    const QString source = logoSource(storedLogoPath());
    if (source.isEmpty())
        return;
    QImageReader reader(source);
    // The format is taken from the file's content, so a PNG saved under a .jpg name still decodes.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        ReportRuntimeError(kInvalidPicture, reader.errorString(), QStringLiteral("LoadMainBG"), ErrKind::Module,
                           kModule);
        return;
    }
    m_oLogoPicture = QPixmap::fromImage(image);
    m_bLogoLoaded = true;
    // Only 1 means centred; other numbers and text that does not parse become 0, tiled.
    m_iLogoLayout = setting(kLayoutKey, QStringLiteral("0")).trimmed().toInt() == 1 ? 1 : 0;
}

void MainBackground::ReDrawMainBG()
{
    if (m_frame->isMinimized())
        return;
    const QSize area = m_area->viewport()->size();
    // An empty size would give a null pixmap, on which nothing can be painted.
    if (area.isEmpty())
        return;
    QPixmap canvas(area);
    // m_backColor is invalid until LoadMainBG has run, hence the fallback.
    canvas.fill(m_backColor.isValid() ? m_backColor : ColorFromVb(kDefaultBackColor));
    if (m_bLogoLoaded) {
        QPainter p(&canvas);
        const int w = m_oLogoPicture.width();
        const int h = m_oLogoPicture.height();
        if (m_iLogoLayout == 1) {
            // In a 1000x600 viewport a 400x200 logo lands at (300, 200). A logo larger than the
            // viewport gets negative offsets and is cropped on both sides.
            p.drawPixmap((area.width() - w) / 2, (area.height() - h) / 2, m_oLogoPicture);
        } else {
            // A 400 pixel wide logo in a 1000 pixel wide viewport is drawn at x = 0, 400 and 800,
            // the last one clipped. The loops end because a loaded picture is at least one pixel
            // wide and high.
            for (int x = 0; x <= area.width(); x += w)
                for (int y = 0; y <= area.height(); y += h)
                    p.drawPixmap(x, y, m_oLogoPicture);
        }
    }
    m_area->setBackground(QBrush(canvas));
    m_area->viewport()->update();
}

void MainBackground::ReleaseMainBG()
{
    if (!m_bLogoLoaded)
        return;
    m_bLogoLoaded = false;
    m_oLogoPicture = QPixmap();
}

void MainBackground::SetMainBGLayout(int layout)
{
    // Changes the member only; storing the layout is left to the caller, as MainBGSetup does.
    m_iLogoLayout = layout;
    if (m_frame->isVisible())
        ReDrawMainBG();
}

void MainBackground::MainBGSetup(int command)
{
    switch (command) {
    case 1:
    case 2: {
        // Command 1 gives layout 0 (tiled) and command 2 gives layout 1 (centred).
        const int layout = command - 1;
        if (m_iLogoLayout != layout) {
            SetMainBGLayout(layout);
            saveSetting(kLayoutKey, QString::number(layout));
        }
        return;
    }
    case 3: {
        const QString chosen =
            ShowOpenDlg(m_frame, QStringLiteral("메인 Logo이미지 선택"), storedLogoPath(), QString());
        if (!chosen.isEmpty())
            changeLogo(chosen);
        return;
    }
    case 4:
        if (!storedLogoPath().isEmpty())
            changeLogo(QString());
        return;
    case 5:
        if (storedLogoPath() != DefaultLogoPath())
            changeLogo(DefaultLogoPath());
        return;
    case 6: {
        const long chosen = ShowColorDlg(m_frame, QStringLiteral("배경색상 선택"), storedColor());
        // -1 means no colour was chosen, and the stored one stays.
        if (chosen != -1)
            applyColor(chosen);
        return;
    }
    case 7:
        if (storedColor() != kDefaultBackColor)
            applyColor(kDefaultBackColor);
        return;
    default:
        return;
    }
}

void MainBackground::changeLogo(const QString& path)
{
    // The path must be stored first, because LoadMainBG reads it back from the settings.
    saveSetting(kLogoKey, path);
    ReleaseMainBG();
    LoadMainBG(false);
    ReDrawMainBG();
}

void MainBackground::applyColor(long color)
{
    saveSetting(kColorKey, QString::number(color));
    if (m_iLogoLayout == 0)
        MsgInfo(QStringLiteral("로고가 타일형으로 배치되어 있으면 배경색이 적용되지 않습니다.\r\n\r\n"
                               "가운데 배치 또는 로고를 없앨 경우만 적용됩니다."));
    m_backColor = ColorFromVb(color);
    ReDrawMainBG();
}

bool MainBackground::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is known by the pointer kept at the start: the area may be in
    // its destructor when the viewport's last events come.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        ReDrawMainBG();
    return QObject::eventFilter(watched, event);
}

} // namespace shell
