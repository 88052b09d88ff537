#include "panels/Frameapfvarmain.h"

#include <cmath>

#include "common/Cmnroutines.h"
#include "graphs/Frameapfgraphs.h"
#include "model/Kelvo.h"
#include "model/ValueCodes.h"
#include "panels/PanelLook.h"
#include "panels/Vertgridroutines.h"
#include "shell/Main.h"
#include "widgets/PropertyGrid.h"

TfrmAPFVarMainFrame* frmAPFVarMainFrame = nullptr;

namespace {

// The time per point the instrument offers: 144 steps of 2.56 µs, and the crystal's 10 ms.
constexpr double kFastStandTime = 0.00036864;
constexpr double kQuartzStandTime = 0.01;

TGridValue EngText(double value)
{
    return TGridValue(FormatEngText(value, "%g %s", "%g"));
}

} // namespace

TfrmAPFVarMainFrame::TfrmAPFVarMainFrame(QWidget* owner, Vo::TKelvoAPFVar* engine)
    : QWidget(owner), FEngine(engine), vGrid(new TPropertyGrid(this))
{
    setObjectName("frmAPFVarMainFrame");
    vGrid->setObjectName("vGrid");
    SetUpPanelForm(*this, *vGrid, 282, 320);
    vGrid->SetHeaderWidth(187);
    BuildRows();
    connect(vGrid, &TPropertyGrid::RowChanged, this, [this](TPropertyGridRow* row) {
        if (row == vge_FreqRange_Fbeg || row == vge_FreqRange_Fend || row == vge_CenterLevel || row == vge_BeginPhase)
            vge_StandTimeEditPropertiesChange(row);
    });
    connect(vGrid, &TPropertyGrid::RowCommitted, this, [this](TPropertyGridRow* row) {
        if (row == vge_FreqRange_Fbeg || row == vge_FreqRange_Fend || row == vge_CenterLevel || row == vge_BeginPhase)
            vge_FreqRange_FendEditPropertiesEditValueChanged(row);
        else if (row == vge_Calibrate_Level)
            vge_Calibrate_LevelEditPropertiesEditValueChanged(row);
    });
    FormCreate();
}

TfrmAPFVarMainFrame::~TfrmAPFVarMainFrame()
{
    // an edit still open in the grid may post while the children go: no handler of ours then
    disconnect(vGrid, nullptr, this, nullptr);
    if (frmAPFVarMainFrame == this)
        frmAPFVarMainFrame = nullptr;
}

void TfrmAPFVarMainFrame::BuildRows()
{
    using K = TPropertyEditorKind;
    TPropertyGrid& g = *vGrid;
    TPropertyGridRow* meter = g.AddCategory("vgcAPhFVar", "Измеритель");
    TPropertyGridRow* range = g.AddCategory("vgcFreqRange", "Диапазон частот, Гц", meter);
    vge_FreqRange_Fbeg = g.AddEditor("vge_FreqRange_Fbeg", "Начальная (Fнач)", K::Text, "1 Meg", range);
    vge_FreqRange_Fend = g.AddEditor("vge_FreqRange_Fend", "Конечная (Fкон)", K::Text, "160 Meg", range);
    vge_CenterLevel = g.AddEditor("vge_CenterLevel", "Выходной уровень, дБ", K::Text, "-26", meter);
    vge_BeginPhase = g.AddEditor("vge_BeginPhase", "Начальная фаза, градус", K::Text, "0", meter);
    vge_StandTime = g.AddEditor("vge_StandTime", "Время измерения (с/отсч.)", K::EditableDropDown, {}, meter,
                                {{}, true, true});
    TPropertyGridRow* calibration = g.AddCategory("vGridCategoryRow3", "Калибровка");
    vge_Calibrate_Level = g.AddEditor("vge_Calibrate_Level", "По уровню, дБ", K::Text, "-6", calibration);
    vge_Calibrate_Tau = g.AddEditor("vge_Calibrate_Tau", "ГВЗ, нс", K::ReadOnly, {}, calibration);
}

void TfrmAPFVarMainFrame::FormCreate()
{
    vGrid->AddItem(vge_StandTime, QString::fromStdString(FormatEngText(kFastStandTime, "%g %s — быстро", "%g")));
    vGrid->AddItem(vge_StandTime, QString::fromStdString(FormatEngText(kQuartzStandTime, "%g %s — кварц", "%g")));
    vGrid->SetText(vge_StandTime, vge_StandTime->Item(0));
}

void TfrmAPFVarMainFrame::ApplyParams()
{
    PostGridEdit(*vGrid);
    double fb = 0.0;
    if (!VariantToDouble(vge_FreqRange_Fbeg->Value(), fb))
        fb = FEngine->GetFreqBeg();
    double fe = 0.0;
    if (!VariantToDouble(vge_FreqRange_Fend->Value(), fe))
        fe = FEngine->GetFreqEnd();
    FEngine->SetFreqRange(fb, fe);
    double x = 0.0;
    if (VariantToDouble(vge_CenterLevel->Value(), x))
        FEngine->SetOutputLevel(x);
    if (VariantToDouble(vge_BeginPhase->Value(), x))
        FEngine->SetStartPhase(x);
}

void TfrmAPFVarMainFrame::ShowParams()
{
    vGrid->SetValue(vge_FreqRange_Fbeg, EngText(FEngine->GetFreqBeg()));
    vGrid->SetValue(vge_FreqRange_Fend, EngText(FEngine->GetFreqEnd()));
    vGrid->SetValue(vge_CenterLevel, EngText(FEngine->GetOutLevel()));
    vGrid->SetValue(vge_BeginPhase, EngText(FEngine->GetStartPhase()));
    RefreshGridEditor(*vGrid);
}

void TfrmAPFVarMainFrame::ApplyAndBuild(bool useTau)
{
    ApplyParams();
    FEngine->BuildTables(useTau);
    ShowParams();
}

void TfrmAPFVarMainFrame::ApplyStandTime()
{
    PostGridEdit(*vGrid);
    double x = 0.0;
    // an item reads as its leading number and prefix; the words after it are skipped
    if (VariantToDouble(vge_StandTime->Value(), x))
        FEngine->SetStandTime(x);
    vGrid->SetValue(vge_StandTime, EngText(FEngine->GetStandTime()));
    FEngine->SendStandTime();
}

bool TfrmAPFVarMainFrame::RunCalibration(bool needTau)
{
    if (needTau) {
        // no delay to take out, and no tables built with an old one, when the sweep did not come back
        if (!FEngine->Measure())
            return false;
        FEngine->MeasureTau();
        ShowTau();
        // the mode may have been switched during that sweep; the instrument then takes no other
        if (FEngine->Gen() && FEngine->Gen()->GetMode() != Vo::kmAPFVar)
            return true;
    }
    FEngine->BuildTables(true);
    if (!FEngine->Measure())
        return false;
    double x = 0.0;
    if (VariantToDouble(vge_Calibrate_Level->Value(), x))
        FEngine->Calibrate(x);
    return true;
}

void TfrmAPFVarMainFrame::ShowTau()
{
    // to the nearest 0.001 ns, a half going to the even neighbour
    const double ns = FEngine->GetTau() * Vo::TKelvoAPFVar::kTauToNs;
    vGrid->SetValue(vge_Calibrate_Tau, std::nearbyint(ns * 1000.0) / 1000.0);
}

void TfrmAPFVarMainFrame::ShowCalibrLevel(double level)
{
    vGrid->SetValue(vge_Calibrate_Level, Vo::RoundHalfUp(level, -2));
    vGrid->RepaintNow();
}

void TfrmAPFVarMainFrame::vge_StandTimeEditPropertiesChange(TPropertyGridRow*)
{
    if (frmMain)
        frmMain->APFParamsChanged();
}

void TfrmAPFVarMainFrame::vge_FreqRange_FendEditPropertiesEditValueChanged(TPropertyGridRow*)
{
    // The values reach the engine only when the sweep is prepared.
}

void TfrmAPFVarMainFrame::vge_Calibrate_LevelEditPropertiesEditValueChanged(TPropertyGridRow*)
{
    TPropertyGridEditor* editor = vGrid->InplaceEditor();
    if (!editor)
        return;
    double x = 0.0;
    // an infinite level would put the level line out of every chart
    if (VariantToDouble(editor->EditingValue(), x) && std::isfinite(x)) {
        // the cursor's move comes back through ShowCalibrLevel
        if (frmAPFGraphsFrame)
            frmAPFGraphsFrame->SetCalibrLevel(x);
    } else {
        editor->SetEditingText(TPropertyGrid::ValueText(vGrid->FocusedRow()));
    }
}
