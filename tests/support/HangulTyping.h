#pragma once
// Types Hangul into the focused widget as an input method does (fcitx5 with
// its Hangul engine): each syllable grows in pre-edit; a finished syllable is
// committed together with the first pre-edit of the next one, either in one
// event or (`splitCommit`) in two, the commit first; the last syllable is
// committed alone when the word ends (before the engine passes a key on).
//
// Like a real input context, a change of the focus object while the engine is
// composing resets it: the syllable it is working on is dropped, with the keys
// typed for the rest of it.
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
    explicit HangulTyping(bool splitCommit = false) : m_split(splitCommit)
    {
        m_watch = QObject::connect(qApp, &QGuiApplication::focusObjectChanged, [this](QObject* now) {
            if (!m_composing)
                return;
            ++m_resets;
            m_composing = false;
            m_lost = true;
            m_pending.clear();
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
        compose(syllables);
        endWord();
    }

    // Starts a word and leaves its last syllable in pre-edit.
    void compose(const QList<QStringList>& syllables)
    {
        for (const QStringList& syllable : syllables) {
            m_lost = false;
            for (qsizetype i = 0; i < syllable.size() && !m_lost; ++i) {
                if (i > 0 || m_pending.isEmpty()) {
                    send({}, syllable.at(i));
                } else if (m_split) {
                    send(m_pending, {});
                    if (!m_lost)
                        send({}, syllable.at(i));
                } else {
                    send(m_pending, syllable.at(i));
                }
            }
            m_pending = m_lost ? QString() : syllable.last();
        }
    }

    // Commits the syllable in pre-edit, as the engine does before it passes on
    // a key it does not compose (Enter, a digit, an arrow).
    void endWord()
    {
        const QString last = m_pending;
        m_pending.clear();
        m_composing = false;
        if (!last.isEmpty())
            send(last, {});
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
        // The engine is composing from the first key of a word until its last commit.
        if (!preedit.isEmpty())
            m_composing = true;
        QCoreApplication::sendEvent(target, &event);
    }

    QMetaObject::Connection m_watch;
    bool m_split = false;
    bool m_composing = false;
    QString m_pending;
    bool m_lost = false;
    int m_resets = 0;
};

} // namespace testing_support
