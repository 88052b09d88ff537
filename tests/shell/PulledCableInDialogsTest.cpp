// The cable pulled while a modal dialog is open: the transport lets go of the device, the layout
// goes back to the menu and the panels with it. What the command does after its dialog must not
// need them.
#include "ShellFixture.h"

#include <QColorDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "graphs/CurveModel.h"
#include "graphs/Dlgseriesproperties.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfseries.h"
#include "link/FTD2xxDev.h"
#include "model/KelvoAPFVar.h"

namespace {

using TIoFault = Vo::Sim::TSimDriver::TIoFault;

class PulledCableInDialogsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
        PlugInAndMeasure();
    }

    void PlugInAndMeasure()
    {
        FDriver->SetIoFault(TIoFault::None);
        Connect();
        ASSERT_NE(frmAPFGraphsFrame, nullptr);
        Action("barBtn_APFVar_Measure")->trigger();
    }

    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    // Told once the run is over, from the main loop.
    bool ToldTheDeviceWasLost()
    {
        ProcessEvents();
        return !FDialogs->Messages.empty() &&
               FDialogs->Messages.back().Title == QStringLiteral("Связь с прибором потеряна");
    }
};

TEST_F(PulledCableInDialogsTest, FileCommandsWhoseDialogOutlivedThePanelsDoWhatNeedsNoPanel)
{
    Action("barBtn_APFVar_Calibrate")->trigger();
    ASSERT_TRUE(FWindow->SweepCalibrated());
    struct Case {
        const char* command;
        const char* file;
        int filter;
        bool fileAfter; // what needs only the engine or the stored curves is still done
    };
    const Case cases[] = {
        {"barBtn_APFVar_SaveCalibration", "setup.cal", 1, true},
        {"barBtn_APFVar_LoadCalibration", "setup.cal", 1, true},
        {"barBtn_APFGraphs_Export", "curve.csv", 1, true},
        {"barBtn_APFGraphs_LoadCurve", "curve.csv", 1, true},
        {"barBtn_APFGraphs_SaveA", "level.bmp", 1, false},
        {"barBtn_APFGraphs_SavePh", "phase.pdf", 2, false},
        {"barBtn_APFGraphs_SaveBoth", "both.bmp", 1, false},
        {"barBtn_APFGraphs_SaveBoth", "report.txt", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.file);
        if (!FWindow->Transport()->IsConnected())
            PlugInAndMeasure();
        const int curves = FWindow->Curves().Count();
        FDialogs->Errors.clear();
        FDialogs->Answers.push_back({true, Path(c.file), c.filter});
        FDialogs->WhileAsking = [this] { PullCable(); };

        Action(c.command)->trigger();
        FDialogs->WhileAsking = nullptr;

        EXPECT_EQ(frmAPFGraphsFrame, nullptr);
        EXPECT_TRUE(ToldTheDeviceWasLost());
        EXPECT_TRUE(FDialogs->Errors.empty()) << FDialogs->Errors.front().Text.toStdString();
        EXPECT_EQ(QFileInfo::exists(Path(c.file)), c.fileAfter);
        if (std::string(c.command) == "barBtn_APFGraphs_LoadCurve") {
            EXPECT_EQ(FWindow->Curves().Count(), curves + 1) << "the stored curves outlive the panels";
        }
    }
    EXPECT_FALSE(QFileInfo::exists(Path("bothA.bmp")));
    EXPECT_FALSE(QFileInfo::exists(Path("bothP.bmp")));
}

// "Править", then the colour: the curve list goes, its dialog and Qt's colour dialog over it with it.
TEST_F(PulledCableInDialogsTest, TheCurveLookIsLeftAsItWasWhenTheCableGoesWhileItsColourIsChosen)
{
    const TCurveLook before = FWindow->Curves().At(0).Look();
    bool colourDialogOpened = false;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(frmSerPropsDlg, nullptr);
        QTimer::singleShot(0, [&] {
            colourDialogOpened = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()) != nullptr;
            PullCable();
        });
        frmSerPropsDlg->btnColour->click();
    });
    frmAPFSeriesFrame->barBtnEditSeries->trigger();

    EXPECT_TRUE(colourDialogOpened);
    EXPECT_EQ(frmAPFSeriesFrame, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(FWindow->Curves().At(0).Look(), before);
    EXPECT_TRUE(ToldTheDeviceWasLost());
}

// An error raised in a panel that floats as a window of its own is shown over that window.
TEST_F(PulledCableInDialogsTest, TheErrorBoxOverAFloatingPanelClosesWithItWhenTheCableGoes)
{
    auto* floating = FWindow->findChild<QDockWidget*>(QStringLiteral("Параметры АФЧХ"));
    ASSERT_NE(floating, nullptr);
    floating->setFloating(true);
    floating->show();
    QApplication::setActiveWindow(floating);
    ProcessEvents();
    ASSERT_EQ(QApplication::activeWindow(), floating);
    bool boxOpened = false;
    QTimer::singleShot(0, [&] {
        boxOpened = QApplication::activeModalWidget() != nullptr;
        PullCable();
    });

    TTarvenApplication::ShowException(std::make_exception_ptr(std::runtime_error("Переполнение делителя!")));

    EXPECT_TRUE(boxOpened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ToldTheDeviceWasLost());
}

} // namespace
