#include "platform/core/Cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {
namespace {

// Qt's converters keep state between calls (a trailing high surrogate or lead
// byte waits for the next call), so every call starts from a reset state.
// One converter per thread: the byte-width helpers run per keystroke.
QStringEncoder& Encoder()
{
    thread_local QStringEncoder encoder("windows-949");
    encoder.resetState();
    return encoder;
}

QStringDecoder& Decoder()
{
    thread_local QStringDecoder decoder("windows-949");
    decoder.resetState();
    return decoder;
}

} // namespace

QByteArray ToAnsi(const QString& text)
{
    // Unencodable characters (a surrogate pair counts as one) become one '?'.
    QByteArray bytes = Encoder().encode(text);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        bytes.append('?'); // a lone high surrogate at the end would otherwise vanish
    return bytes;
}

QString FromAnsi(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    // A lead byte at the very end would be held back waiting for its second
    // byte; a blank behind it makes the decoder emit it as a replacement
    // character (callers cutting byte strings rely on seeing it).
    QByteArray padded = bytes;
    padded.append(' ');
    QString text = Decoder().decode(padded);
    text.chop(1);
    return text;
}

} // namespace platform
