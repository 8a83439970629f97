/*
 * Wraps Qt's file and colour dialogs behind a replaceable object that Dialogs() hands out, and
 * translates bar-separated file filters into Qt's form on the way.
 */
#include "platform/gui/CommonDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace platform {
namespace {

class QtDialogs final : public CommonDialogs
{
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& fileName, const QString& filter) override
    {
        QString start = folder;
        // A bare file name is placed inside the folder; QDir::filePath leaves an absolute one
        // unchanged.
        if (!fileName.isEmpty())
            start = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
        const QString chosen = QFileDialog::getOpenFileName(parent, title, start, QtFileFilter(filter));
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen;
    }

    std::optional<QColor> chooseColor(QWidget* parent, const QString& title, const QColor& initial) override
    {
        const QColor chosen = QColorDialog::getColor(initial, parent, title);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }
};

// Not owned: whoever sets it keeps the object alive until another pointer or nullptr replaces it.
CommonDialogs* g_override = nullptr;

} // namespace

QString QtFileFilter(const QString& filter)
{
    // Text without a bar gives a single part, so the loop never runs and the result is empty.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs of description and patterns; a description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        // Trimming can leave blank entries: "*.bmp; ;*.jpg" keeps two patterns and becomes "(*.bmp
        // *.jpg)".
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        const QString description = parts[i].trimmed();
        const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        filters.append(description.isEmpty() ? list : description + QLatin1Char(' ') + list);
    }
    return filters.join(QLatin1String(";;"));
}

CommonDialogs& Dialogs()
{
    // Built on the first call, even when an override answers.
    static QtDialogs real;
    return g_override ? *g_override : real;
}

void SetDialogs(CommonDialogs* dialogs)
{
    g_override = dialogs;
}

} // namespace platform
