// What the main window remembers between runs: its geometry, the dock layout of each mode, the
// rows of the measurement and graph settings panels, the menu toggles and the simulated device;
// and "Сбросить настройки", which forgets it all. The values and their checks are TSettings'.

#include "shell/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>

#include "common/Cmnroutines.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "panels/Frameapfvarmain.h"
#include "shell/Settings.h"
#include "sim/SimInstrument.h"
#include "widgets/PropertyGrid.h"

namespace {

// Menu toggles by their object names. One line remembers one more toggle; its default must be the
// toggle's state when the menu is built.
struct TRememberedToggle {
    const char* Action;
    TBoolOption Option;
};
const TRememberedToggle kToggles[] = {
    {"barBtn_Gen_AllowGenerator", {"generator/allow_generator_mode", false}},
    {"barBtn_APFVar_UseTau", {"measurement/use_measured_group_delay", true}},
    {"barBtn_APFVar_AutoMeasCalibr", {"measurement/measure_after_calibration", true}},
    {"barBtn_GraphAPF_CursorsMode", {"graphs/cursor_mode", false}},
    {"barBtn_GraphAPF_FixedFreqAxis", {"graphs/same_frequency_axis", true}},
    {"barBtn_GraphAPF_Legend", {"graphs/legend", false}},
    {"barBtn_GraphAPF_DistinctColours", {"curves/distinct_colours", false}},
    {"dxBar_APFCursor_CalibrLevelAutoHide", {"cursors/calibration_line_auto_hide", true}},
    {"dxBar_APFCursor_MeasLimsToGr", {"cursors/limits_to_graphs", true}},
    {"dxBar_APFCursor_Synchro", {"cursors/synchronous", true}},
    {"dxBar_APFCursor_ShowAlways", {"cursors/show_in_every_mode", false}},
    {"barBtn_ViewAPF_GroupDelay", {"view/group_delay_graph", false}},
    {"barBtn_ViewAPF_MarkerStrips", {"view/cursor_strips", false}},
    {"barBtn_ViewAPF_AnalysisLine", {"view/analysis_line", false}},
    {"dxBar_APFCursor_TrackPeak", {"cursors/track_peak", false}},
    {"barBtn_GraphAPF_LogFreqAxis", {"graphs/log_frequency_axis", false}},
    {"barBtn_GraphAPF_ClipArrows", {"graphs/clip_arrows", false}},
    {"barBtn_GraphAPF_FitPhaseAxis", {"graphs/fit_phase_axis_once", false}},
    {"barBtn_GraphAPF_PhaseLagNegative", {"graphs/phase_lag_negative", false}},
    {"dxBar_APFCursor_MarkerLabels", {"cursors/labels", false}},
};

// Rows of the frequency-response panels. A number row is shown back in engineering notation; a
// row whose value was never remembered keeps the form's own text.
enum class TPanel { Measurement, GraphSettings };
struct TRememberedRow {
    TPanel Panel;
    const char* Row;
    const TNumberOption* Number; // or
    const TBoolOption* Flag;
};
const TRememberedRow kRows[] = {
    {TPanel::Measurement, "vge_FreqRange_Fbeg", &Option::SweepStartHz, nullptr},
    {TPanel::Measurement, "vge_FreqRange_Fend", &Option::SweepEndHz, nullptr},
    {TPanel::Measurement, "vge_CenterLevel", &Option::SweepLevelDb, nullptr},
    {TPanel::Measurement, "vge_BeginPhase", &Option::SweepStartPhaseDeg, nullptr},
    {TPanel::Measurement, "vge_StandTime", &Option::SweepTimePerPointS, nullptr},
    {TPanel::Measurement, "vge_Calibrate_Level", &Option::CalibrationLevelDb, nullptr},
    {TPanel::GraphSettings, "vge_Ax_FreqAuto", nullptr, &Option::FreqAxisAuto},
    {TPanel::GraphSettings, "vge_Ax_Freq0", &Option::FreqAxisMinHz, nullptr},
    {TPanel::GraphSettings, "vge_Ax_Freq1", &Option::FreqAxisMaxHz, nullptr},
    {TPanel::GraphSettings, "vge_Ax_LevelAuto", nullptr, &Option::LevelAxisAuto},
    {TPanel::GraphSettings, "vge_Ax_Level0", &Option::LevelAxisMinDb, nullptr},
    {TPanel::GraphSettings, "vge_Ax_Level1", &Option::LevelAxisMaxDb, nullptr},
    {TPanel::GraphSettings, "vge_Phx_PhaseAuto", nullptr, &Option::PhaseAxisAuto},
    {TPanel::GraphSettings, "vge_Phx_Phase0", &Option::PhaseAxisMinDeg, nullptr},
    {TPanel::GraphSettings, "vge_Phx_Phase1", &Option::PhaseAxisMaxDeg, nullptr},
    {TPanel::GraphSettings, "vge_Gd_Auto", nullptr, &Option::GroupDelayAxisAuto},
    {TPanel::GraphSettings, "vge_Gd_Delay0", &Option::GroupDelayAxisMinNs, nullptr},
    {TPanel::GraphSettings, "vge_Gd_Delay1", &Option::GroupDelayAxisMaxNs, nullptr},
    {TPanel::GraphSettings, "vge_Gd_Aperture", &Option::GroupDelayAperture, nullptr},
};

const char* const kGeometryKey = "window/geometry";
const char* const kAPFLayoutKey = "layout/frequency_response";
const char* const kGenLayoutKey = "layout/generator";
constexpr int kLayoutVersion = 1;

TPropertyGrid* GridOf(TPanel panel)
{
    if (panel == TPanel::Measurement)
        return frmAPFVarMainFrame ? frmAPFVarMainFrame->Grid() : nullptr;
    return frmAPFGrSettingsFrame ? frmAPFGrSettingsFrame->vGrid : nullptr;
}

// Puts a toggle into a state as a click would leave it; a radio item is left for its partner.
void PutToggle(QAction* action, bool on, bool click)
{
    QAction* target = action;
    if (!on && action->actionGroup() && action->actionGroup()->isExclusive()) {
        for (QAction* other : action->actionGroup()->actions())
            if (other != action)
                target = other;
        on = true;
    }
    if (target->isChecked() == on)
        return;
    if (click)
        target->trigger();
    else
        target->setChecked(on);
}

} // namespace

void TfrmMain::RestoreWindowSettings()
{
    for (const TRememberedToggle& toggle : kToggles)
        if (auto* action = findChild<QAction*>(QLatin1String(toggle.Action)))
            PutToggle(action, FSettings->Value(toggle.Option), false);
}

void TfrmMain::StoreWindowSettings()
{
    FSettings->SetBytes(kGeometryKey, saveGeometry());
    for (const TRememberedToggle& toggle : kToggles)
        if (auto* action = findChild<QAction*>(QLatin1String(toggle.Action)))
            FSettings->SetValue(toggle.Option, action->isChecked());
    if (FOptions.SimInstrument) {
        // the simulator's own default is not a choice worth remembering
        const std::string device = FOptions.SimInstrument->DutDescription();
        FSettings->SetValue(Option::SimulatedDevice,
                            device == Vo::Sim::TSimInstrument().DutDescription() ? QString() : QString::fromStdString(device));
    }
    FSettings->Sync();
}

void TfrmMain::ShowAsRemembered()
{
    if (restoreGeometry(FSettings->Bytes(kGeometryKey)))
        show();
    else
        showMaximized();
}

void TfrmMain::RestoreAPFPanelSettings()
{
    for (const TRememberedRow& remembered : kRows) {
        TPropertyGrid* grid = GridOf(remembered.Panel);
        TPropertyGridRow* row = grid ? grid->Row(QLatin1String(remembered.Row)) : nullptr;
        if (!row)
            continue;
        if (remembered.Number) {
            if (const std::optional<double> value = FSettings->Stored(*remembered.Number))
                grid->SetValue(row, TGridValue(FormatEngText(*value, "%.12g %s", "%.12g")));
        } else if (const std::optional<bool> flag = FSettings->Stored(*remembered.Flag)) {
            grid->SetValue(row, TGridValue::FromBool(*flag));
        }
    }
    RestoreDockLayout(kAPFLayoutKey);
}

void TfrmMain::RestoreGenPanelSettings() { RestoreDockLayout(kGenLayoutKey); }

void TfrmMain::RestoreDockLayout(const char* key)
{
    const QByteArray state = FSettings->Bytes(key);
    if (state.isEmpty())
        return;
    // Restored before the new docks are first laid out, the state gives the side docks all the
    // room; after the event, it is applied as saved. The layout may have changed meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, key, state] {
            if (LayoutKey() == key)
                dxDockSiteMain->restoreState(state, kLayoutVersion);
        },
        Qt::QueuedConnection);
}

const char* TfrmMain::LayoutKey() const
{
    return FPanelAPFGraphs ? kAPFLayoutKey : FPanelChA ? kGenLayoutKey : nullptr;
}

void TfrmMain::StoreLayoutSettings()
{
    if (const char* key = LayoutKey())
        FSettings->SetBytes(key, dxDockSiteMain->saveState(kLayoutVersion));
    if (!FPanelAPFGraphs)
        return;
    for (const TRememberedRow& remembered : kRows) {
        TPropertyGrid* grid = GridOf(remembered.Panel);
        const TPropertyGridRow* row = grid ? grid->Row(QLatin1String(remembered.Row)) : nullptr;
        if (!row)
            continue;
        const TGridValue value = grid->Value(QLatin1String(remembered.Row));
        double number = 0.0;
        // what does not read as a value in range leaves the remembered one as it was
        if (remembered.Number && VariantToDouble(value, number))
            FSettings->SetValue(*remembered.Number, number);
        else if (remembered.Flag && value.Kind() == TGridValue::TKind::Bool)
            FSettings->SetValue(*remembered.Flag, value.Flag());
    }
}

void TfrmMain::barBtn_Gen_ResetSettingsClick()
{
    if (!FDialogs->Confirm(this, QStringLiteral("Сбросить настройки"),
                           QStringLiteral("Вернуть все настройки к исходным? Параметры измерения, оси, "
                                          "расположение панелей и папки файлов будут забыты.")))
        return;
    // A run in progress keeps its panels until it ends.
    FRun.RunOrDefer(dwResetSettings, [this] { ResetSettings(); });
}

void TfrmMain::ResetSettings()
{
    ClearLayout();
    FSettings->Clear();
    for (const TRememberedToggle& toggle : kToggles)
        if (auto* action = findChild<QAction*>(QLatin1String(toggle.Action)))
            PutToggle(action, toggle.Option.Default, true);
    if (isVisible())
        showMaximized();
    RebuildLayout();
}
