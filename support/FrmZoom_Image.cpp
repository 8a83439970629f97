/*
 * Shows one of two built-in pictures, either at its own size in a picBig box or stretched in
 * Image1. ShowPicture creates the viewer, lets choosePicture mark the box and runs it modally. The
 * mark lives in the boxes' hidden and enabled states, which arrange reads back whenever the window
 * changes size to decide between the two forms.
 */
#include "support/FrmZoom_Image.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

// The pictures are compiled into the library; a static library registers them on request.
static void InitSupportResources()
{
    // The macro declares a function of the global namespace, so it has to be used outside
    // namespace support.
    Q_INIT_RESOURCE(support);
}

namespace support {

FrmZoom_Image::FrmZoom_Image(QWidget* owner) : QDialog(owner)
{
    // Must run before the pixmaps below are loaded, or their ":/support" paths may not be found
    // and the boxes stay empty.
    InitSupportResources();
    setObjectName(QStringLiteral("FrmZoom_Image"));
    setWindowTitle(QStringLiteral("이미지확대"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    if (owner)
        setWindowIcon(owner->windowIcon());

    const QString files[2] = {QStringLiteral(":/support/pc_back.png"), QStringLiteral(":/support/keyboard.png")};
    for (int i = 0; i < 2; ++i) {
        picBig[i] = new QLabel(this);
        picBig[i]->setObjectName(QStringLiteral("picBig%1").arg(i));
        picBig[i]->setPixmap(QPixmap(files[i]));
        picBig[i]->resize(picBig[i]->pixmap().size());
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    Image1->move(0, 0);
    Image1->hide();
    // QLabel has no double-click signal; the filter lets the dialog see the event.
    Image1->installEventFilter(this);
}

void FrmZoom_Image::choosePicture(int which)
{
    // Every value other than 1 selects picture 0.
    const int shown = which == 1 ? 1 : 0;
    const int other = 1 - shown;
    picBig[shown]->setVisible(true);
    picBig[shown]->setEnabled(true);
    picBig[other]->setVisible(false);
    picBig[other]->setEnabled(false);
    // arrange fills Image1 only when it is empty, so the previous picture would otherwise stay.
    Image1->clear();
    arrange();
}

void FrmZoom_Image::ShowPicture(int which, QWidget* owner)
{
    FrmZoom_Image viewer(owner);
    viewer.choosePicture(which);
    viewer.setWindowState(Qt::WindowMaximized);
    // exec returns once the window is closed, so the viewer can live on the stack.
    viewer.exec();
}

void FrmZoom_Image::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    arrange();
}

void FrmZoom_Image::arrange()
{
    if (isMinimized())
        return;
    const QSize inner = size();
    Image1->resize(inner);
    // Picture 1 is shown when box 0 is both hidden and disabled.
    QLabel* box = (picBig[0]->isHidden() && !picBig[0]->isEnabled()) ? picBig[1] : picBig[0];
    const QSize picture = box->pixmap().size();
    // Both sides must be larger. In a 1600 x 900 window a 1920 x 800 picture is still centred, at
    // x = (1600 - 1920) / 2 = -160 and y = 50, with its left and right edges cut off.
    if (picture.width() > inner.width() && picture.height() > inner.height()) {
        if (Image1->pixmap().isNull())
            Image1->setPixmap(box->pixmap());
        // The box is hidden but stays enabled, which is how the next call tells a stretched
        // picture 0 from one that was not chosen.
        box->hide();
        Image1->show();
    } else {
        Image1->hide();
        box->move((inner.width() - picture.width()) / 2, (inner.height() - picture.height()) / 2);
        box->show();
    }
}

bool FrmZoom_Image::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace support
