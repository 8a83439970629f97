/*
 * Registers itself as the message box presenter, so that box requests reach present() and get
 * their code back at once.
 */
#include "tests/support/ScriptedMsgBox.h"

namespace testing_support {

ScriptedMsgBox::ScriptedMsgBox()
{
    shell::SetMsgBoxPresenter(this);
}

ScriptedMsgBox::~ScriptedMsgBox()
{
    shell::SetMsgBoxPresenter(nullptr);
}

void ScriptedMsgBox::answer(std::initializer_list<int> codes)
{
    for (int c : codes)
        m_answers.enqueue(c);
}

QStringList ScriptedMsgBox::texts() const
{
    QStringList out;
    for (const auto& r : m_shown)
        out << r.text;
    return out;
}

int ScriptedMsgBox::present(const shell::MsgBoxRequest& request)
{
    m_shown.append(request);
    // Runs before the queue is read, so the callback can still call answer() for this very box.
    if (onShow)
        onShow(request);
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    return request.defaultButton;
}

} // namespace testing_support
