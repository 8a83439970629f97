#pragma once
// Puts the SMS windows into the program: the sent-message report as the main
// frame's child window "FrmSMSRpt1", and the composer behind
// sms::OpenComposer (sms/ComposerHandOff.h). Called once at start.
#include <QStringList>

class QWidget;

namespace sms {

class frmOrvane;

void RegisterSmsWindows();
// The composer's side of OpenComposer: shows the composer (connecting it),
// hands over the numbers (the list becomes them when `replaceList`), logs in
// when nobody has, shows count and user.
bool ShowComposer(const QStringList& mobileNumbers, bool replaceList);
// Its two steps, for a caller that hands over and logs in itself: the open
// composer brought to the front (made and connected when needed), nullptr
// when it could not connect and closed itself; and the SMS login dialog,
// modal over `owner`, true on a good login.
frmOrvane* BringUpComposer();
bool RunSmsLogin(QWidget* owner);

} // namespace sms
