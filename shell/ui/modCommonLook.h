#pragma once
// The common look of a window at load and the lookups that many windows
// share: the customer group lists and the postal-code search.
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QWidget;

namespace shell {

// The main frame (frmMain) registers itself; its icon is every window's icon
// and it owns the modal dialogs opened from its child windows.
void SetMainWindow(QWidget* mainWindow);
QWidget* MainWindow();

// Gives frm the main window's icon (bIcon) and, while g_bUseColorScheme is
// on, the colour scheme of its 3D panels and buttons.
void CommonFormDesign(QWidget* frm, bool bIcon);

// Fills cmb with the group names of group1 (iKind 0) or group2 (iKind 1),
// ordered by name, each with its seq as item data; "[전체]" (data 0) first
// when bAll. Selects item iIndex when there is one, otherwise nothing.
// False after a failed query (already reported).
bool FillGroupCombo(QComboBox* cmb, int iKind, int iIndex, bool bAll);

// The postal-code search window as the lookups use it.
class ZipLookup
{
public:
    virtual ~ZipLookup() = default;
    // 0 nothing found, 1 exactly one address found and taken, 2 the user chooses in the window.
    virtual int initForm(const QString& sData) = 0;
    virtual QString post() const = 0;
    virtual QString addr() const = 0;
    // Shows the window modally (through ShowModalOwned).
    virtual void showModal(QWidget* owner) = 0;
};
// Makes a loaded postal-code window; nullptr when it could not load (it has
// told the user why).
using ZipLookupFactory = std::function<std::unique_ptr<ZipLookup>()>;
void SetZipLookupFactory(ZipLookupFactory factory);

// The postal-code database of the search window.
QString ZipDatabasePath();

// True when a postal code and an address were chosen for sWord.
bool ZipSearch(const QString& sWord, QString& sPost, QString& sAddr);
// Searches with txtZip's text; on a choice fills txtZip and txtAddr and moves
// the focus to ctlNext, otherwise puts it back into txtZip. The boxes are
// read and written through their "text" property.
bool FillZipAddr(QWidget* txtZip, QWidget* txtAddr, QWidget* ctlNext);

// Shows frm modally, centred on its owner unless it placed itself; a child
// window of the main frame hands the ownership to the main window. Returns the
// dialog's result.
int ShowModalOwned(QDialog* frm, QWidget* owner);

} // namespace shell
