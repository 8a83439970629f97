/*
 * Exercises the filter converter and the two modal dialogs without a user at the screen. Each
 * dialog call blocks in its own event loop, so the test first queues an answer with AnswerNext and
 * only then opens the dialog; the queued timer fires inside that loop and picks or rejects. A
 * choice must come back as a filled optional, and a cancel as an empty one.
 */
#include "platform/gui/CommonDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

TEST(CommonDialogs, ConvertsBarSeparatedFilters)
{
    // Input runs in pairs of label and patterns. "Text|*.txt|Dangling" has a third piece without
    // patterns, so only "Text (*.txt)" remains. In " *.txt ; ;*.log" the patterns are trimmed and
    // the empty one between the semicolons is dropped.
    const struct
    {
        const char* given;
        const char* qt;
    } cases[] = {
        {"그림 파일|*.bmp;*.jpg;*.gif|모든 파일|*.*", "그림 파일 (*.bmp *.jpg *.gif);;모든 파일 (*.*)"},
        {"Bitmap (*.bmp)|*.bmp", "Bitmap (*.bmp) (*.bmp)"},
        {"|*.txt", "(*.txt)"},
        {"Text|*.txt|Dangling", "Text (*.txt)"},
        {"Text| *.txt ; ;*.log", "Text (*.txt *.log)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(platform::QtFileFilter(QString::fromUtf8(c.given)), QString::fromUtf8(c.qt));
    }
}

// Answers the next modal dialog of type T once it is shown.
template <typename T, typename F> void AnswerNext(F answer)
{
    // A zero timer may fire before the dialog is up, so the lambda queues itself again until a
    // modal T is active. The answer is copied into each round, because AnswerNext has long
    // returned by then.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog)
            answer(dialog);
        else
            AnswerNext<T>(answer);
    });
}

TEST(CommonDialogs, OpenFileGivesTheChoiceOrNothingOnCancel)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("logo.bmp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QString shownFilter;
    // Capturing locals by reference works here because openFile returns only after the dialog has
    // been answered.
    AnswerNext<QFileDialog>([&](QFileDialog* d) {
        shownFilter = d->nameFilters().join(QLatin1String(";;"));
        d->selectFile(dir.filePath(QStringLiteral("logo.bmp")));
        QMetaObject::invokeMethod(d, "accept"); // the file dialog's accept() is not public
    });
    const auto chosen = platform::Dialogs().openFile(nullptr, QStringLiteral("그림"), dir.path(), {},
                                                     QStringLiteral("그림|*.bmp;*.jpg"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, dir.filePath(QStringLiteral("logo.bmp")));
    EXPECT_EQ(shownFilter, QStringLiteral("그림 (*.bmp *.jpg)"));

    AnswerNext<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(platform::Dialogs().openFile(nullptr, {}, dir.path(), {}, {}).has_value());
}

TEST(CommonDialogs, ChooseColorGivesTheChoiceOrNothingOnCancel)
{
    AnswerNext<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(QColor(255, 224, 192));
        d->accept();
    });
    const auto chosen = platform::Dialogs().chooseColor(nullptr, {}, Qt::white);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QColor(255, 224, 192));

    AnswerNext<QColorDialog>([](QColorDialog* d) { d->reject(); });
    EXPECT_FALSE(platform::Dialogs().chooseColor(nullptr, {}, Qt::white).has_value());
}

} // namespace
