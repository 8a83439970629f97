/*
 * Turns messages, questions and error reports into a MsgBoxRequest and shows it. The Msg functions
 * fill in title, icon and buttons and call ShowMsgBox, which passes the request to the presenter
 * in g_presenter or, when that is null, to the built-in QMessageBox one. The answer travels back
 * as vbOK, vbYes or vbNo. Runtime errors are first formatted as one sentence and then take the
 * same path through MsgPlain.
 */
#include "shell/ui/modMsgBox.h"

#include "shell/startup/modMain.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace shell {
namespace {

// Makes the box wide enough for its whole title beside the title bar's icon
// and buttons, however short its text (the window manager's title font taken
// as a fifth wider than the box's). Called once the box's layout is complete.
void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // Multiplies before dividing to stay in whole numbers: a title 200 pixels wide asks for 200 *
    // 6 / 5 + 120 = 360.
    const int room = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 6 / 5 + 120;
    // The spacer has no height and spans all columns of a new last row, so it widens the box
    // without moving its contents. The layout takes ownership of it.
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Draws a request as a modal box over the active window; exec() does not return until the user has
// answered.
class QtMsgBoxPresenter final : public MsgBoxPresenter
{
public:
    int present(const MsgBoxRequest& r) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        if (r.buttons == MsgButtons::YesNo) {
            QPushButton* yes = box.addButton(QMessageBox::Yes);
            QPushButton* no = box.addButton(QMessageBox::No);
            // Any value other than vbYes makes No the default, including the vbOK that a request
            // holds when none was set.
            box.setDefaultButton(r.defaultButton == vbYes ? yes : no);
            // Escape and the title bar's close box count as No, so a question is agreed to only by
            // choosing Yes.
            box.setEscapeButton(no);
            keepTitleWhole(box);
            box.exec();
            return box.clickedButton() == yes ? vbYes : vbNo;
        }
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
        keepTitleWhole(box);
        box.exec();
        return vbOK;
    }
};

// Not owned: whoever sets a presenter keeps it alive until it is replaced or reset to null.
MsgBoxPresenter* g_presenter = nullptr;

QString orAppTitle(const QString& title)
{
    return title.isEmpty() ? g_sAppTitle : title;
}

} // namespace

void SetMsgBoxPresenter(MsgBoxPresenter* presenter)
{
    g_presenter = presenter;
}

int ShowMsgBox(const MsgBoxRequest& request)
{
    // Created on the first call and kept until the program ends.
    static QtMsgBoxPresenter real;
    return (g_presenter ? g_presenter : &real)->present(request);
}

void MsgInfo(const QString& prompt, const QString& title)
{
    ShowMsgBox({prompt, orAppTitle(title), MsgIcon::Information, MsgButtons::Ok, vbOK});
}

void MsgWarn(const QString& prompt, const QString& title)
{
    ShowMsgBox({prompt, orAppTitle(title), MsgIcon::Warning, MsgButtons::Ok, vbOK});
}

int MsgYesNo(const QString& prompt, const QString& title, bool yesIsDefault)
{
    return ShowMsgBox({prompt, orAppTitle(title), MsgIcon::Question, MsgButtons::YesNo, yesIsDefault ? vbYes : vbNo});
}

void MsgErr(const QString& context, long errorNumber, const QString& description)
{
    const QString text = context + QStringLiteral("\r\n오류번호 : ") + QString::number(errorNumber) +
                         QStringLiteral("\r\n오류내용 : ") + description;
    ShowMsgBox({text, QStringLiteral("오류"), MsgIcon::Warning, MsgButtons::Ok, vbOK});
}

void MsgPlain(const QString& text, const QString& title)
{
    ShowMsgBox({text, orAppTitle(title), MsgIcon::None, MsgButtons::Ok, vbOK});
}

QString RuntimeErrorText(long number, const QString& description, const QString& procedure, ErrKind kind,
                         const QString& objectName)
{
    // Indexed by the value of ErrKind, so the order must match the enumerators.
    static const char* const kinds[] = {"Module", "Form", "User Control"};
    // The number goes in first; the four texts then go in together, so a "%1" inside a description
    // is not taken for a placeholder. A null form in FormFocus ends as "Error 91 (...) in
    // procedure FormFocus of Module modFrmCtrl".
    return QStringLiteral("Error %1 (%2) in procedure %3 of %4 %5")
        .arg(number)
        .arg(description, procedure, QLatin1String(kinds[static_cast<int>(kind)]), objectName);
}

void ReportRuntimeError(long number, const QString& description, const QString& procedure, ErrKind kind,
                        const QString& objectName)
{
    MsgPlain(RuntimeErrorText(number, description, procedure, kind, objectName));
}

QString ObjectNotSetText()
{
    return QStringLiteral("Object variable or With block variable not set");
}

void ReportObjectNotSet(const QString& procedure, const QString& moduleName)
{
    ReportRuntimeError(kErrObjectNotSet, ObjectNotSetText(), procedure, ErrKind::Module, moduleName);
}

} // namespace shell
