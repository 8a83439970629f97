/*
 * Fetches a URL into a local file and returns when the transfer is over, while a local event loop
 * keeps the windows responsive. Chunks go into a QSaveFile as they arrive, so the named file
 * appears at the final commit. Size limit, total time and cancelling all end in `stop`, which
 * marks the download as failed and aborts the reply; the reply's finished signal then ends the
 * loop.
 */
#include "customers/PostalDownload.h"

#include "platform/core/IniFile.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace customers {

bool DownloadFile(const QString& url, const QString& localFile, const DownloadOptions& options)
{
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setTransferTimeout(options.timeoutMs);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QSaveFile out(localFile);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QNetworkReply* reply = manager.get(request);
    bool failed = false;
    qint64 received = 0;
    auto stop = [&] {
        // Set before abort(), which emits finished and may run other slots at once; `take` then
        // ignores what is still buffered.
        failed = true;
        reply->abort();
    };
    auto take = [&] {
        if (failed)
            return;
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // A body of exactly maxBytes is accepted. A short write, as on a full disk, ends the
        // download as well.
        if (received > options.maxBytes || out.write(chunk) != chunk.size())
            stop();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        // Refuses a body that is announced as too large before it is transferred. Without the
        // header, the count in `take` applies.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > options.maxBytes)
            stop();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    if (options.progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, options.progress);

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer total;
    total.setSingleShot(true);
    QObject::connect(&total, &QTimer::timeout, reply, stop);
    total.start(options.totalTimeoutMs);
    QTimer cancelCheck;
    if (options.cancelled) {
        QObject::connect(&cancelCheck, &QTimer::timeout, reply, [&] {
            if (!failed && options.cancelled())
                stop();
        });
        cancelCheck.start(50);
    }
    // If the reply had already finished, its signal would have passed before the loop ran, and
    // exec() would wait without end.
    if (!reply->isFinished())
        loop.exec();
    total.stop();
    cancelCheck.stop();

    // Fetches what came after the last readyRead. This may still exceed the limit and set
    // `failed`, so it has to precede the computation of `ok`.
    if (!failed)
        take();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !failed && reply->error() == QNetworkReply::NoError && status == 200;
    // Nothing the reply still sends may reach the caller's progress or this frame.
    reply->disconnect();
    reply->deleteLater();
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    return platform::CommitWhole(out);
}

} // namespace customers
