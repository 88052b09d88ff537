#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>


#include "TestApplication.h"
#include "widgets/PropertyGrid.h"


// Opens the row's editor and types the text over its contents, as the operator does; the edit
// stays open and unposted.
inline void TypeInto(TPropertyGrid& grid, const QString& row, const QString& text)
{
    ASSERT_TRUE(grid.OpenEditor(grid.Row(row))) << row.toStdString();
    QLineEdit* line = grid.InplaceEditor()->LineEdit();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Delete);
    // key by key, Cyrillic included (QTest::keyClicks knows only ASCII)
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(line, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(line, &release);
    }
}

// Types the text and posts it, as Return does.
inline void EnterInto(TPropertyGrid& grid, const QString& row, const QString& text)
{
    TypeInto(grid, row, text);
    grid.PostEdit();
    grid.CancelEdit();
}

inline QString RowText(const TPropertyGrid& grid, const QString& row)
{
    return TPropertyGrid::ValueText(grid.Row(row));
}
