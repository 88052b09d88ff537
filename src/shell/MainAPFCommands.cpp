// The frequency-response commands of the main window: preparing, calibrating and measuring the
// sweep, the measurement state in the status bar, the graph and cursor commands and saving.

#include "shell/Main.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>

#include "formats/TextReport.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "model/KelvoAPFVar.h"
#include "panels/Frameapfvarmain.h"
#include "shell/CalibrationWarning.h"
#include "shell/GraphFileNames.h"
#include "shell/WindowMessages.h"
#include "widgets/StatusPanel.h"

namespace {

const char* const kStateTexts[2] = {"ГОТОВ", "КАЛИБР"};
const char* const kProcessTexts[3] = {"", "КАЛИБРОВКА", "ИЗМЕРЕНИЕ"};
// What the window tells in the last panel of the status bar.
const char* const kNoAnswer = "НЕТ ОТВЕТА ПРИБОРА";
const char* const kCursorsNotOnCurve = "Пределы не изменены: курсоры не стоят на точках измеренной кривой";

constexpr int kTextReportFilter = 5;
constexpr int kProcessPanelWidth = 80;

} // namespace

void TfrmMain::BuildAPFStatusPanels()
{
    const auto texts = [](std::initializer_list<const char*> list) {
        QStringList result;
        for (const char* text : list)
            result << QString::fromUtf8(text);
        return result;
    };
    const QStringList panelTexts[3] = {texts({kStateTexts[0]}), texts({kStateTexts[1]}),
                                       texts({kProcessTexts[0], kProcessTexts[1], kProcessTexts[2]})};
    for (int i = 0; i < 4; ++i) {
        // The process panel is 80 pixels wide by design; the messages take what is left.
        QLabel* panel = i < 3 ? new TStatusPanel(panelTexts[i], i == 2 ? kProcessPanelWidth : 0, statBarAPFVar)
                              : new QLabel(statBarAPFVar);
        panel->setObjectName(QStringLiteral("statBarAPFVarPanel%1").arg(i));
        panel->setContentsMargins(6, 0, 6, 0);
        statBarAPFVar->addWidget(panel, i == 3 ? 1 : 0);
        FStatusPanels[i] = panel;
    }
}

bool TfrmMain::HasAPFPanels() const
{
    return frmAPFVarMainFrame && frmAPFGraphsFrame && FPanelAPFParams && FPanelAPFGraphs;
}

void TfrmMain::SetStatusPanel(int panel, bool on)
{
    QLabel* label = FStatusPanels[panel];
    label->setText(QString::fromUtf8(kStateTexts[panel]));
    // Clearly active or clearly dimmed: the system's text colour and its disabled shade.
    const QPalette system = QGuiApplication::palette();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, system.color(on ? QPalette::Active : QPalette::Disabled,
                                                        QPalette::WindowText));
    label->setPalette(palette);
    label->setProperty("active", on);
}

void TfrmMain::SetProcessStatus(int n)
{
    FStatusPanels[2]->setText(QString::fromUtf8(kProcessTexts[n]));
}

void TfrmMain::ShowStatusMessage(const char* text)
{
    FStatusPanels[3]->setText(QString::fromUtf8(text));
}

void TfrmMain::APFParamsChanged()
{
    FSweepReady = false;
    FSweepCalibrated = false;
    RefreshAPFCommands();
}

void TfrmMain::RefreshAPFCommands()
{
    SetStatusPanel(0, FSweepReady);
    barBtn_APFVar_Calibrate->setEnabled(FSweepReady);
    barBtn_APFVar_Measure->setEnabled(true);
    barBtn_APFVar_PermanentMeasuring->setEnabled(true);
    SetStatusPanel(1, FSweepCalibrated);
    barBtn_APFVar_Calibrate->setText(FSweepCalibrated ? QStringLiteral("Перекалибровать отсчеты")
                                                      : QStringLiteral("Калибровать отсчеты"));
    barBtn_APFVar_UseTau->setEnabled(FGenerator->APF()->IsTauValid());
    barBtn_APFVar_CreateNew->setEnabled(true);
    // a calibration is kept even where it could not reach its level, but the operator is told
    const QString warning = FSweepCalibrated ? CalibrationWarningText(*FGenerator->APF()) : QString();
    FCalibrationWarning->setText(warning);
    FCalibrationWarning->setVisible(!warning.isEmpty());
}

void TfrmMain::DisableAPFCommands(bool all)
{
    barBtn_APFVar_CreateNew->setEnabled(false);
    barBtn_APFVar_Calibrate->setEnabled(false);
    barBtn_APFVar_Measure->setEnabled(false);
    if (all)
        barBtn_APFVar_PermanentMeasuring->setEnabled(false);
}

void TfrmMain::PrepareSweep()
{
    if (!HasAPFPanels())
        return;
    const Vo::TKelvoAPFVar* engine = FGenerator->APF();
    const bool useTau = engine->IsTauValid() && barBtn_APFVar_UseTau->isChecked();
    frmAPFVarMainFrame->ApplyAndBuild(useTau);
    FNeedTau = !useTau;
    FSweepReady = engine->IsTablesBuilt();
    FSweepCalibrated = false;
    RefreshAPFCommands();
}

bool TfrmMain::CalibrateSweep()
{
    SetScreenCursor(TScreenCursor::HourGlass);
    DisableAPFCommands(true);
    SetProcessStatus(1);
    ShowStatusMessage("");
    if (FSweepCalibrated) {
        PrepareSweep();
        DisableAPFCommands(true);
    }
    const bool answered = frmAPFVarMainFrame->RunCalibration(FNeedTau);
    if (!answered)
        ShowStatusMessage(kNoAnswer);
    // The engine keeps its flag from an earlier calibration whose words the preparation replaced.
    FSweepCalibrated = answered && FGenerator->APF()->IsCalibrated();
    RefreshAPFCommands();
    SetProcessStatus(0);
    SetScreenCursor(TScreenCursor::Default);
    // The level line goes after every calibration, whatever "Автоскрытие" says.
    dxBar_APFCursor_CalibrLevelCursor->setChecked(false);
    dxBar_APFCursor_CalibrLevelCursorClick();
    return answered;
}

void TfrmMain::barBtn_APFVar_CalibrateClick()
{
    if (!HasAPFPanels() || FRun.IsRunning())
        return;
    const TRunGuard::TScope run(FRun);
    const bool answered = CalibrateSweep();
    // no measurement once the mode was switched during the calibration, nor after an instrument
    // that did not answer it
    if (answered && barBtn_APFVar_AutoMeasCalibr->isChecked() && FGenerator->GetMode() == Vo::kmAPFVar) {
        frmAPFVarMainFrame->ApplyStandTime();
        MeasureOnce();
    }
}

void TfrmMain::barBtn_APFVar_MeasureClick()
{
    if (!HasAPFPanels() || FRun.IsRunning())
        return;
    const TRunGuard::TScope run(FRun);
    if (!FSweepReady)
        PrepareSweep();
    frmAPFVarMainFrame->ApplyStandTime();
    MeasureOnce();
}

void TfrmMain::MeasureOnce()
{
    SetScreenCursor(TScreenCursor::HourGlass);
    SetProcessStatus(2);
    DisableAPFCommands(true);
    ShowStatusMessage("");
    // A sweep whose result did not come back is not drawn: the curve would show the last one again.
    if (FGenerator->APF()->Measure())
        frmAPFGraphsFrame->ShowMeasurement();
    else
        ShowStatusMessage(kNoAnswer);
    RefreshAPFCommands();
    SetProcessStatus(0);
    SetScreenCursor(TScreenCursor::Default);
}

void TfrmMain::barBtn_APFVar_PermanentMeasuringClick()
{
    if (barBtn_APFVar_PermanentMeasuring->isChecked()) {
        if (!HasAPFPanels() || FRun.IsRunning()) {
            // nothing to run, or another run holds the instrument: the toggle stays up
            barBtn_APFVar_PermanentMeasuring->setChecked(false);
            return;
        }
        const TRunGuard::TScope run(FRun);
        MeasureContinuously();
    } else {
        // The run in progress ends after its sweep; its final refresh enables the item again.
        barBtn_APFVar_PermanentMeasuring->setEnabled(false);
    }
}

void TfrmMain::MeasureContinuously()
{
    SetScreenCursor(TScreenCursor::AppStart);
    SetProcessStatus(2);
    DisableAPFCommands(false);
    ShowStatusMessage("");
    if (!FSweepReady) {
        PrepareSweep();
        DisableAPFCommands(false);
    }
    frmAPFVarMainFrame->ApplyStandTime();
    // With the link down a sweep returns at once and never lets the window run; out of
    // frequency-response mode (switched during a sweep) the instrument takes no sweep; after a
    // sweep that brought nothing back the next would most likely bring nothing either: stop then.
    bool read = true;
    while (read && barBtn_APFVar_PermanentMeasuring->isChecked() && FGenerator->IsLinkConnected() &&
           FGenerator->GetMode() == Vo::kmAPFVar) {
        read = FGenerator->APF()->Measure();
        if (read)
            frmAPFGraphsFrame->ShowMeasurement();
    }
    if (!read)
        ShowStatusMessage(kNoAnswer);
    barBtn_APFVar_PermanentMeasuring->setChecked(false);
    RefreshAPFCommands();
    SetProcessStatus(0);
    SetScreenCursor(TScreenCursor::Default);
}

void TfrmMain::barBtn_APFVar_ShowClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->ShowMeasurement();
}

void TfrmMain::dxBar_APFCursor_MeasLimsByAClick()
{
    SetLimitsByCursors(true);
}

void TfrmMain::dxBar_APFCursor_MeasLimsByPhClick()
{
    SetLimitsByCursors(false);
}

void TfrmMain::SetLimitsByCursors(bool byA)
{
    if (!HasAPFPanels())
        return;
    // Cursors that stand on no measured point have no frequency of the operator's choosing.
    if (!frmAPFGraphsFrame->CursorsOnCurve(!byA)) {
        ShowStatusMessage(kCursorsNotOnCurve);
        return;
    }
    ShowStatusMessage("");
    const bool toGraphs = dxBar_APFCursor_MeasLimsToGr->isChecked();
    TCursorPositions a;
    TCursorPositions ph;
    frmAPFGraphsFrame->GetCursorPositions(a, ph);
    const TCursorPositions& p = byA ? a : ph;
    double left = p.LeftX;
    double right = p.RightX;
    if (left > right)
        std::swap(left, right);
    FGenerator->APF()->SetFreqRange(left, right);
    frmAPFVarMainFrame->ShowParams();
    APFParamsChanged();
    if (toGraphs && frmAPFGrSettingsFrame)
        frmAPFGrSettingsFrame->SetFreqAxisLimits(left, right);
}

// ---- graph commands ------------------------------------------------------------------------

void TfrmMain::barBtn_GraphAPF_ZoomModeClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SetGraphMode(barBtn_GraphAPF_ZoomMode->isChecked() ? 0 : 1);
}

void TfrmMain::barBtn_GraphAPF_FixedFreqAxisClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SetFixedFreqAxis(barBtn_GraphAPF_FixedFreqAxis->isChecked());
}

void TfrmMain::dxBar_APFCursor_SynchroClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SetSynchroCursor(dxBar_APFCursor_Synchro->isChecked());
}

void TfrmMain::dxBar_APFCursor_ShowAlwaysClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SetCursorsShowAlways(dxBar_APFCursor_ShowAlways->isChecked());
}

void TfrmMain::dxBar_APFCursor_CalibrLevelCursorClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->ShowCalibrLevelCursor(dxBar_APFCursor_CalibrLevelCursor->isChecked());
}

// ---- saving --------------------------------------------------------------------------------

void TfrmMain::barBtn_APFGraphs_SaveAClick()
{
    SaveOneGraph(0);
}

void TfrmMain::barBtn_APFGraphs_SavePhClick()
{
    SaveOneGraph(1);
}

void TfrmMain::SaveOneGraph(int which)
{
    QString fileName;
    int filter = 0;
    if (!frmAPFGraphsFrame || !FDialogs->AskGraphFileName(this, &fileName, &filter))
        return;
    // the device may have gone while the dialog was open, and the graphs with it
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SaveGraph(which, fileName, filter);
}

void TfrmMain::barBtn_APFGraphs_SaveBothClick()
{
    QString fileName;
    int filter = 0;
    if (!FDialogs->AskGraphFileName(this, &fileName, &filter))
        return;
    // the report is the engine's last sweep, which outlives the panels
    if (filter == kTextReportFilter) {
        WriteTextReport(fileName);
        return;
    }
    // the device may have gone while the dialog was open, and the graphs with it
    if (!frmAPFGraphsFrame)
        return;
    const TGraphFileNames names = BothGraphFileNames(fileName);
    frmAPFGraphsFrame->SaveGraph(0, names.Level, filter);
    frmAPFGraphsFrame->SaveGraph(1, names.Phase, filter);
}

void TfrmMain::WriteTextReport(const QString& fileName)
{
    const Vo::Formats::TOutputResult result =
        Vo::Formats::WriteTextReport(*FGenerator->APF(), QFile::encodeName(fileName).toStdString());
    if (!result.Ok())
        TellOperator(ReportFailureMessage(result.Failure, fileName, result.ErrorNumber));
}
