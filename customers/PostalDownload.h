#pragma once
// Downloads one file over HTTP, waiting (with the user interface alive) until
// it is done, failed, too large, too slow or cancelled. The file is written
// only when the whole body arrived with status 200; otherwise nothing of it
// is left behind.
#include <QString>

#include <functional>

namespace customers {

struct DownloadOptions
{
    int timeoutMs = 60000;          // without any data arriving
    int totalTimeoutMs = 600000;    // for the whole download, however the data trickles
    qint64 maxBytes = 64ll << 20;   // a larger body (announced or received) is refused
    std::function<void(qint64 received, qint64 total)> progress;
    std::function<bool()> cancelled; // asked while waiting; true stops the download
};

bool DownloadFile(const QString& url, const QString& localFile, const DownloadOptions& options = {});

} // namespace customers
