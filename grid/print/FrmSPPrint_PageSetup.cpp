#include "grid/print/FrmSPPrint_PageSetup.h"

#include "grid/SpreadTypes.h"
#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "grid/print/PrintWindowLayout.h"
#include "grid/print/SpreadPrintSettings.h"
#include "grid/print/modSpreadPrint.h"
#include "platform/gui/DialogKeys.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace grid {

using namespace modSpreadPrint;
using print::Place;

namespace {

// A sheet of paper with a few lines of text, upright or on its side.
QPixmap pagePicture(bool landscape)
{
    const QSize size = landscape ? QSize(32, 24) : QSize(24, 32);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.setPen(QColor(96, 96, 96));
    for (int y = 5; y < size.height() - 4; y += 4)
        p.drawLine(4, y, size.width() - 5, y);
    return pm;
}

} // namespace

QString FrmSPPrint_PageSetup::MarginText(double twips)
{
    return QString::number(qint64(twips) / 1440.0, 'f', 2);
}

FrmSPPrint_PageSetup::FrmSPPrint_PageSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_PageSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    shell::CommonFormDesign(this, true);

    Frame1 = new QGroupBox(QStringLiteral("출력 방향 - 페이지 맞춤시 적용안됨"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Place(Frame1, 180, 143, 4035, 975);
    const char* orient[] = {"세로", "가로"};
    const int imagePlaces[][4] = {{480, 360, 405, 480}, {2100, 360, 495, 390}};
    const int optionPlaces[][3] = {{960, 480, 975}, {2700, 480, 1155}};
    for (int i = 0; i < 2; ++i) {
        Image1[size_t(i)] = new QLabel(Frame1);
        Image1[size_t(i)]->setObjectName(QStringLiteral("Image1_%1").arg(i));
        Image1[size_t(i)]->setPixmap(pagePicture(i == 1));
        Place(Image1[size_t(i)], imagePlaces[i][0], imagePlaces[i][1], imagePlaces[i][2], imagePlaces[i][3]);
        porientation[size_t(i)] = new QRadioButton(QString::fromUtf8(orient[i]), Frame1);
        porientation[size_t(i)]->setObjectName(QStringLiteral("porientation_%1").arg(i));
        Place(porientation[size_t(i)], optionPlaces[i][0], optionPlaces[i][1], optionPlaces[i][2], 195);
    }

    Frame2[1] = new QGroupBox(QStringLiteral("여백 설정 (inch) - 페이지 맞춤시 적용안됨"), this);
    Frame2[1]->setObjectName(QStringLiteral("Frame2_1"));
    Place(Frame2[1], 180, 1238, 4035, 975);
    const char* names[] = {"Left:", "Right:", "Top:", "Bottom:"};
    const int boxPlaces[][2] = {{1140, 240}, {1140, 540}, {2880, 240}, {2880, 540}};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = pagemargin[size_t(i)] = new QLineEdit(Frame2[1]);
        box->setObjectName(QStringLiteral("pagemargin_%1").arg(i));
        box->setInputMask(QStringLiteral("0.00;_"));
        Place(box, boxPlaces[i][0], boxPlaces[i][1], 495, 255);
        // The designed width, widened only as far as a margin text needs
        // (a line edit's own size hint would reach over the captions beside it).
        box->setFixedWidth(
            qMax(shell::TwipsToPixelsX(495), box->fontMetrics().horizontalAdvance(QStringLiteral("0.000")) + 12));
        connect(box, &QLineEdit::editingFinished, this, [this, i] { marginLeft(i); });
        Label2[size_t(i)] = new QLabel(QString::fromUtf8(names[i]), Frame2[1]);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        Label2[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int right = box->x() - 4;
        const int width = Label2[size_t(i)]->sizeHint().width();
        Label2[size_t(i)]->setGeometry(right - width, box->y(), width, box->height());
    }

    Frame3 = new QGroupBox(QStringLiteral("머릿말/꼬릿말 설정"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Place(Frame3, 180, 2303, 4095, 975);
    Command1 = new QPushButton(QStringLiteral("머릿말/꼬릿말 변경"), Frame3);
    Command1->setObjectName(QStringLiteral("Command1"));
    Place(Command1, 600, 360, 2955, 375);

    Frame2[0] = new QGroupBox(QStringLiteral("미리보기 확대 설정"), this);
    Frame2[0]->setObjectName(QStringLiteral("Frame2_0"));
    Place(Frame2[0], 180, 3323, 4095, 855);
    Label1 = new QLabel(QStringLiteral("Zoom:"), Frame2[0]);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo1 = new QComboBox(Frame2[0]);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (int z = 0; z < ZoomTypeCount; ++z)
        Combo1->addItem(QLatin1String(Zoom(z).text));
    Place(Combo1, 1080, 360, 2115, 300);
    Label1->setGeometry(Combo1->x() - 4 - Label1->sizeHint().width(), Combo1->y(), Label1->sizeHint().width(),
                        Combo1->height());

    const char* buttons[] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        Command2[size_t(i)] = new QPushButton(QLatin1String(buttons[i]), this);
        Command2[size_t(i)]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Place(Command2[size_t(i)], 1560 + 1440 * i, 4343, 1095, 375);
    }
    Command2[0]->setDefault(true);
    print::FitDialog(this, 4455, 4860);
    // Tab: the orientation, the margins row by row and the zoom, then the buttons.
    platform::SetTabChain({porientation[0], porientation[1], pagemargin[0], pagemargin[2], pagemargin[1], pagemargin[3],
                           Combo1, Command1, Command2[0], Command2[1]});

    connect(Command2[0], &QPushButton::clicked, this, &FrmSPPrint_PageSetup::okClicked);
    connect(Command2[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1, &QPushButton::clicked, this, &FrmSPPrint_PageSetup::headerFooterClicked);

    fpSpread* grid = State().m_oPrintGrid;
    if (!grid)
        return;
    const print::SpreadPrintSettings& s = print::PrintSettingsOf(*grid);
    const bool fit = s.scalingMethod != 0;
    for (QRadioButton* o : porientation)
        o->setEnabled(!fit);
    for (QLineEdit* box : pagemargin)
        box->setEnabled(!fit);
    // A margin of 10 inches or more cannot be shown: the box shows its largest value.
    const double twips[] = {s.marginLeft, s.marginRight, s.marginTop, s.marginBottom};
    for (int i = 0; i < 4; ++i)
        pagemargin[size_t(i)]->setText(MarginText(qMin(twips[i], 9.99 * 1440)));
    porientation[s.orientation == 2 ? 1 : 0]->setChecked(true);
    const int zoom = State().m_iZoomType;
    Combo1->setCurrentIndex(zoom >= 0 && zoom < ZoomTypeCount ? zoom : DefaultZoomType);
}

void FrmSPPrint_PageSetup::marginLeft(int box)
{
    QLineEdit* edit = pagemargin[size_t(box)];
    QString text = edit->displayText();
    edit->setText(text.replace(QLatin1Char('_'), QLatin1Char('0')));
}

void FrmSPPrint_PageSetup::okClicked()
{
    for (int i = 0; i < 4; ++i)
        marginLeft(i);
    const short zoom = short(Combo1->currentIndex());
    ApplyZoom(zoom);
    State().m_iZoomType = zoom;
    QString inches[4];
    for (int i = 0; i < 4; ++i)
        inches[i] = Decimal::parseLeading(pagemargin[size_t(i)]->displayText()).toPlainString();
    const int orientation = porientation[0]->isChecked() ? 1 : 2;
    if (fpSpread* grid = State().m_oPrintGrid) {
        print::SpreadPrintSettings& s = print::PrintSettingsOf(*grid);
        s.marginTop = LeadingNumber(inches[2]) * 1440;
        s.marginBottom = LeadingNumber(inches[3]) * 1440;
        s.marginLeft = LeadingNumber(inches[0]) * 1440;
        s.marginRight = LeadingNumber(inches[1]) * 1440;
        s.orientation = orientation;
    }
    SavePrintSetting(QStringLiteral("PrintMarginTop"), inches[2]);
    SavePrintSetting(QStringLiteral("PrintMarginBottom"), inches[3]);
    SavePrintSetting(QStringLiteral("PrintMarginLeft"), inches[0]);
    SavePrintSetting(QStringLiteral("PrintMarginRight"), inches[1]);
    SavePrintSetting(QStringLiteral("PrintOrientation"), QString::number(orientation));
    SavePrintSetting(QStringLiteral("PrintZoomType"), QString::number(zoom));
    accept();
}

void FrmSPPrint_PageSetup::headerFooterClicked()
{
    FrmSPPrint_HeaderFooter dlg(this);
    dlg.exec();
}

} // namespace grid
