#pragma once
// Replaces the message boxes for the lifetime of the object: every box is
// recorded, and answered from the script (or with its default button).
#include "shell/ui/modMsgBox.h"
#include "tests/support/QtPrinters.h"

#include <QList>
#include <QQueue>
#include <functional>

namespace testing_support {

class ScriptedMsgBox final : public shell::MsgBoxPresenter
{
public:
    ScriptedMsgBox();
    ~ScriptedMsgBox() override;

    // The next boxes are answered with these codes, in order.
    void answer(std::initializer_list<int> codes);
    // Called for every box while it is "open" (after recording, before answering).
    std::function<void(const shell::MsgBoxRequest&)> onShow;

    const QList<shell::MsgBoxRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    const shell::MsgBoxRequest& last() const { return m_shown.last(); }
    void clear() { m_shown.clear(); }

    int present(const shell::MsgBoxRequest& request) override;

private:
    QList<shell::MsgBoxRequest> m_shown;
    QQueue<int> m_answers;
};

} // namespace testing_support
