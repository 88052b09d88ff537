/*
 * Checks the graph option commands in three ways: as checkable actions on the window, as state of
 * the graph frame, and as rows in the graph settings frame. It tests their defaults, where they
 * sit in the menus, and that an action and its settings row act as one switch. It also checks that
 * the options outlive a disconnect/connect rebuild of the layout and come back from a settings
 * file in the next window. The phase-lag sign option turns only what is drawn: the phase axis
 * range and the plotted points. The text report keeps the meter's own sign.
 */
#include "ShellFixture.h"

#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <qwt_plot.h>

#include "ScratchFolder.h"
#include "graphs/CurveModel.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "widgets/ColouredCurve.h"
#include "widgets/FrequencyScale.h"
#include "shell/Settings.h"
#include "widgets/PropertyGrid.h"

namespace {

class GraphOptionCommandsTest : public ConnectedWindowTest {
protected:
    void Reconnect()
    {
        // The window is disconnected and connected again, so the graph and settings frames are
        // rebuilt.
        Action("barBtn_Gen_Disconnect")->trigger();
        ProcessEvents();
        Connect();
        ASSERT_NE(frmAPFGraphsFrame, nullptr);
    }
};

TEST_F(GraphOptionCommandsTest, EveryOptionStartsOffSoTheGraphsLookAsBefore)
{
    // Seven option actions, all of which must exist, be checkable and start unchecked.
    for (const char* name : {"barBtn_ViewAPF_GroupDelay", "barBtn_ViewAPF_MarkerStrips", "barBtn_GraphAPF_LogFreqAxis", "barBtn_GraphAPF_ClipArrows",
                             "barBtn_GraphAPF_FitPhaseAxis", "barBtn_GraphAPF_PhaseLagNegative",
                             "dxBar_APFCursor_MarkerLabels"}) {
        ASSERT_NE(Action(name), nullptr) << name;
        EXPECT_TRUE(Action(name)->isCheckable()) << name;
        EXPECT_FALSE(Action(name)->isChecked()) << name;
    }
    EXPECT_FALSE(frmAPFGraphsFrame->LogFreqAxis());
    EXPECT_FALSE(frmAPFGraphsFrame->MarkerLabels());
    EXPECT_FALSE(frmAPFGraphsFrame->ClipArrows());
    EXPECT_FALSE(frmAPFGraphsFrame->FitPhaseAxisOnce());
    EXPECT_FALSE(frmAPFGraphsFrame->PhaseLagNegative());
    EXPECT_FALSE(frmAPFGraphsFrame->GroupDelayGraphShown());
    EXPECT_FALSE(frmAPFGraphsFrame->MarkerStrips());

    // The log scale stands beside the other switch of the frequency axis.
    const QList<QAction*> graph = FWindow->findChild<QMenu*>("dxBarSubGraphAPF")->actions();
    // The log-scale item must follow the fixed-frequency-axis item directly in the graph menu.
    const int shared = graph.indexOf(Action("barBtn_GraphAPF_FixedFreqAxis"));
    ASSERT_GE(shared, 0);
    EXPECT_EQ(graph.value(shared + 1), Action("barBtn_GraphAPF_LogFreqAxis"));
}

TEST_F(GraphOptionCommandsTest, TheLogAxisItemAndTheSettingsRowAreOneSwitchThatOutlivesTheLayout)
{
    Action("barBtn_GraphAPF_LogFreqAxis")->trigger();
    // One trigger turns both charts to a log frequency scale and ticks the settings row.
    EXPECT_TRUE(HasLogFrequencyScale(*frmAPFGraphsFrame->chartA));
    EXPECT_TRUE(HasLogFrequencyScale(*frmAPFGraphsFrame->chartPh));
    EXPECT_TRUE(frmAPFGrSettingsFrame->vge_Ax_FreqLog->Value().Flag());

    // The row switches it back, and the menu item follows.
    TfrmAPFGrSettingsFrame& settings = *frmAPFGrSettingsFrame;
    // The row is set and then committed, as an edit in the grid does. Only the commit must switch
    // the axis back and untick the menu item.
    settings.vGrid->SetValue(settings.vge_Ax_FreqLog, TGridValue::FromBool(false));
    emit settings.vGrid->RowCommitted(settings.vge_Ax_FreqLog);
    EXPECT_FALSE(Action("barBtn_GraphAPF_LogFreqAxis")->isChecked());
    EXPECT_FALSE(HasLogFrequencyScale(*frmAPFGraphsFrame->chartA));

    Action("barBtn_GraphAPF_LogFreqAxis")->trigger();
    Action("dxBar_APFCursor_MarkerLabels")->trigger();
    // Log axis and marker labels are turned on just before the rebuild, and both have to be on
    // again in the new frames.
    Reconnect();
    EXPECT_TRUE(HasLogFrequencyScale(*frmAPFGraphsFrame->chartA));
    EXPECT_TRUE(frmAPFGrSettingsFrame->vge_Ax_FreqLog->Value().Flag());
    EXPECT_TRUE(frmAPFGraphsFrame->MarkerLabels());
}

TEST_F(MainWindowTest, TheOperatorsSignSwitchTurnsTheFixedPhaseAxisButANewLayoutDoesNot)
{
    ScratchFolder folder;
    FSettings = TSettings::InFile(QString::fromStdString((folder / "tarven.conf").string()));
    MakeWindow();
    Connect();
    frmAPFGrSettingsFrame->SetPhaseAxisLimits(-20, 250);
    Action("barBtn_GraphAPF_PhaseLagNegative")->trigger();
    EXPECT_TRUE(frmAPFGraphsFrame->PhaseLagNegative());
    // With the sign switched, limits of -20..250 become -250..20: each limit is negated and the
    // two are swapped.
    EXPECT_EQ(frmAPFGraphsFrame->PhaseAxisRange().Min, -250.0);
    EXPECT_EQ(frmAPFGraphsFrame->PhaseAxisRange().Max, 20.0);

    // The rows come back as they were shown, and the sign with them: nothing turns twice.
    Action("barBtn_Gen_Disconnect")->trigger();
    ProcessEvents();
    Connect();
    ASSERT_NE(frmAPFGraphsFrame, nullptr);
    EXPECT_TRUE(frmAPFGraphsFrame->PhaseLagNegative());
    EXPECT_EQ(frmAPFGraphsFrame->PhaseAxisRange().Min, -250.0);
    EXPECT_EQ(frmAPFGraphsFrame->PhaseAxisRange().Max, 20.0);
}

TEST_F(GraphOptionCommandsTest, TheReportKeepsTheMetersSignWhateverTheGraphsShow)
{
    Action("barBtn_GraphAPF_PhaseLagNegative")->trigger();
    Action("barBtn_APFVar_Measure")->trigger();
    ProcessEvents();
    const QString path = FDir.filePath("report.txt");
    FWindow->WriteTextReport(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first report line has three tab-separated fields, and the third holds the phase.
    const QList<QByteArray> first = file.readLine().trimmed().split('\t');
    ASSERT_EQ(first.size(), 3);
    const auto& curve = frmAPFGraphsFrame->Curves().Current().Points;
    // The report keeps the sign from the curve model, while the drawn phase point shows it
    // negated.
    EXPECT_NEAR(first[2].toDouble(), curve.Phases[0], 1e-3);
    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    frmAPFGraphsFrame->GetCurve(0, level, phase);
    EXPECT_EQ(phase->Point(0).y(), -curve.Phases[0]);
    // A zero phase would make the sign checks pass trivially, so it is ruled out.
    EXPECT_NE(curve.Phases[0], 0.0);
}

TEST(GraphOptionsHelp, EveryPageTheContentsAndTheGraphsPageLinkToShipsWithTheProgram)
{
    TestApplication();
    for (const char* page : {":/help/index.html", ":/help/graphs.html"}) {
        QFile file(QString::fromLatin1(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QString html = QString::fromUtf8(file.readAll());
        // Collects each href naming a lowercase .html page. Every target must exist under :/help/,
        // and reading.html must be among them.
        QRegularExpressionMatchIterator links = QRegularExpression(QStringLiteral("href=\"([a-z]+\\.html)\"")).globalMatch(html);
        QStringList targets;
        while (links.hasNext())
            targets << links.next().captured(1);
        EXPECT_TRUE(targets.contains(QStringLiteral("reading.html"))) << page;
        for (const QString& target : targets)
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + target)) << page << " -> " << target.toStdString();
    }
}

TEST_F(MainWindowTest, GraphOptionsComeBackAtTheNextStart)
{
    ScratchFolder folder;
    const QString file = QString::fromStdString((folder / "tarven.conf").string());
    FSettings = TSettings::InFile(file);
    MakeWindow();
    // All nine toggles are turned on before connecting, so they are stored whether or not a layout
    // exists.
    for (const char* name : {"barBtn_ViewAPF_GroupDelay", "barBtn_ViewAPF_MarkerStrips", "barBtn_GraphAPF_LogFreqAxis", "barBtn_GraphAPF_ClipArrows",
                             "barBtn_GraphAPF_FitPhaseAxis", "barBtn_GraphAPF_PhaseLagNegative",
                             "dxBar_APFCursor_MarkerLabels", "barBtn_ViewAPF_AnalysisLine", "dxBar_APFCursor_TrackPeak"})
        Action(name)->trigger();
    Connect();
    TfrmAPFGrSettingsFrame* const settings = frmAPFGrSettingsFrame;
    ASSERT_NE(settings, nullptr);
    // The aperture is set in the row and committed, so that 24 is stored with the settings.
    settings->vGrid->SetValue(settings->vge_Gd_Aperture, TGridValue("24"));
    emit settings->vGrid->RowCommitted(settings->vge_Gd_Aperture);
    FWindow->close();
    ProcessEvents();
    FWindow.reset();

    FSettings = TSettings::InFile(file);
    MakeWindow();
    // These four actions are checked in the new window before any connection. The remaining
    // options are read from the graph frame once connected.
    EXPECT_TRUE(Action("barBtn_GraphAPF_LogFreqAxis")->isChecked());
    EXPECT_TRUE(Action("dxBar_APFCursor_MarkerLabels")->isChecked());
    EXPECT_TRUE(Action("barBtn_ViewAPF_AnalysisLine")->isChecked());
    EXPECT_TRUE(Action("dxBar_APFCursor_TrackPeak")->isChecked());
    Connect();
    ASSERT_NE(frmAPFGraphsFrame, nullptr);
    EXPECT_TRUE(frmAPFGraphsFrame->LogFreqAxis());
    EXPECT_TRUE(frmAPFGraphsFrame->MarkerLabels());
    EXPECT_TRUE(frmAPFGraphsFrame->ClipArrows());
    EXPECT_TRUE(frmAPFGraphsFrame->FitPhaseAxisOnce());
    EXPECT_TRUE(frmAPFGraphsFrame->PhaseLagNegative());
    EXPECT_TRUE(frmAPFGraphsFrame->GroupDelayGraphShown());
    EXPECT_TRUE(frmAPFGraphsFrame->MarkerStrips());
    EXPECT_EQ(frmAPFGraphsFrame->GroupDelayAperture(), 24);
}

} // namespace
