#pragma once
// Driving the modal print windows in tests: an action queued for the next
// modal window, and a grid in a window ready to print.
#include "grid/fpSpread.h"
#include "grid/print/SpreadPrintSettings.h"
#include "grid/print/modSpreadPrint.h"
#include "tests/grid/PrintFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPageSize>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace print_fixture {

// Runs `act` on the modal window once it is open (the caller then opens it;
// a wait for the print server may come first). After 5 s without it the
// test fails and the modal window open instead is closed.
template <typename Window> void WhenOpen(std::function<void(Window*)> act, int triesLeft = 500)
{
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act, triesLeft] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!w && triesLeft > 0) {
            WhenOpen<Window>(act, triesLeft - 1);
            return;
        }
        if (!w) {
            ADD_FAILURE() << "no " << Window::staticMetaObject.className() << " open";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        act(w);
    });
}

// A list window named `name` with a grid of `rows` rows.
struct ListWindow
{
    explicit ListWindow(const QString& name, int rows, int cols = 6)
    {
        window.setObjectName(name);
        grid = new grid::fpSpread(&window);
        FillGrid(*grid, rows, cols);
    }
    QWidget window;
    grid::fpSpread* grid;
};

// Prints into a PDF file instead of a printer, on A4, as when `pdf` was
// chosen in the system print dialog: each print names its file after its
// report, in the folder of `pdf`.
inline void PrintToPdf(const QString& pdf)
{
    grid::modSpreadPrint::PrintTarget& target = grid::modSpreadPrint::State().target;
    target = {};
    target.fileName = pdf;
    target.paper = QPageSize(QPageSize::A4);
}

// The file the last print went into.
inline QString PrintedPdf()
{
    return grid::modSpreadPrint::State().target.fileName;
}

} // namespace print_fixture
