/*
 * Builds SQL search conditions from a field entry, a typed word and a match-mode text, and fills
 * the lists that offer those modes. FindOPOf cuts the operator out of the chosen entry,
 * MakeMatchExpr turns it into an expression with one placeholder, and MakeFindCond joins that to
 * the field names. The caller must bind params in the order they were appended.
 */
#include "grid/modDBMS_comn.h"

#include "controls/HCCombo.h"
#include "shell/rules/modString.h"
#include "shell/ui/modComboBox.h"
#include "shell/ui/modMsgBox.h"

#include <QComboBox>

namespace modDBMS_comn {
namespace {

constexpr long ListWidthTwips = 2500;
constexpr long ListHeightTwips = 2000;

} // namespace

const QStringList& FindOPEntries()
{
    // The operator has to fit in the first three characters, so short ones are padded: "=  : ..."
    // is cut to "=  " and trimmed to "=".
    static const QStringList entries{QStringLiteral("*s*: 검색어를 포함"), QStringLiteral("s* : 검색어로 시작"),
                                     QStringLiteral("*s : 검색어로 끝남"), QStringLiteral("=  : 검색어와 일치")};
    return entries;
}

QString FindOPOf(const QString& entry)
{
    return entry.left(3).trimmed();
}

bool IsFindOP(const QString& op)
{
    return op == OpContains || op == OpBegins || op == OpEnds || op == OpEquals;
}

QString MakeMatchExpr(const QString& op, const QString& word, QVariantList& params)
{
    // The escape character named here must be the one the shell helpers put before wildcards in
    // the word.
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    if (op == OpContains) {
        params << shell::LikeContains(word);
        return like;
    }
    if (op == OpBegins) {
        params << shell::EscapeLike(word) + QStringLiteral("%");
        return like;
    }
    if (op == OpEnds) {
        params << QStringLiteral("%") + shell::EscapeLike(word);
        return like;
    }
    if (op == OpEquals) {
        // No pattern is involved, so the word is bound unescaped.
        params << word;
        return QStringLiteral(" = ? COLLATE NOCASE");
    }
    shell::MsgPlain(QStringLiteral("fixme"));
    return {};
}

QString MakeFindCond(const QString& fields, const QString& word, const QString& opText, QVariantList& params)
{
    const QString op = FindOPOf(opText);
    if (!fields.contains(u',')) {
        const QString expr = MakeMatchExpr(op, word, params);
        return expr.isEmpty() ? QString() : fields + expr;
    }
    // Checked before the loop so that an unknown operator is reported once, not once per field.
    if (!IsFindOP(op)) {
        MakeMatchExpr(op, word, params); // tells about the operator
        return {};
    }
    QStringList parts;
    // Each field adds its own placeholder and its own copy of the word: "a,b" yields two of both.
    for (const QString& name : fields.split(u','))
        parts << name + MakeMatchExpr(op, word, params);
    return QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

void FillFindOPList(QComboBox* list, int defaultPos)
{
    list->clear();
    list->addItems(FindOPEntries());
    list->setCurrentIndex(defaultPos >= 0 && defaultPos < list->count() ? defaultPos : -1);
    shell::CmbSetSize(list, ListWidthTwips, ListHeightTwips);
}

void FillFindOPList(controls::HCCombo* list, int defaultPos)
{
    list->Clear();
    for (const QString& entry : FindOPEntries())
        list->AddItem(entry);
    list->setListIndex(defaultPos >= 0 && defaultPos < list->ListCount() ? defaultPos : -1);
    list->SetListSize(ListWidthTwips, ListHeightTwips);
}

} // namespace modDBMS_comn
