#pragma once
// The field finder of a list window's word search: the user checks the fields
// the word is sought in and chooses each field's match mode. The choice is
// kept per owner window in the per-user settings ("Config" /
// <owner>_<i> and <owner>_<i>_OP) and turned into the search condition by
// GetSQL. The owner makes one finder at its load, names itself with
// ParentName, adds its fields (AddFItem), marks the default ones
// (SelDefFItem), calls ReadSetting, and shows the finder modally when the
// user asks for it; closing only hides it.
#include <QDialog>
#include <QString>
#include <QVariantList>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace grid {

class FrmFindFldList : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFindFldList(QWidget* parent = nullptr);

    // One searchable field: its caption, its SQL field name (or names joined
    // by ","), and its default match operator ("*s*", "s*", "*s" or "=").
    void AddFItem(const QString& Caption, const QString& FieldName, const QString& opsql);
    // Checks field Index unless a check is stored for it.
    void SelDefFItem(int Index);
    // The settings prefix: the owner window's name.
    void ParentName(const QString& vNewValue);
    // Takes the stored checks and operators.
    void ReadSetting();
    int SelCount() const;
    // The condition over the checked fields ("" when none is checked), the
    // word's bound values appended to params in placeholder order. The owner
    // ANDs "(" + condition + ")" to its query.
    QString GetSQL(const QString& sFindWd, QVariantList& params) const;

    // The operator of field i ("" outside the fields).
    QString FieldOP(int i) const;

    QCheckBox* chkAll = nullptr;
    QPushButton* btnClose = nullptr;
    QListWidget* lstFindFld = nullptr; // the captions, a check box each
    QComboBox* cmbFindOP = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCurrentOP();
    void cmbFindOP_Click(int index);
    void lstFindFld_ItemCheck(QListWidgetItem* item);
    void chkAll_Click(bool checked);
    QString settingKey(int i) const;
    void storeCheck(int i);

    struct Field
    {
        QString fieldName;
        QString op;
    };
    std::vector<Field> m_fields; // parallel to lstFindFld's items
    QString m_parentName;
};

} // namespace grid
