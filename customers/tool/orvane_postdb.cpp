// Writes the sample postal-code database shipped with the program:
// orvane-postdb <file>. An existing file is left alone.
#include "customers/PostalDb.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane-postdb <file>\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(file))
        return 0;
    QString error;
    if (!customers::CreatePostDb(file, customers::SamplePostRows(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
