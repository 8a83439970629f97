/*
 * Converts designed positions in twips to pixels and then sizes the dialog around what was placed.
 * Every Place call must come before FitDialog, which reads the children's geometry once and fixes
 * the size.
 */
#include "grid/print/PrintWindowLayout.h"

#include "shell/ui/Twips.h"

#include <QDialog>

namespace grid::print {

namespace {

constexpr int Gap = 6;

// Grows `parent` so that its visible children fit; returns its new size.
QSize growToChildren(QWidget* parent, QSize size)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child not shown yet also counts as hidden, so only one hidden explicitly is left out;
        // otherwise a dialog measured before it opens would ignore its controls.
        if (child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        // Inner containers grow first, so the parent measures their final size.
        if (!child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            child->resize(growToChildren(child, child->size()));
        size = size.expandedTo(QSize(child->geometry().right() + Gap, child->geometry().bottom() + Gap));
    }
    return size;
}

} // namespace

void Place(QWidget* w, int left, int top, int width, int height)
{
    const QSize hint = w->sizeHint();
    const int pw = width > 0 ? qMax(shell::TwipsToPixelsX(width), hint.width()) : hint.width();
    const int ph = height > 0 ? qMax(shell::TwipsToPixelsY(height), hint.height()) : hint.height();
    w->setGeometry(shell::TwipsToPixelsX(left), shell::TwipsToPixelsY(top), pw, ph);
}

void FitDialog(QDialog* dlg, int widthTwips, int heightTwips)
{
    const QSize design(shell::TwipsToPixelsX(widthTwips) - 6, shell::TwipsToPixelsY(heightTwips) - 26);
    dlg->setFixedSize(growToChildren(dlg, design));
}

} // namespace grid::print
