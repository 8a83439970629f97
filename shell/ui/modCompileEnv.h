#pragma once
// The build edition and the main frame's background: a colour with a logo
// tiled over the frame's inner area or centred once, per-user settings under
// "Velsa공통"/"메인배경", changed from the menu "바탕화면 설정"; and the login
// window's picture.
#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>

#ifndef ORVANE_COMPILE_ENV
#define ORVANE_COMPILE_ENV "VELSA"
#endif

class QAction;
class QMdiArea;
class QWidget;

namespace shell {

// "VELSA" in the standard build (CMake option ORVANE_COMPILE_ENV); a "TORMA"
// build changes only the home-page menu caption and question.
inline constexpr char COMPILE_ENV[] = ORVANE_COMPILE_ENV;
inline constexpr char kEditionTorma[] = "TORMA";

inline QString CompileEnv()
{
    return QString::fromLatin1(COMPILE_ENV);
}

inline bool IsTormaEdition(const QString& edition)
{
    return edition == QLatin1String(kEditionTorma);
}

// The caption of the main window's home-page menu in a build edition.
inline QString HomePageMenuCaption(const QString& edition)
{
    return IsTormaEdition(edition) ? QStringLiteral(" 제품구매(&H) ") : QStringLiteral("홈페이지(&H)");
}

// One of the program's own pictures (shell/ui/artwork), by file stem: "program" is the program's icon.
QIcon Artwork(const char* name);

inline constexpr long kDefaultBackColor = 15856113; // RGB 241, 241, 241

// The program folder's logo, the default of "로고파일경로".
QString DefaultLogoPath();
// Gives the login window the program folder's "Image/loginbg.jpg", or the
// program's own picture when that file is missing or unreadable.
void LoadLoginBG(QWidget* login);

// The background of the main frame's inner area. The logo is decoded once (at
// load or when a logo command changes it); every resize only fills and copies.
class MainBackground : public QObject
{
public:
    // homePage: the menu whose caption the edition changes.
    MainBackground(QWidget* frame, QMdiArea* area, QAction* homePage);
    ~MainBackground() override;

    void LoadMainBG(bool setEditionCaption);
    void ReDrawMainBG();
    void ReleaseMainBG();
    void SetMainBGLayout(int layout);
    // Commands 1-7 of the menu "바탕화면 설정"; other numbers do nothing.
    void MainBGSetup(int command);

    bool logoLoaded() const { return m_bLogoLoaded; }
    int logoLayout() const { return m_iLogoLayout; }
    QColor backColor() const { return m_backColor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changeLogo(const QString& path);
    void applyColor(long color);

    QWidget* m_frame;
    QMdiArea* m_area;
    QWidget* m_viewport; // the area's viewport, whose resizes redraw the background
    QAction* m_homePage;
    bool m_bLogoLoaded = false;
    QPixmap m_oLogoPicture;
    int m_iLogoLayout = 0;
    QColor m_backColor;
};

} // namespace shell
