#pragma once
// Whether a window shows its captions whole: every visible label, button,
// check box and option button, and every column-header caption of its grids,
// has room for its text's width in its own font (and a label for its lines'
// height). A text that does not fit is drawn cut off.
#include "grid/fpSpread.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>

namespace text_fit {

inline QString name(const QWidget* w)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()),
                                       w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName());
}

// A button's caption as drawn: "&&" shows "&", a single "&" marks the shortcut.
inline QString shownCaption(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline QString cut(const QWidget* w, const QString& text, int need, int room)
{
    return QStringLiteral("%1 \"%2\": needs %3 pixels, has %4").arg(name(w), text).arg(need).arg(room);
}

inline void checkLabel(const QLabel* label, QStringList& out)
{
    if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() ||
        (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text())))
        return;
    const QFontMetrics fm(label->font());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, fm.horizontalAdvance(line));
    const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
    const int width = room.width() - (h & (Qt::AlignLeft | Qt::AlignRight) ? indent : 0);
    if (widest > width)
        out << cut(label, label->text(), widest, width);
    // The lines' ink: the font's tall ascent and descent hold mostly blank room.
    int ink = 0;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            ink = qMax(ink, fm.tightBoundingRect(line).height());
    int first = 0, last = int(lines.size()) - 1;
    while (first < last && lines[first].trimmed().isEmpty())
        ++first;
    while (last > first && lines[last].trimmed().isEmpty())
        --last;
    // Blank lines above a top-aligned text (below a bottom-aligned one) push it
    // towards the other edge.
    const Qt::Alignment v = label->alignment() & Qt::AlignVertical_Mask;
    const int pushed = v & Qt::AlignTop ? first : v & Qt::AlignBottom ? int(lines.size()) - 1 - last : 0;
    const int height = ink + (last - first + pushed) * fm.lineSpacing();
    if (ink > 0 && height > room.height())
        out << QStringLiteral("%1 \"%2\": needs %3 pixels of height, has %4")
                   .arg(name(label), label->text())
                   .arg(height)
                   .arg(room.height());
}

inline void checkButton(const QAbstractButton* button, QStringList& out)
{
    const QString text = shownCaption(button->text());
    if (text.isEmpty())
        return;
    const QStyle* style = button->style();
    const QFontMetrics fm(button->font());
    int need = fm.horizontalAdvance(text);
    if (!button->icon().isNull())
        need += button->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        const bool check = qobject_cast<const QCheckBox*>(button);
        need += style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr,
                                   button) +
                style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                   nullptr, button);
    } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isFlat())
            return; // picture buttons draw their own caption
        need += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    } else {
        return;
    }
    if (need > button->width())
        out << cut(button, text, need, button->width());
}

// Each caption of the grid's column-header bands, over its spanned columns.
inline void checkGridHeader(const grid::fpSpread* grid, QStringList& out)
{
    const QHeaderView* header = grid->horizontalHeader();
    if (!header->isVisible())
        return;
    const QFontMetrics fm(header->font());
    for (int band = 0; band < qMax(1, grid->ColHeaderRows()); ++band) {
        const int row = band == 0 ? 0 : grid::HeaderRow(band);
        for (int col = 1; col <= grid->MaxCols(); ++col) {
            if (grid->ColHidden(col))
                continue;
            int anchorCol = col, anchorRow = row, cols = 1, rows = 1;
            grid->GetCellSpan(col, row, &anchorCol, &anchorRow, &cols, &rows);
            if (anchorCol != col || anchorRow != row)
                continue;
            int width = 0;
            for (int c = col; c < col + cols && c <= grid->MaxCols(); ++c)
                width += grid->ColHidden(c) ? 0 : grid->ColWidthPixels(c);
            const QString text = grid->Text(col, row);
            const int need = fm.horizontalAdvance(text) + 4; // the header's cell margins
            if (!text.isEmpty() && need > width)
                out << QStringLiteral("%1 column %2 \"%3\": needs %4 pixels, has %5")
                           .arg(name(grid))
                           .arg(col)
                           .arg(text)
                           .arg(need)
                           .arg(width);
        }
    }
}

// The captions of `window` that are cut off, one line each.
inline QStringList TextsCutOff(QWidget* window)
{
    QStringList out;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (const QWidget* w : all) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            checkLabel(label, out);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            checkButton(button, out);
        else if (const auto* grid = qobject_cast<const grid::fpSpread*>(w))
            checkGridHeader(grid, out);
    }
    return out;
}

// The English words of a text: runs of two or more Latin letters, less the
// names of keys that captions give ("F2" has none; "Esc", "Enter" are kept).
inline QStringList englishWords(const QString& text)
{
    static const QStringList keys = {QStringLiteral("Esc"),  QStringLiteral("Enter"), QStringLiteral("Tab"),
                                     QStringLiteral("Ctrl"), QStringLiteral("Alt"),   QStringLiteral("Shift"),
                                     QStringLiteral("Del"),  QStringLiteral("Space")};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList words;
    for (const QRegularExpressionMatch& m : word.globalMatch(shownCaption(text))) {
        if (!keys.contains(m.captured(), Qt::CaseInsensitive))
            words << m.captured();
    }
    return words;
}

// Every caption the user reads in `window`: its title, labels, buttons,
// group titles, tabs, menus and grid column headers, each as "where: text".
inline QStringList ShownTexts(QWidget* window)
{
    QStringList out;
    out << QStringLiteral("window title: ") + window->windowTitle();
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->pixmap().isNull())
                out << name(w) + QStringLiteral(": ") + label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            out << name(w) + QStringLiteral(": ") + button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            out << name(w) + QStringLiteral(": ") + group->title();
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out << name(w) + QStringLiteral(": ") + tabs->tabText(i);
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
            for (const QAction* menu : bar->actions()) {
                out << name(w) + QStringLiteral(": ") + menu->text();
                if (menu->menu())
                    for (const QAction* item : menu->menu()->actions())
                        if (item->isVisible())
                            out << name(w) + QStringLiteral(" ") + shownCaption(menu->text()) + QStringLiteral(": ") +
                                       item->text();
            }
        } else if (const auto* grid = qobject_cast<const grid::fpSpread*>(w)) {
            if (!grid->horizontalHeader()->isVisible())
                continue;
            for (int band = 0; band < qMax(1, grid->ColHeaderRows()); ++band)
                for (int col = 1; col <= grid->MaxCols(); ++col)
                    if (!grid->ColHidden(col))
                        out << name(w) + QStringLiteral(" column %1: ").arg(col) +
                                   grid->Text(col, band == 0 ? 0 : grid::HeaderRow(band));
        }
    }
    return out;
}

// The captions of `window` holding English words, "where: text" each, less
// those of the places named in `allowed` (the part of a ShownTexts line before
// ": "; "*" allows the whole window).
inline QStringList TextsInEnglish(QWidget* window, const QStringList& allowed = {})
{
    QStringList out;
    if (allowed.contains(QStringLiteral("*")))
        return out;
    for (const QString& shown : ShownTexts(window)) {
        const qsizetype colon = shown.indexOf(QStringLiteral(": "));
        if (!englishWords(shown.mid(colon + 2)).isEmpty() && !allowed.contains(shown.left(colon)))
            out << shown;
    }
    return out;
}

} // namespace text_fit
