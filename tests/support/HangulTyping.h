#pragma once
// Types Hangul into the focused widget as an input method does (fcitx5 with
// its Hangul engine): each syllable grows in pre-edit, and a finished syllable
// is committed in the same event that carries the first pre-edit of the next
// one; the last syllable is committed alone when the word ends.
//
// Like a real input context, a change of the focus object while a syllable is
// being composed resets the input method: the syllable in pre-edit is dropped
// and the keys typed for the rest of it are lost with it.
//
//   HangulTyping ime;
//   ime.type({{"ㅇ", "우", "워", "월"}, {"ㅅ", "세"}}); // 월세
//   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMetaObject>
#include <QStringList>

namespace testing_support {

class HangulTyping
{
public:
    HangulTyping()
    {
        m_watch = QObject::connect(qApp, &QGuiApplication::focusObjectChanged, [this](QObject* now) {
            if (m_preedit.isEmpty())
                return;
            ++m_resets;
            m_preedit.clear();
            m_lost = true;
            if (now) {
                QInputMethodEvent clear;
                QCoreApplication::sendEvent(now, &clear);
            }
        });
    }
    ~HangulTyping() { QObject::disconnect(m_watch); }
    HangulTyping(const HangulTyping&) = delete;
    HangulTyping& operator=(const HangulTyping&) = delete;

    // Each syllable as the pre-edits it grows through; ends with the last one committed.
    void type(const QList<QStringList>& syllables)
    {
        for (const QStringList& syllable : syllables) {
            m_lost = false;
            for (qsizetype i = 0; i < syllable.size(); ++i) {
                if (m_lost)
                    break;
                send(i == 0 ? m_pending : QString(), syllable.at(i));
            }
            m_pending = m_lost ? QString() : syllable.last();
        }
        endWord();
    }

    // Commits the syllable in pre-edit, as the engine does before it passes on
    // a key it does not compose (Enter, a digit, an arrow).
    void endWord()
    {
        if (!m_preedit.isEmpty())
            send(m_pending, {});
        m_pending.clear();
    }

    // Starts a word and leaves its last syllable in pre-edit.
    void compose(const QList<QStringList>& syllables)
    {
        for (const QStringList& syllable : syllables) {
            for (qsizetype i = 0; i < syllable.size(); ++i)
                send(i == 0 ? m_pending : QString(), syllable.at(i));
            m_pending = syllable.last();
        }
    }

    // How often a focus change reset a composition.
    int resets() const { return m_resets; }

private:
    void send(const QString& commit, const QString& preedit)
    {
        QObject* target = QGuiApplication::focusObject();
        if (!target)
            return;
        QList<QInputMethodEvent::Attribute> attributes;
        if (!preedit.isEmpty())
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1);
        QInputMethodEvent event(preedit, attributes);
        if (!commit.isEmpty())
            event.setCommitString(commit);
        m_preedit = preedit;
        QCoreApplication::sendEvent(target, &event);
    }

    QMetaObject::Connection m_watch;
    QString m_preedit;
    QString m_pending;
    bool m_lost = false;
    int m_resets = 0;
};

} // namespace testing_support
