#pragma once
// What the benchmarks share: the median of repeated timings, and the
// offscreen platform unless the caller chose one.
#include <QElapsedTimer>
#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

inline double MedianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Before the QApplication is made.
inline void UseOffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

} // namespace bench
