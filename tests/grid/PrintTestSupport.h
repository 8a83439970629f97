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
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace print_fixture {

// Runs `act` on the modal window once it is open (the caller then opens it).
template <typename Window> void WhenOpen(std::function<void(Window*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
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

// Prints into `pdf` instead of a printer, on A4.
inline void PrintToPdf(const QString& pdf)
{
    QPrinter& printer = grid::modSpreadPrint::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(pdf);
}

} // namespace print_fixture
