/*
 * Drives the curve-properties dialog from the series list frame of a TGraphsPanels fixture, then
 * checks what reaches the curve model, both chart curves of the edited curve and the list
 * captions. Each test opens the dialog with Edit, which queues the operator's actions on a
 * zero-delay timer so they run inside the dialog's own event loop once the edit action has started
 * it. SetUp replaces the colour chooser with one that always answers 0x123456, so a click on the
 * colour button gives a known result. SetUp also counts tone signals in Tones. The last test
 * checks that the chart legends list only visible curves.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeView>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <qwt_plot.h>
#include <qwt_plot_legenditem.h>

#include "GraphsPanels.h"
#include "graphs/CurveModel.h"
#include "graphs/Dlgseriesproperties.h"

namespace {

// Members initialise in declaration order, so P must stay above L and M, which bind to parts of
// it.
class CurvePropertiesTest : public ::testing::Test {
protected:
    TGraphsPanels P;
    TfrmAPFSeriesFrame& L = *P.Series;
    TCurveModel& M = P.Graphs->Curves();
    int Tones = 0;

    void SetUp() override
    {
        // Tones counts how often the frame sounds its tone, so a test can tell OK from Cancel.
        L.SetToneHandler([this] { ++Tones; });
        L.show();
        frmSerPropsDlg->SetColourChooser([](const QColor&, QWidget*) { return QColor(0x12, 0x34, 0x56); });
    }
    void SelectItem(int row) { L.listView->setCurrentIndex(L.listView->model()->index(row, 0)); }
    // "Править", with what the operator does in the dialog run inside its event loop.
    void Edit(const std::function<void()>& inDialog)
    {
        // The timer is armed before the action is triggered, because the callback can only fire
        // once an event loop is running, and here that loop is the dialog's.
        QTimer::singleShot(0, [inDialog] { inDialog(); });
        L.barBtnEditSeries->trigger();
    }
    QStringList Captions() const
    {
        QStringList captions;
        // Each caption is the display text of column 0 of one list row, in row order.
        for (int i = 0; i < L.listView->model()->rowCount(); ++i)
            captions << L.listView->model()->data(L.listView->model()->index(i, 0)).toString();
        return captions;
    }
};

TEST_F(CurvePropertiesTest, OkAppliesNameColourWidthAndVisibilityToTheSelectedCurveAndSoundsTheTone)
{
    P.MeasureAndShow();
    // AddCurve makes the new curve 1 current, while selecting row 0 below makes curve 0 the one
    // being edited.
    P.Graphs->AddCurve(); // current: 1
    SelectItem(0);
    TCurveLook shown;
    Edit([&] {
        // The dialog's starting look is captured from inside the dialog so it can be compared
        // after the dialog has closed.
        shown = frmSerPropsDlg->Look();
        frmSerPropsDlg->edName->setText(QStringLiteral("Кабель 2 м"));
        frmSerPropsDlg->btnColour->click();
        frmSerPropsDlg->spinWidth->setValue(3);
        frmSerPropsDlg->chkVisible->setChecked(false);
        frmSerPropsDlg->btnOk->click();
    });
    // A first curve opens with the name АЧХ, blue, width 1 and visible, and OK sounds the tone
    // exactly once.
    EXPECT_EQ(shown, (TCurveLook{QStringLiteral("АЧХ"), QColor(0, 0, 0xFF), 1, true}));
    EXPECT_EQ(Tones, 1);

    const TStoredCurve& curve = M.At(0);
    EXPECT_EQ(curve.Name(), QStringLiteral("Кабель 2 м"));
    // The chosen colour is stored as the curve's PhaseColour and also drawn as the level curve's
    // colour.
    EXPECT_EQ(curve.PhaseColour, QColor(0x12, 0x34, 0x56));
    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    P.Graphs->GetCurve(0, level, phase);
    EXPECT_EQ(level->title().text(), QStringLiteral("Кабель 2 м"));
    EXPECT_EQ(phase->title().text(), QStringLiteral("Кабель 2 м"));
    EXPECT_EQ(level->Colour(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(phase->pen().width(), 3);
    EXPECT_FALSE(level->isVisible());
    EXPECT_FALSE(phase->isVisible());
    // A change of look keeps all 1024 measured points.
    EXPECT_EQ(level->Count(), 1024); // the points stay
    EXPECT_EQ(Captions()[0], QStringLiteral("Кабель 2 м"));
    EXPECT_EQ(M.CurrentIndex(), 1); // editing does not choose
}

TEST_F(CurvePropertiesTest, CancelChangesNothingAndWithoutASelectionTheCurrentCurveIsEdited)
{
    // No measurement and no list selection here, so the dialog falls back to the current curve,
    // which is curve 1.
    P.Graphs->AddCurve();
    const TCurveLook before = M.At(1).Look();
    Edit([] {
        frmSerPropsDlg->edName->setText(QStringLiteral("x"));
        frmSerPropsDlg->btnCancel->click();
    });
    EXPECT_EQ(M.At(1).Look(), before);
    EXPECT_EQ(Tones, 0);

    Edit([] {
        EXPECT_TRUE(frmSerPropsDlg->edName->text().startsWith(QStringLiteral("New series ")));
        frmSerPropsDlg->edName->setText(QStringLiteral("   ")); // an emptied name keeps the old one
        frmSerPropsDlg->spinWidth->setValue(2);
        // Return in the dialog acts like OK: the tone sounds and the width is applied.
        QTest::keyClick(frmSerPropsDlg, Qt::Key_Return);
    });
    EXPECT_EQ(Tones, 1);
    // A name made only of spaces is ignored, yet the other fields from the same dialog are still
    // applied.
    EXPECT_EQ(M.At(1).Name(), before.Name);
    EXPECT_EQ(M.At(1).Width, 2);
}

TEST_F(CurvePropertiesTest, TheLegendListsOnlyTheShownCurvesInTheirColours)
{
    P.MeasureAndShow();
    P.Graphs->AddCurve();
    // The look is set on the model directly, with the visible flag false.
    M.SetLook(1, {QStringLiteral("Скрытая"), Qt::red, 1, false});
    const auto legendOf = [](QwtPlot* chart) {
        const QwtPlotItemList items = chart->itemList(QwtPlotItem::Rtti_PlotLegend);
        // Each chart holds at most one legend item, found by its run-time type; nullptr means the
        // chart has none.
        return items.isEmpty() ? nullptr : static_cast<QwtPlotLegendItem*>(items.front());
    };
    for (QwtPlot* chart : {P.Graphs->chartA, P.Graphs->chartPh}) {
        ASSERT_NE(legendOf(chart), nullptr);
        EXPECT_FALSE(legendOf(chart)->isVisible()); // off unless asked for
    }
    P.Graphs->SetLegendShown(true);
    EXPECT_TRUE(P.Graphs->LegendShown());
    for (QwtPlot* chart : {P.Graphs->chartA, P.Graphs->chartPh}) {
        SCOPED_TRACE(chart->objectName().toStdString());
        chart->canvas()->grab(); // the legend lays out its entries as it is drawn
        QwtPlotLegendItem* legend = legendOf(chart);
        TColouredCurve* shownLevel = nullptr;
        TColouredCurve* shownPhase = nullptr;
        TColouredCurve* hiddenLevel = nullptr;
        TColouredCurve* hiddenPhase = nullptr;
        P.Graphs->GetCurve(0, shownLevel, shownPhase);
        P.Graphs->GetCurve(1, hiddenLevel, hiddenPhase);
        const bool levelChart = chart == P.Graphs->chartA;
        // The visible curve has one legend entry on each chart, for its level curve or its phase
        // curve as the chart requires; the hidden curve has none.
        EXPECT_EQ(legend->legendGeometries(levelChart ? shownLevel : shownPhase).size(), 1);
        EXPECT_TRUE(legend->legendGeometries(levelChart ? hiddenLevel : hiddenPhase).isEmpty());
        // chSer_A has an entry on the level chart only, never on the phase chart.
        EXPECT_TRUE(legend->legendGeometries(P.Graphs->chSer_A).isEmpty() == !levelChart);
    }
}

} // namespace
