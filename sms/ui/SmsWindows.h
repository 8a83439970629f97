#pragma once
// Puts the SMS windows into the program: the sent-message report as the main
// frame's child window "FrmSMSRpt1", and the composer behind
// sms::OpenComposer (sms/ComposerHandOff.h). Called once at start.
#include <QStringList>

namespace sms {

void RegisterSmsWindows();
// The composer's side of OpenComposer: shows the composer (connecting it),
// hands over the numbers, logs in when nobody has, shows count and user.
bool ShowComposer(const QStringList& mobileNumbers);

} // namespace sms
