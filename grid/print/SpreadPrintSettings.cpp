#include "grid/print/SpreadPrintSettings.h"

#include "grid/fpSpread.h"

namespace grid::print {

namespace {

// Lives as a child of the grid, so the settings end with it.
class SettingsHolder : public QObject
{
public:
    explicit SettingsHolder(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("printSettings")); }
    SpreadPrintSettings settings;
};

} // namespace

SpreadPrintSettings& PrintSettingsOf(fpSpread& grid)
{
    for (QObject* child : grid.children())
        if (auto* holder = dynamic_cast<SettingsHolder*>(child))
            return holder->settings;
    return (new SettingsHolder(&grid))->settings;
}

} // namespace grid::print
