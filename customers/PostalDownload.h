#pragma once
// Downloads one file over HTTP, waiting (with the user interface alive) until
// it is done, failed or timed out. The file is written only when the whole
// body arrived with status 200.
#include <QString>

#include <functional>

namespace customers {

struct DownloadOptions
{
    int timeoutMs = 60000; // without any data arriving
    std::function<void(qint64 received, qint64 total)> progress;
};

bool DownloadFile(const QString& url, const QString& localFile, const DownloadOptions& options = {});

} // namespace customers
