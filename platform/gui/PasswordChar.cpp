#include "platform/gui/PasswordChar.h"

#include <QLineEdit>

namespace platform {

void SetPasswordChar(QLineEdit* box, QChar mask)
{
    box->setEchoMode(QLineEdit::Password);
    // The style decides the mask character; a style sheet names it for this box alone.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(mask.unicode()));
}

} // namespace platform
