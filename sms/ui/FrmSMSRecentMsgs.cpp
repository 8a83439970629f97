/*
 * Shows stored SMS texts as a grid of read-only tiles and hands the picked one back to the caller.
 * Two checkable buttons choose the box; LoadMsgList then rebuilds the tiles and m_texts in the
 * same order, so one index serves both, and m_selected is that index or -1. Tiles have no handlers
 * of their own: eventFilter turns their focus, key and double-click events into selectTile,
 * tileKey and takeText. Scrolling moves nothing by itself; a new VScroll1 value makes placeTiles
 * move and hide the tiles.
 */
#include "sms/ui/FrmSMSRecentMsgs.h"

#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"
#include "sms/SmsMsgStore.h"
#include "sms/ui/SmsLook.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QtMath>

namespace sms {
namespace {

using shell::TwipsRect;
// Twips. Three tiles and two gaps take 3 * 1485 + 2 * 100 = 4655, which fits the 4700 wide
// Picture1.
constexpr int kTileW = 1485, kTileH = 945, kGap = 100;
const QColor kGrey(224, 224, 224);
const QColor kChosen(255, 255, 192);

// A tile was sized for the five lines of a message in the designed font;
// the lines are spaced to fit five into it (the program's font has a taller
// line than its glyphs need).
void fitFiveLines(QTextEdit* tile)
{
    constexpr int kLines = 5;
    QTextDocument* doc = tile->document();
    doc->setDocumentMargin(0);
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setLeftMargin(2);
    frame.setRightMargin(2);
    doc->rootFrame()->setFrameFormat(frame);
    const int room = TwipsRect(0, 0, kTileW, kTileH).height() - 2 * tile->frameWidth();
    // A line's own height as laid out: the font's ascent and descent, rounded up.
    const int full = qCeil(QFontMetricsF(tile->font()).height());
    // Lines keep their own ascent; only the step down to the next line
    // shrinks, to a fifth of the tile, so that the fifth line's glyphs (which
    // stand on its base line) end inside the tile.
    const int step = qMin(full, room / kLines);
    QTextBlockFormat format;
    format.setLineHeight(step - full, QTextBlockFormat::LineDistanceHeight);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(format);
}

void Paint(QTextEdit* tile, const QColor& color)
{
    SetColor(tile, QPalette::Base, color);
}

} // namespace

FrmSMSRecentMsgs::FrmSMSRecentMsgs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSMSRecentMsgs"));
    setWindowTitle(QStringLiteral("문자함"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    FillBackground(this, Qt::white);
    MakeLabel(this, QStringLiteral("Label1"), QStringLiteral(" - 이 메시지들은 사용중인 컴퓨터내에 저장됩니다."),
              TwipsRect(0, 90, 5145, 195));
    const QString captions[2] = {QStringLiteral("내 문자함"), QStringLiteral("최근 문자함")};
    // Index 0 is my box and 1 the recent box; recentShown and chooseList rely on this order.
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QPushButton(captions[i], this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setCheckable(true);
        Option1[i]->setAutoExclusive(true);
        // Push buttons in a QDialog are auto-default, so a focused one would take Enter. It is
        // switched off for the others to leave Enter with cmdOK.
        Option1[i]->setAutoDefault(false);
        Option1[i]->setGeometry(TwipsRect(180 + i * 1440, 360, 1410, 315));
        connect(Option1[i], &QPushButton::clicked, this, [this, i] { chooseList(i == 1); });
    }
    // setChecked does not emit clicked, so nothing is loaded yet; LoadMsgList at the end of the
    // constructor reads this state.
    Option1[0]->setChecked(true);
    btnDelete = new QPushButton(QStringLiteral("메시지 삭제"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setGeometry(TwipsRect(3690, 360, 1410, 315));
    btnDelete->setAutoDefault(false);
    btnDelete->setStyleSheet(QStringLiteral("QPushButton { background: rgb(255, 0, 0); color: white; }"));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsRect(90, 720, 4700, 5190));
    FillBackground(Picture1, Qt::white);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(TwipsRect(4815, 720, 285, 5190));
    cmdAddMyMsg = new QPushButton(QStringLiteral("내 문자함에 보관"), this);
    cmdAddMyMsg->setObjectName(QStringLiteral("cmdAddMyMsg"));
    cmdAddMyMsg->setGeometry(TwipsRect(90, 6030, 1545, 420));
    cmdAddMyMsg->setEnabled(false);
    cmdAddMyMsg->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(2685, 6030, 1185, 420));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("취소(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(3900, 6030, 1185, 420));
    cmdCancel->setAutoDefault(false);

    connect(btnDelete, &QPushButton::clicked, this, &FrmSMSRecentMsgs::deleteClicked);
    connect(cmdAddMyMsg, &QPushButton::clicked, this, &FrmSMSRecentMsgs::keepClicked);
    connect(cmdOK, &QPushButton::clicked, this, &FrmSMSRecentMsgs::takeText);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(VScroll1, &QScrollBar::valueChanged, this, &FrmSMSRecentMsgs::placeTiles);

    shell::FixWindowSize(this, 5190, 6585);
    if (parent)
        shell::PlacePopup(this, parent, 2, 5);
    else
        shell::CenterOnScreen(this);
    // Needs the widgets above. If my box is empty, its message box comes up here, before the
    // dialog itself is shown.
    LoadMsgList();
}

bool FrmSMSRecentMsgs::recentShown() const
{
    return Option1[1]->isChecked();
}

void FrmSMSRecentMsgs::chooseList(bool recent)
{
    Option1[recent ? 1 : 0]->setChecked(true);
    // Keeping makes sense for recent texts alone; my box already holds its own.
    cmdAddMyMsg->setEnabled(recent);
    LoadMsgList();
}

// Rebuilds everything from the store and drops the selection. With an empty box it tells the user
// and leaves no tiles, a scroll range of 1 to 1 and m_selected at -1.
void FrmSMSRecentMsgs::LoadMsgList()
{
    // The scroll bar is reset while the old tiles still exist, because a changed value runs
    // placeTiles at once over m_tiles.
    VScroll1->setRange(1, 1);
    VScroll1->setValue(1);
    qDeleteAll(m_tiles);
    m_tiles.clear();
    m_selected = -1;
    const QStringList stored = ReadMsgList(recentShown() ? kRecentMsgSection : kMyMsgSection);
    const int n = stored.size();
    // My box shows the oldest first, the recent box the newest.
    m_texts.clear();
    // For three stored texts the recent box takes them as 2, 1, 0. Tile i shows m_texts[i] in
    // either box.
    for (int i = 0; i < n; ++i)
        m_texts << (recentShown() ? stored.at(n - 1 - i) : stored.at(i));
    if (n == 0) {
        shell::MsgInfo(QStringLiteral("저장된 문자가 없습니다."));
        return;
    }
    for (int i = 0; i < n; ++i) {
        auto* tile = new QTextEdit(Picture1);
        tile->setAcceptRichText(false);
        tile->setObjectName(QStringLiteral("txtText_%1").arg(i));
        tile->setReadOnly(true);
        tile->setFrameShape(QFrame::NoFrame);
        tile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The line breaks are changed in a copy. m_texts keeps the stored form, which takeText and
        // keepClicked pass on.
        tile->setPlainText(QString(m_texts.at(i)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        tile->resize(TwipsRect(0, 0, kTileW, kTileH).size());
        fitFiveLines(tile);
        tile->setProperty("tileIndex", i);
        Paint(tile, kGrey);
        // Focus and key events reach the text edit, mouse events its viewport, so both are
        // watched. The tile is not in m_tiles yet; until it is, the size check in eventFilter lets
        // its events pass.
        tile->installEventFilter(this);
        tile->viewport()->installEventFilter(this);
        tile->show();
        m_tiles << tile;
    }
    // Five rows fit the panel, so scrolling starts at 15 tiles. With 18 tiles the maximum is 18 /
    // 3 - 3 = 3, where the third row is on top; with 16 it is 2, and the sixth row is the last one
    // visible.
    if (n / 3 > 4)
        VScroll1->setMaximum(n / 3 - 3);
    // The value is still 1, so no valueChanged has placed the new tiles.
    placeTiles();
}

void FrmSMSRecentMsgs::placeTiles()
{
    const int value = VScroll1->value();
    for (int i = 0; i < m_tiles.size(); ++i) {
        QTextEdit* tile = m_tiles[i];
        // The scroll value is the 1-based number of the top row. Tile 7 is in column 1, row 2: at
        // value 1 it stands at 1585, 2090 twips, at value 2 at 1585, 1045. Tile 1 then gets a top
        // of -1045 and is hidden.
        tile->move(TwipsRect((kTileW + kGap) * (i % 3), (kTileH + kGap) * (i / 3 - value + 1), 0, 0).topLeft());
        // Rows scrolled out of the panel are hidden, not left to be clipped.
        tile->setVisible(tile->y() >= 0 && tile->y() + tile->height() <= Picture1->height());
    }
}

// Runs when a tile gets the focus or a double click. The old tile is repainted first, so selecting
// the same tile again still ends in the chosen colour.
void FrmSMSRecentMsgs::selectTile(int index)
{
    if (m_selected >= 0 && m_selected < m_tiles.size())
        Paint(m_tiles[m_selected], kGrey);
    m_selected = index;
    QTextEdit* tile = m_tiles[index];
    Paint(tile, kChosen);
    if (tile->y() < 0 && VScroll1->value() >= 2)
        VScroll1->setValue(VScroll1->value() - 1);
    else if (tile->y() > Picture1->height() && VScroll1->value() < VScroll1->maximum())
        VScroll1->setValue(VScroll1->value() + 1);
}

// Moves the focus by one tile or one row and returns whether the key is used up. The selection
// follows through the FocusIn event, not from here.
bool FrmSMSRecentMsgs::tileKey(int index, int key)
{
    const int n = m_tiles.size();
    int to = -1;
    switch (key) {
    case Qt::Key_Left:
        to = index > 0 ? index - 1 : -1;
        break;
    case Qt::Key_Right:
        to = index < n - 1 ? index + 1 : -1;
        break;
    case Qt::Key_Up:
        to = index >= 3 ? index - 3 : -1;
        break;
    case Qt::Key_Down:
        // A tile below exists only if index + 3 is at most n - 1: with 7 tiles, Down works from
        // index 3 but not from 4.
        to = index <= n - 4 ? index + 3 : -1;
        break;
    default:
        return false;
    }
    if (to >= 0) {
        // A hidden widget cannot take the focus, so the list is scrolled first; placeTiles runs
        // within setValue and shows the target row.
        if (m_tiles[to]->isHidden())
            VScroll1->setValue(VScroll1->value() + (to < index ? -1 : 1));
        m_tiles[to]->setFocus(Qt::OtherFocusReason);
    }
    // Up and Down are swallowed even at the edge; Left and Right at the ends go on to the tile.
    return key == Qt::Key_Up || key == Qt::Key_Down || to >= 0;
}

bool FrmSMSRecentMsgs::eventFilter(QObject* watched, QEvent* event)
{
    // The index property is on the tile; an event of the viewport finds it through its parent.
    QObject* owner = watched->property("tileIndex").isValid() ? watched : watched->parent();
    const QVariant index = owner ? owner->property("tileIndex") : QVariant();
    if (index.isValid() && index.toInt() < m_tiles.size()) {
        const int i = index.toInt();
        if (event->type() == QEvent::FocusIn) {
            selectTile(i);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // With Shift, Ctrl or Alt held, keys stay with the text edit, for example for
            // selecting and copying.
            if (!(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
                tileKey(i, key->key()))
                return true;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            selectTile(i);
            takeText();
            // The event ends here, so the text edit does not also select a word.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmSMSRecentMsgs::deleteClicked()
{
    if (recentShown()) {
        shell::MsgInfo(QStringLiteral("[최근문자함]은 메시지 삭제를 지원하지 않습니다. [내 보관함]만 가능합니다."));
        return;
    }
    if (m_selected < 0) {
        shell::MsgInfo(QStringLiteral("메시지를 선택후 삭제버튼을 누르세요."));
        return;
    }
    if (shell::MsgYesNo(QStringLiteral("정말 선택한 메시지를 지울까요?")) != shell::vbYes)
        return;
    // The store counts from 1. Tile order equals stored order in my box, the one box that gets
    // this far, so index 0 is message 1.
    DeleteMyMsg(m_selected + 1);
    LoadMsgList();
}

void FrmSMSRecentMsgs::keepClicked()
{
    if (m_selected < 0) {
        shell::MsgInfo(QStringLiteral("메시지를 선택후 보관버튼을 누르세요."));
        return;
    }
    // No reload follows, since the recent box on screen is unchanged.
    AddMyMsg(m_texts.at(m_selected));
    shell::MsgPlain(QStringLiteral("내 문자함에 보관하였습니다."));
}

void FrmSMSRecentMsgs::takeText()
{
    if (m_selected < 0) {
        shell::MsgPlain(QStringLiteral("메시지를 선택후 확인을 클릭하세요."));
        return;
    }
    // Set before accept, so ChosenText is ready when the caller's exec returns. Without a
    // selection the dialog stays open.
    m_chosen = m_texts.at(m_selected);
    accept();
}

} // namespace sms
