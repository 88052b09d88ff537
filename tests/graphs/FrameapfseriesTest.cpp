/*
 * Tests the curve list panel: its captions, its header, the add and delete buttons, choosing the
 * current curve, and the series properties dialog. Each test builds a fresh TGraphsPanels, which
 * wires the three frames into their globals and starts them. SetUp then shows the list frame and
 * counts calls to its tone handler. Captions reads column 0 of the view's model, where a leading
 * "*" marks the current curve. CloseDialogWith queues the closing action before triggering the
 * edit button, because the modal dialog does not return until something closes it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QTreeView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "GraphsPanels.h"
#include "graphs/CurveListModel.h"
#include "graphs/Dlgseriesproperties.h"

namespace {

class CurveListTest : public ::testing::Test {
protected:
    TGraphsPanels P;
    // Members initialise in declaration order, so P already exists when this reference is bound to
    // its Series frame.
    TfrmAPFSeriesFrame& L = *P.Series;
    // Counts tone handler calls; the properties dialog test expects one per OK or Return and none
    // for Cancel or Escape.
    int Tones = 0;

    void SetUp() override
    {
        L.SetToneHandler([this] { ++Tones; });
        L.show();
    }

    QStringList Captions() const
    {
        QStringList captions;
        QAbstractItemModel* model = L.listView->model();
        // The view has one column, so only column 0 is read.
        for (int i = 0; i < model->rowCount(); ++i)
            captions << model->data(model->index(i, 0)).toString();
        return captions;
    }
    // Only moves the view's current index; it does not choose the curve, which needs a double
    // click or Return.
    void SelectItem(int row) { L.listView->setCurrentIndex(L.listView->model()->index(row, 0)); }
    void DoubleClickItem(int row)
    {
        SelectItem(row);
        // The rectangle is in viewport coordinates, so the double click is sent to the viewport
        // and not to the view itself.
        const QRect rect = L.listView->visualRect(L.listView->model()->index(row, 0));
        QTest::mouseDClick(L.listView->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // Closes the modal dialog from inside its event loop.
    void CloseDialogWith(const std::function<void()>& close)
    {
        // A zero-delay timer fires once the dialog's own event loop runs, so the closing action
        // reaches the open dialog.
        QTimer::singleShot(0, [close] { close(); });
        L.barBtnEditSeries->trigger();
    }
};

TEST_F(CurveListTest, StartsWithTheFirstCurveMarked)
{
    EXPECT_EQ(Captions(), QStringList{"*АЧХ"});
}

TEST_F(CurveListTest, ShowsOneColumnCaptionedGraph)
{
    const QList<QHeaderView*> headers = L.listView->findChildren<QHeaderView*>();
    ASSERT_EQ(headers.size(), 1);
    const QHeaderView* header = headers.first();
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->orientation(), Qt::Horizontal);
    ASSERT_EQ(header->count(), 1);
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("График"));
    // the one column fills the view
    EXPECT_GE(header->sectionSize(0), L.listView->viewport()->width() - 1);
}

TEST_F(CurveListTest, AddingMarksTheNewCurveAndDeletingTheOnlyOneDoesNothing)
{
    // The first delete has nothing selected and the second targets the only curve; neither removes
    // anything.
    L.barBtnDelSeries->trigger();
    SelectItem(0);
    L.barBtnDelSeries->trigger();
    EXPECT_EQ(Captions(), QStringList{"*АЧХ"});

    // Each added curve takes the mark, so after two adds only the third caption starts with "*".
    L.barBtnAddSeries->trigger();
    L.barBtnAddSeries->trigger();
    const QStringList captions = Captions();
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(captions[0], "АЧХ");
    EXPECT_TRUE(captions[1].startsWith("New series "));
    EXPECT_TRUE(captions[2].startsWith("*New series "));
}

TEST_F(CurveListTest, DoubleClickOrEnterMakesTheItemCurrent)
{
    L.barBtnAddSeries->trigger();
    DoubleClickItem(1); // the marked item: nothing changes
    EXPECT_TRUE(Captions()[1].startsWith("*"));

    DoubleClickItem(0);
    EXPECT_EQ(Captions()[0], "*АЧХ");
    // Choosing the first curve moves the left level and phase cursors onto its series.
    EXPECT_EQ(P.Graphs->chartCursorAleft->Series(), P.Graphs->chSer_A);
    EXPECT_EQ(P.Graphs->chartCursorPhleft->Series(), P.Graphs->chSer_Ph);

    SelectItem(1);
    QTest::keyClick(L.listView, Qt::Key_Space); // no other key chooses
    EXPECT_EQ(Captions()[0], "*АЧХ");
    QTest::keyClick(L.listView, Qt::Key_Return);
    EXPECT_TRUE(Captions()[1].startsWith("*"));
}

TEST_F(CurveListTest, DeletingTheMarkedFirstItemMarksTheNextOne)
{
    L.barBtnAddSeries->trigger();
    // The first curve becomes the marked one and is then deleted, so the mark passes to the
    // remaining new curve.
    DoubleClickItem(0);
    SelectItem(0);
    L.barBtnDelSeries->trigger();
    const QStringList captions = Captions();
    ASSERT_EQ(captions.size(), 1);
    EXPECT_TRUE(captions[0].startsWith("*New series "));
}

TEST_F(CurveListTest, PropertiesDialogSoundsTheToneOnlyOnOk)
{
    // The dialog already exists before any edit, as a child of the list frame.
    ASSERT_NE(frmSerPropsDlg, nullptr);
    EXPECT_EQ(frmSerPropsDlg->windowTitle(), "Свойства кривой");
    EXPECT_EQ(frmSerPropsDlg->parent(), &L);

    CloseDialogWith([] { frmSerPropsDlg->btnCancel->click(); });
    CloseDialogWith([] { QTest::keyClick(frmSerPropsDlg, Qt::Key_Escape); });
    EXPECT_EQ(Tones, 0);
    CloseDialogWith([] { frmSerPropsDlg->btnOk->click(); });
    EXPECT_EQ(Tones, 1);
    CloseDialogWith([] { QTest::keyClick(frmSerPropsDlg, Qt::Key_Return); });
    EXPECT_EQ(Tones, 2);
    // No dialog outcome changes the list.
    EXPECT_EQ(Captions(), QStringList{"*АЧХ"});
}

} // namespace
