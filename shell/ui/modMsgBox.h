#pragma once
// Message boxes of the main program. Every box goes through ShowMsgBox, the
// one seam that tests replace to script answers and record what was shown.
#include <QString>

class QWidget;

namespace shell {

enum class MsgIcon { None, Information, Warning, Question, Critical };
enum class MsgButtons { Ok, YesNo };

inline constexpr int vbOK = 1;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

struct MsgBoxRequest
{
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = vbOK; // vbOK, vbYes or vbNo
};

class MsgBoxPresenter
{
public:
    virtual ~MsgBoxPresenter() = default;
    // Shows the box and returns vbOK, vbYes or vbNo.
    virtual int present(const MsgBoxRequest& request) = 0;
};

// Replaces the presenter; nullptr restores the real boxes.
void SetMsgBoxPresenter(MsgBoxPresenter* presenter);
int ShowMsgBox(const MsgBoxRequest& request);

// An empty title means the program title.
void MsgInfo(const QString& prompt, const QString& title = {});
void MsgWarn(const QString& prompt, const QString& title = {});
int MsgYesNo(const QString& prompt, const QString& title = {}, bool yesIsDefault = false);
// Reports an error being handled: context, "오류번호 : n", "오류내용 : text"; title "오류".
void MsgErr(const QString& context, long errorNumber, const QString& description);
// A box with OK only, no icon, the program title (or `title`).
void MsgPlain(const QString& text, const QString& title = {});

// "Error n (description) in procedure P of Module M" in a plain box.
enum class ErrKind { Module, Form, UserControl };
QString RuntimeErrorText(long number, const QString& description, const QString& procedure, ErrKind kind,
                         const QString& objectName);
void ReportRuntimeError(long number, const QString& description, const QString& procedure, ErrKind kind,
                        const QString& objectName);

// The error of a call whose object is not there: no window or control was
// passed, or the database connection is not open.
inline constexpr long kErrObjectNotSet = 91;
QString ObjectNotSetText();
// ReportRuntimeError with that error, for `procedure` of module `moduleName`.
void ReportObjectNotSet(const QString& procedure, const QString& moduleName);

} // namespace shell
