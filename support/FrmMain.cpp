/*
 * Builds the main window in three boxes, a link column spanning two rows and the support and lower
 * boxes beside it, and wires the buttons to the commands of FrmMain. The constructor sets the font
 * first, then builds the boxes, then fills the name panel and the backup list that the builders
 * created, and fixes the size last. The link buttons share one handler and are told apart by an
 * index that also selects their caption. The delete button is the exception to the clicked()
 * wiring: its mouse presses go through the event filter.
 */
#include "support/FrmMain.h"

#include "shell/db/InstallSettings.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modGoURL.h"
#include "support/DialogLook.h"
#include "support/FrmZoom_Image.h"
#include "support/modRegedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace support {
namespace {

// The web links from top to bottom, by their index.
const int kLinkOrder[] = {4, 0, 1, 5, 6, 3, 2, 8, 9};

// The index is the link's identity, not its position: it picks the caption here, names the button
// in buildLinks and selects the target in btnHomePage_Click. There is no 7, here or in kLinkOrder;
// an index without a case gives a null string and so a button without text.
QString LinkCaption(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("회원가입");
    case 1:
        return QStringLiteral("F A Q");
    case 2:
        return QStringLiteral("동 영 상");
    case 3:
        return QStringLiteral("제품소개 다운로드");
    case 4:
        return QStringLiteral("Velsa소프트");
    case 5:
        return QStringLiteral("고객센터");
    case 6:
        return QStringLiteral("제품 A/S요청답변");
    case 8:
        return QStringLiteral("용지견본주문");
    case 9:
        return QStringLiteral("하드웨어쇼핑몰");
    }
    return {};
}

// Without a colour argument the QColor is invalid and the label keeps its inherited palette. Bold
// also enlarges the text by 2 points, so a 10-point font becomes 12; this needs a font sized in
// points, as pointSizeF() is -1 for one sized in pixels.
QLabel* ContactLine(const QString& text, QWidget* parent, const QColor& colour = {}, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    if (colour.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
    }
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 2);
        label->setFont(f);
    }
    return label;
}

} // namespace

// An arg() call fills the lowest-numbered marker still left, so the calls must stay in the order
// of the text. The host goes in last, so a percent sign in it cannot be taken for a marker.
QString MainCaption(int major, int minor, int revision, const QString& webHost)
{
    return QStringLiteral("Velsa Soft  Tessaly Ver.%1.%2.%3     홈페이지 -%4")
        .arg(major)
        .arg(minor)
        .arg(revision)
        .arg(webHost);
}

FrmMain::FrmMain(const InstallFacts& facts, QWidget* parent) : QWidget(parent), m_facts(facts)
{
    setObjectName(QStringLiteral("FrmMain"));
    // CustomizeWindowHint drops the default title bar buttons, so just those listed appear:
    // minimize and close, but no maximize, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing the window also deletes it, so it has to be created with new, and its pointer must
    // not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(
        MainCaption(ORVANE_VERSION_MAJOR, ORVANE_VERSION_MINOR, ORVANE_VERSION_PATCH, shell::Install().webHost));
    QFont font(QStringLiteral("굴림"));
    font.setPointSizeF(10);
    // Set before the boxes are built: ContactLine and the builders copy the font a child has
    // inherited and alter that copy, so a later change here would not fully reach those children.
    setFont(WithInstalledFamilyFirst(font));

    auto* grid = new QGridLayout(this);
    grid->addWidget(buildLinks(), 0, 0, 2, 1);
    grid->addWidget(buildSupport(), 0, 1);
    grid->addWidget(buildLower(), 1, 1);
    grid->setColumnStretch(1, 1);

    // pnlName and cmbReg are null until buildSupport() and buildLower() have run, so both are
    // filled after the grid is complete.
    pnlName->setText(m_facts.displayName);
    LoadRegBackupList();

    shell::CommonFormDesign(this, true);
    // Comes last because the size hint counts once all controls are in place. At 96 dpi, where a
    // pixel is 15 twips, 14385 x 8955 is 959 x 597 outside and 953 x 571 inside the frame; a
    // larger size hint wins.
    FixDesignedSize(this, 14385, 8955);
}

// Creates a button owned by `parent` but neither places nor connects it; the builders do both. The
// height of 40 is a minimum they may raise afterwards, as buildLinks does with 46.
QPushButton* FrmMain::button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(40);
    b->setAutoDefault(false);
    return b;
}

QWidget* FrmMain::buildLinks()
{
    auto* box = new QGroupBox(QStringLiteral("홈페이지 바로가기"), this);
    box->setObjectName(QStringLiteral("fraHomePage"));
    box->setMinimumWidth(200);
    auto* column = new QVBoxLayout(box);
    // Follows kLinkOrder, so the top button is btnHomePage4 and the next btnHomePage0.
    for (int index : kLinkOrder) {
        QPushButton* b = button(QStringLiteral("btnHomePage%1").arg(index), LinkCaption(index), box);
        b->setMinimumHeight(46);
        if (index == 4) {
            QPalette pal = b->palette();
            pal.setColor(QPalette::Button, QColor(192, 192, 192));
            b->setPalette(pal);
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(b, &QPushButton::clicked, this, [this, index] { btnHomePage_Click(index); });
        column->addWidget(b);
    }
    return box;
}

// Besides returning the box, this sets pnlName and btnReDelDB, which the constructor and
// eventFilter rely on. `b` is reused from button to button; the box owns them, so no pointer needs
// keeping.
QWidget* FrmMain::buildSupport()
{
    auto* box = new QGroupBox(QStringLiteral("A/S 및 업데이트"), this);
    box->setObjectName(QStringLiteral("fraAS"));
    auto* grid = new QGridLayout(box);
    pnlName = new shell::SSPanel(box);
    pnlName->setObjectName(QStringLiteral("pnlName"));
    pnlName->setAlignment(Qt::AlignCenter);
    pnlName->setMinimumHeight(34);
    QFont big = pnlName->font();
    big.setPointSizeF(13);
    big.setBold(true);
    pnlName->setFont(big);
    grid->addWidget(pnlName, 0, 0, 1, 2);

    QPushButton* b = button(QStringLiteral("btnRemote"), QStringLiteral("원격지원서비스"), box);
    connect(b, &QPushButton::clicked, this, [] { shell::GoRemoteSupport(); });
    grid->addWidget(b, 1, 0);
    b = button(QStringLiteral("btnInstall"), QStringLiteral("최신버전업데이트"), box);
    connect(b, &QPushButton::clicked, this, &FrmMain::btnInstall_Click);
    grid->addWidget(b, 1, 1);
    b = button(QStringLiteral("btnAS"), QStringLiteral("DB AS접수"), box);
    connect(b, &QPushButton::clicked, this, &FrmMain::btnAS_Click);
    grid->addWidget(b, 2, 0);
    b = button(QStringLiteral("btnADO"), QStringLiteral("DB접속테스트"), box);
    connect(b, &QPushButton::clicked, this, &FrmMain::btnADO_Click);
    grid->addWidget(b, 2, 1);
    b = button(QStringLiteral("btnTime"), QStringLiteral("컴퓨터 시간 설정"), box);
    connect(b, &QPushButton::clicked, this, &FrmMain::btnTime_Click);
    grid->addWidget(b, 3, 0);
    b = button(QStringLiteral("btnTask"), QStringLiteral("작업관리자"), box);
    connect(b, &QPushButton::clicked, this, &FrmMain::btnTask_Click);
    grid->addWidget(b, 3, 1);
    // Deleting reacts to the mouse press alone (which button, whether Shift is held); see eventFilter.
    btnReDelDB = button(QStringLiteral("btnReDelDB"), QStringLiteral("레지스트리 삭제"), box);
    // The filter sees the button's events before the button does. clicked() stays unconnected
    // because it reports neither the mouse button nor the held keys, which decide what gets
    // deleted.
    btnReDelDB->installEventFilter(this);
    grid->addWidget(btnReDelDB, 4, 0);
    b = button(QStringLiteral("btnRegedit"), QStringLiteral("레지스트리 편집기"), box);
    connect(b, &QPushButton::clicked, this, &FrmMain::btnRegedit_Click);
    grid->addWidget(b, 4, 1);
    return box;
}

// Stacks three rows: the restore command with its file list, a nested row of buttons, and a nested
// grid of contact lines. The nested layouts hold no widgets of their own; the labels and buttons
// belong to the box. Sets cmbReg, which LoadRegBackupList needs.
QWidget* FrmMain::buildLower()
{
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("fraEtc"));
    auto* grid = new QGridLayout(box);

    QPushButton* b = button(QStringLiteral("btnRegBackup"), QStringLiteral("환경설정 복원"), box);
    b->setMinimumWidth(150);
    connect(b, &QPushButton::clicked, this, &FrmMain::btnRegBackup_Click);
    grid->addWidget(b, 0, 0);
    cmbReg = new QComboBox(box);
    cmbReg->setObjectName(QStringLiteral("cmbReg"));
    // Editable, so the text may be a name that is not in the list; btnRegBackup_Click checks it
    // before use.
    cmbReg->setEditable(true);
    cmbReg->setMinimumHeight(32);
    grid->addWidget(cmbReg, 0, 1);
    b = button(QStringLiteral("btnCom"), QStringLiteral("본체뒷면 사진"), box);
    b->setMinimumWidth(150);
    connect(b, &QPushButton::clicked, this, [this] { FrmZoom_Image::ShowPicture(0, this); });
    grid->addWidget(b, 0, 2);

    auto* row = new QHBoxLayout;
    b = button(QStringLiteral("TessalyUp"), QStringLiteral("Tessaly 재설치"), box);
    connect(b, &QPushButton::clicked, this, &FrmMain::TessalyUp_Click);
    row->addWidget(b);
    b = button(QStringLiteral("btnNorrel"), QStringLiteral("Norrel 설치"), box);
    connect(b, &QPushButton::clicked, this, [] {
        shell::GoURL(QStringLiteral("http://") + shell::Install().webHost + QStringLiteral("/download/norrel.exe"),
                     QStringLiteral("Norrel를 설치 하시겠습니까?"), false);
    });
    row->addWidget(b);
    b = button(QStringLiteral("btnKeyBoard"), QStringLiteral("키보드 모형도"), box);
    connect(b, &QPushButton::clicked, this, [this] { FrmZoom_Image::ShowPicture(1, this); });
    row->addWidget(b);
    grid->addLayout(row, 1, 0, 1, 3);

    auto* contact = new QGridLayout;
    contact->addWidget(ContactLine(QStringLiteral("Velsa 소프트"), box, {}, true), 0, 0);
    contact->addWidget(ContactLine(QStringLiteral("서울특별시 구로구 디지털로 000"), box), 1, 0);
    contact->addWidget(ContactLine(QStringLiteral("벨사빌딩 5층 (우 08390)"), box), 2, 0);
    contact->addWidget(ContactLine(QStringLiteral("대표전화 : 1588-0000"), box, QColor(0, 0, 255), true), 3, 0);
    contact->addWidget(ContactLine(QStringLiteral("팩스 : 02-000-0000"), box), 4, 0);
    contact->addWidget(ContactLine(QStringLiteral("국민은행 000000-00-000000 (예금주: 벨사소프트)"), box), 1, 1);
    contact->addWidget(ContactLine(QStringLiteral("농협 000-0000-0000-00 (예금주: 벨사소프트)"), box), 2, 1);
    contact->addWidget(ContactLine(QStringLiteral("업무시간 : 평  일 9시 ~ 18시"), box), 3, 1);
    contact->addWidget(ContactLine(QStringLiteral("                 토요일 9시 ~ 13시"), box), 4, 1);
    contact->addWidget(ContactLine(QStringLiteral("점심시간 : 12시30분 ~ 13시30분"), box, QColor(0, 0, 255)), 5, 1);
    b = button(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), box);
    b->setMinimumWidth(120);
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    contact->addWidget(b, 5, 2, Qt::AlignRight);
    contact->setColumnStretch(2, 1);
    grid->addLayout(contact, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return box;
}

// Clears first, so a repeated call does not list files twice. When there is no newest file in the
// list, indexOf() gives -1, which leaves the box without a current entry; btnRegBackup_Click then
// finds no name and says so.
void FrmMain::LoadRegBackupList()
{
    cmbReg->clear();
    const BackupList list = ListRegBackups(RegBackupFolder());
    cmbReg->addItems(list.names);
    // The newest file becomes the current entry, not only the edit text: the
    // opened list then starts on it and Enter there keeps it.
    cmbReg->setCurrentIndex(list.names.indexOf(list.newest));
}

} // namespace support
