#pragma once
// What the cash book windows share: the account combo and the opening of the
// cash book windows from the main frame.
class QComboBox;

namespace cashbook {

// An empty item, then every account name in name order (only the empty item
// after a failed query).
void FillAcntCombo(QComboBox* combo);

// Registers the cash book window and the cash report as child windows of the main frame.
void RegisterCashBookWindows();

} // namespace cashbook
