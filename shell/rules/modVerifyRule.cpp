#include "shell/rules/modVerifyRule.h"

#include "shell/rules/modString.h"

namespace shell {
namespace {

int areaLength(const QString& number)
{
    if (number.startsWith(u"02"))
        return 2;
    if (number.startsWith(u"0505"))
        return 4;
    if (number.startsWith(u'0') && number.size() > 8)
        return 3;
    return 0;
}

int digitValue(QChar c)
{
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

} // namespace

QString FormatTelNoEx(const QString& number)
{
    if (number.size() <= 5)
        return number;
    // Only the digits count. A text that merely reads as a number (" 0212345678 ",
    // "+8210...", "1.5e9") would otherwise be split with its blanks, sign or point in it.
    const QString s = DigitsOnly(number);
    if (s.size() <= 4 || !IsNumericText(s))
        return s;

    const qsizetype area = areaLength(s);
    if (area == 0)
        return s.left(s.size() - 4) + u'-' + s.right(4);
    // Too short to split after the area part: left as it is.
    if (s.size() < area + 4)
        return s;
    return s.left(area) + u'-' + s.mid(area, s.size() - area - 4) + u'-' + s.right(4);
}

bool IDNo_Check(const QString& idNo)
{
    static constexpr int kWeights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};

    const QString s = TrimBlanks(QString(idNo).remove(u'-'));
    if (s.size() != 13 || !IsNumericText(s))
        return false;

    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digitValue(s.at(i)) * kWeights[i];
    int check = 11 - sum % 11;
    if (check == 10)
        check = 0;
    else if (check == 11)
        check = 1;
    return digitValue(s.at(12)) == check;
}

} // namespace shell
