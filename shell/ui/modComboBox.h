#pragma once
// Combo-box helpers: focus keys, item-data lookups, list size.
class QComboBox;

namespace shell {

// Enter/Return or Right move the focus on as Tab would, Left moves it back; Up and Down stay with the list.
void CmbKeyToTab(int key);
// Index of the first item whose item data equals value, -1 when none; selects it when selectIt.
int CmbFindItemData(QComboBox* combo, long value, bool selectIt = false);
// Item data of the selected item, or defaultValue when none is selected.
long CmbGetItemData(QComboBox* combo, long defaultValue = 0);
// Total height (box plus open list) and width of the open list, both in twips.
void CmbSetSize(QComboBox* combo, long dropWidth, long height);

} // namespace shell
