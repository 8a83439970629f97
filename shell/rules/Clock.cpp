/*
 * Answers the current moment from one override that both setters write, and from the system clock
 * while that override is invalid.
 */
#include "shell/rules/Clock.h"

namespace shell {
namespace {

QDateTime g_fixedNow;

} // namespace

QDateTime Now()
{
    return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void SetNowForTests(const QDateTime& now)
{
    g_fixedNow = now;
}

void SetTodayForTests(const QDate& today)
{
    g_fixedNow = today.isValid() ? QDateTime(today, QTime(0, 0)) : QDateTime();
}

} // namespace shell
