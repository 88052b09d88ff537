/*
 * Shows the frequency-response meter's graph settings as a property grid, covering axis limits,
 * group delay rows and the read-outs of both charts' cursors, and passes the operator's edits to
 * the graphs panel through the global frmAPFGraphsFrame. While a limit row is being edited,
 * RowChanged only unticks that axis's Auto box. When the edit is committed, RowCommitted sends the
 * row to an Apply method. That method resolves the typed limits against the chart's current span,
 * hands them to the graphs panel and writes the resolved numbers back, so the rows show what took
 * effect. Every call into the graphs panel checks the global for null first, so without a graphs
 * panel the rows are still rewritten and nothing else happens.
 */
#include "graphs/Frameapfgrsettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QVBoxLayout>

#include "analysis/GroupDelay.h"

#include "common/Cmnroutines.h"
#include "graphs/AxisLimits.h"
#include "graphs/CursorReadout.h"
#include "graphs/Frameapfgraphs.h"
#include "widgets/PropertyGrid.h"

// The single settings panel; the destructor clears it only when it points at the instance being
// destroyed.
TfrmAPFGrSettingsFrame* frmAPFGrSettingsFrame = nullptr;

namespace {
constexpr int kHeaderWidth = 139;
// A sweep has 1023 steps: no aperture can be wider.
constexpr int kMaxAperture = 1023;
} // namespace

// Builds a grid that fills the whole panel with no margins, adds all rows, and only then sizes the
// label column and connects the grid's signals.
TfrmAPFGrSettingsFrame::TfrmAPFGrSettingsFrame(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmAPFGrSettingsFrame"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    resize(308, 320);

    vGrid = new TPropertyGrid(this);
    vGrid->setObjectName(QStringLiteral("vGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vGrid);
    BuildRows();
    vGrid->SetHeaderWidth(kHeaderWidth);

    // RowChanged does no more than untick Auto boxes, while RowCommitted applies values; the rows'
    // behaviour depends on keeping this split.
    connect(vGrid, &TPropertyGrid::RowChanged, this, &TfrmAPFGrSettingsFrame::RowChanged);
    connect(vGrid, &TPropertyGrid::RowCommitted, this, &TfrmAPFGrSettingsFrame::RowCommitted);
}

TfrmAPFGrSettingsFrame::~TfrmAPFGrSettingsFrame()
{
    // vGrid is a child widget that QWidget's destructor deletes later; disconnecting here keeps
    // any signal it sends during that teardown from reaching handlers of an object whose derived
    // part is already gone.
    disconnect(vGrid, nullptr, this, nullptr);
    if (frmAPFGrSettingsFrame == this)
        frmAPFGrSettingsFrame = nullptr;
}

// Frequency starts with Auto ticked, while level and phase start with Auto off and fixed limits.
// Cursor frequency rows are editable Text, and every level, phase, delta and slope row is
// ReadOnly.
void TfrmAPFGrSettingsFrame::BuildRows()
{
    using K = TPropertyEditorKind;
    TPropertyGrid& g = *vGrid;
    TPropertyEditorOptions keepText;
    keepText.SelectTextOnEntry = false;

    TPropertyGridRow* axes = g.AddCategory(QStringLiteral("vGridCategoryRow1"), QStringLiteral("Оси"));
    TPropertyGridRow* freq = g.AddCategory(QStringLiteral("vgcAxisFreq"), QStringLiteral("Частота, Гц"), axes);
    vge_Ax_FreqAuto = g.AddEditor(QStringLiteral("vge_Ax_FreqAuto"), QStringLiteral("Авто"), K::CheckBox,
                                  TGridValue::FromBool(true), freq);
    // keepText is given only to F0, so of all the rows only F0's editor keeps its text unselected
    // on entry.
    vge_Ax_Freq0 = g.AddEditor(QStringLiteral("vge_Ax_Freq0"), QStringLiteral("F0"), K::Text, "1 Meg", freq, keepText);
    vge_Ax_Freq1 = g.AddEditor(QStringLiteral("vge_Ax_Freq1"), QStringLiteral("F1"), K::Text, "160 Meg", freq);
    vge_Ax_FreqLog = g.AddEditor(QStringLiteral("vge_Ax_FreqLog"), QStringLiteral("Логарифмическая шкала частот"),
                                 K::CheckBox, TGridValue::FromBool(false), freq);

    TPropertyGridRow* level = g.AddCategory(QStringLiteral("vgcAxisLevel"), QStringLiteral("Уровень, дБ"), axes);
    vge_Ax_LevelAuto = g.AddEditor(QStringLiteral("vge_Ax_LevelAuto"), QStringLiteral("Авто"), K::CheckBox,
                                   TGridValue::FromBool(false), level);
    // L1 is added before L0, so the grid lists the level axis's upper limit above the lower one.
    vge_Ax_Level1 = g.AddEditor(QStringLiteral("vge_Ax_Level1"), QStringLiteral("L1"), K::Text, "0", level);
    vge_Ax_Level0 = g.AddEditor(QStringLiteral("vge_Ax_Level0"), QStringLiteral("L0"), K::Text, "-65", level);

    TPropertyGridRow* phase = g.AddCategory(QStringLiteral("vgcAxisPhase"), QStringLiteral("Фаза, градус"), axes);
    vge_Phx_PhaseAuto = g.AddEditor(QStringLiteral("vge_Phx_PhaseAuto"), QStringLiteral("Авто"), K::CheckBox,
                                    TGridValue::FromBool(false), phase);
    vge_Phx_Phase0 = g.AddEditor(QStringLiteral("vge_Phx_Phase0"), QStringLiteral("Ph0"), K::Text, "-90", phase);
    vge_Phx_Phase1 = g.AddEditor(QStringLiteral("vge_Phx_Phase1"), QStringLiteral("Ph1"), K::Text, "90", phase);

    // The group delay chart's rows; folded, as the chart starts hidden.
    TPropertyGridRow* gd = g.AddCategory(QStringLiteral("vgcAxisGroupDelay"), QStringLiteral("ГВЗ, нс"), axes);
    vge_Gd_Auto = g.AddEditor(QStringLiteral("vge_Gd_Auto"), QStringLiteral("Авто"), K::CheckBox,
                              TGridValue::FromBool(true), gd);
    vge_Gd_Delay0 = g.AddEditor(QStringLiteral("vge_Gd_Delay0"), QStringLiteral("G0"), K::Text, "0", gd);
    vge_Gd_Delay1 = g.AddEditor(QStringLiteral("vge_Gd_Delay1"), QStringLiteral("G1"), K::Text, "100", gd);
    vge_Gd_Aperture = g.AddEditor(QStringLiteral("vge_Gd_Aperture"), QStringLiteral("Апертура, точек"), K::Text,
                                  std::to_string(Vo::Analysis::kDefaultGroupDelayAperture), gd);

    TPropertyGridRow* cursors = g.AddCategory(QStringLiteral("vgcCursors"), QStringLiteral("Курсоры"));
    TPropertyGridRow* a = g.AddCategory(QStringLiteral("vgcCursorsA"), QStringLiteral("График АЧХ"), cursors);
    // Each delta row is a read-only parent whose children are the left and right values it is the
    // difference of; the level and phase rows below use the same nesting.
    vge_CursorA_FreqDelta = g.AddEditor(QStringLiteral("vge_CursorA_FreqDelta"), QStringLiteral("dF, Гц"), K::ReadOnly, {}, a);
    vge_CursorA_FreqL = g.AddEditor(QStringLiteral("vge_CursorA_FreqL"), QStringLiteral("Fлев"), K::Text, {}, vge_CursorA_FreqDelta);
    vge_CursorA_FreqR = g.AddEditor(QStringLiteral("vge_CursorA_FreqR"), QStringLiteral("Fправ"), K::Text, {}, vge_CursorA_FreqDelta);
    vge_CursorA_LevDelta = g.AddEditor(QStringLiteral("vge_CursorA_LevDelta"), QStringLiteral("dL, дБ"), K::ReadOnly, {}, a);
    vge_CursorA_LevL = g.AddEditor(QStringLiteral("vge_CursorA_LevL"), QStringLiteral("Lлев"), K::ReadOnly, {}, vge_CursorA_LevDelta);
    vge_CursorA_LevR = g.AddEditor(QStringLiteral("vge_CursorA_LevR"), QStringLiteral("Lправ"), K::ReadOnly, {}, vge_CursorA_LevDelta);
    vge_CursorA_Slope = g.AddEditor(QStringLiteral("vge_CursorA_Slope"), QStringLiteral("dL/dF"), K::ReadOnly, {}, a);

    TPropertyGridRow* ph = g.AddCategory(QStringLiteral("vgcCursorsPh"), QStringLiteral("График ФЧХ"), cursors);
    vge_CursorPh_FreqDelta = g.AddEditor(QStringLiteral("vge_CursorPh_FreqDelta"), QStringLiteral("dF, Гц"), K::ReadOnly, {}, ph);
    vge_CursorPh_FreqL = g.AddEditor(QStringLiteral("vge_CursorPh_FreqL"), QStringLiteral("Fлев"), K::Text, {}, vge_CursorPh_FreqDelta);
    vge_CursorPh_FreqR = g.AddEditor(QStringLiteral("vge_CursorPh_FreqR"), QStringLiteral("Fправ"), K::Text, {}, vge_CursorPh_FreqDelta);
    vge_CursorPh_PhDelta = g.AddEditor(QStringLiteral("vge_CursorPh_PhDelta"), QStringLiteral("dPh, градус"), K::ReadOnly, {}, ph);
    vge_CursorPh_PhL = g.AddEditor(QStringLiteral("vge_CursorPh_PhL"), QStringLiteral("Phлев"), K::ReadOnly, {}, vge_CursorPh_PhDelta);
    vge_CursorPh_PhR = g.AddEditor(QStringLiteral("vge_CursorPh_PhR"), QStringLiteral("Phправ"), K::ReadOnly, {}, vge_CursorPh_PhDelta);
    vge_CursorPh_Slope = g.AddEditor(QStringLiteral("vge_CursorPh_Slope"), QStringLiteral("dPh/dF"), K::ReadOnly, {}, ph);

    // The list holds every parent row except the group delay category, so all cursor pairs are
    // visible from the start.
    for (TPropertyGridRow* row : {axes, freq, level, phase, cursors, a, ph, vge_CursorA_FreqDelta,
                                  vge_CursorA_LevDelta, vge_CursorPh_FreqDelta, vge_CursorPh_PhDelta})
        g.SetRowExpanded(row, true);
}

// A row whose value is not a Bool, including an empty one, counts as unticked.
bool TfrmAPFGrSettingsFrame::IsChecked(const TPropertyGridRow* row) const
{
    const TGridValue& value = row->Value();
    return value.Kind() == TGridValue::TKind::Bool && value.Flag();
}

void TfrmAPFGrSettingsFrame::WriteNumber(TPropertyGridRow* row, double value)
{
    // Numbers go back into rows as text formatted by FormatEngText, so a row shows the value that
    // was applied, not what was typed.
    vGrid->SetValue(row, TGridValue(FormatEngText(value, "%g %s", "%g")));
}

// ---- axes ---------------------------------------------------------------------------------

void TfrmAPFGrSettingsFrame::ApplyFreqAxisSettings(int target)
{
    // For target 0 or 1 the level chart's frequency span is read, and for 2 the phase chart's
    // (FreqAxisRange(true) means the phase chart). Without a graphs panel an empty range is used
    // instead.
    const TAxisRange current = frmAPFGraphsFrame ? frmAPFGraphsFrame->FreqAxisRange(target != 0 && target != 1)
                                                 : TAxisRange{};
    const TAxisRange limits = ResolveAxisLimits(vge_Ax_Freq0->Value(), vge_Ax_Freq1->Value(), current);
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SetFreqAxis(IsChecked(vge_Ax_FreqAuto), target, limits.Min, limits.Max);
    // The rows are rewritten whether or not a graphs panel exists, and even with Auto ticked.
    WriteNumber(vge_Ax_Freq0, limits.Min);
    WriteNumber(vge_Ax_Freq1, limits.Max);
}

// Auto is unticked before applying, so SetFreqAxis gets autoScale false and both charts (target 0)
// take exactly these limits.
void TfrmAPFGrSettingsFrame::SetFreqAxisLimits(double f0, double f1)
{
    WriteNumber(vge_Ax_Freq0, f0);
    WriteNumber(vge_Ax_Freq1, f1);
    vGrid->SetValue(vge_Ax_FreqAuto, TGridValue::FromBool(false));
    ApplyFreqAxisSettings(0);
}

// shown is a pointer to one of the graphs panel's range getters, so a single function serves the
// level, phase and group delay axes.
TAxisRange TfrmAPFGrSettingsFrame::TypedLimits(const TPropertyGridRow* row0, const TPropertyGridRow* row1,
                                               TRangeOf shown) const
{
    const TAxisRange current = frmAPFGraphsFrame ? (frmAPFGraphsFrame->*shown)() : TAxisRange{};
    return ResolveAxisLimits(row0->Value(), row1->Value(), current);
}

// Shared by the three value axes; set is the matching setter. Auto state, limits and write-back
// follow the same path as the frequency axis.
void TfrmAPFGrSettingsFrame::ApplyValueAxis(const TPropertyGridRow* autoRow, TPropertyGridRow* row0,
                                            TPropertyGridRow* row1, TRangeOf shown, TSetAxis set)
{
    const TAxisRange limits = TypedLimits(row0, row1, shown);
    if (frmAPFGraphsFrame)
        (frmAPFGraphsFrame->*set)(IsChecked(autoRow), limits.Min, limits.Max);
    WriteNumber(row0, limits.Min);
    WriteNumber(row1, limits.Max);
}

void TfrmAPFGrSettingsFrame::ApplyLevelAxisSettings()
{
    ApplyValueAxis(vge_Ax_LevelAuto, vge_Ax_Level0, vge_Ax_Level1, &TfrmAPFGraphsFrame::LevelAxisRange,
                   &TfrmAPFGraphsFrame::SetLevelAxis);
}

void TfrmAPFGrSettingsFrame::ApplyPhaseAxisSettings()
{
    ApplyValueAxis(vge_Phx_PhaseAuto, vge_Phx_Phase0, vge_Phx_Phase1, &TfrmAPFGraphsFrame::PhaseAxisRange,
                   &TfrmAPFGraphsFrame::SetPhaseAxis);
}

void TfrmAPFGrSettingsFrame::ApplyGroupDelayAxisSettings()
{
    ApplyValueAxis(vge_Gd_Auto, vge_Gd_Delay0, vge_Gd_Delay1, &TfrmAPFGraphsFrame::GroupDelayAxisRange,
                   &TfrmAPFGraphsFrame::SetGroupDelayAxis);
}

void TfrmAPFGrSettingsFrame::ApplyGroupDelayAperture()
{
    // Starts from the current aperture (or the default without a graphs panel), so text that is
    // not a finite number keeps the old value. Typed values are clamped to 1..1023 and rounded:
    // 2000 gives 1023, 0.4 gives 1 and 7.5 gives 8.
    int steps = frmAPFGraphsFrame ? frmAPFGraphsFrame->GroupDelayAperture() : Vo::Analysis::kDefaultGroupDelayAperture;
    double typed = 0.0;
    if (VariantToDouble(vge_Gd_Aperture->Value(), typed) && std::isfinite(typed))
        steps = static_cast<int>(std::lround(std::clamp(typed, 1.0, static_cast<double>(kMaxAperture))));
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SetGroupDelayAperture(steps);
    // The row always ends up holding the whole-number aperture that was applied.
    vGrid->SetValue(vge_Gd_Aperture, TGridValue(std::to_string(steps)));
}

// As with the frequency axis, Auto is unticked first so the phase axis takes exactly ph0..ph1.
void TfrmAPFGrSettingsFrame::SetPhaseAxisLimits(double ph0, double ph1)
{
    WriteNumber(vge_Phx_Phase0, ph0);
    WriteNumber(vge_Phx_Phase1, ph1);
    vGrid->SetValue(vge_Phx_PhaseAuto, TGridValue::FromBool(false));
    ApplyPhaseAxisSettings();
}

// Negates and swaps the limits, so −90..30 becomes −30..90. A limit of zero is written as 0 rather
// than −0.0, which %g would print as "-0". The axis is then applied with the current Auto state.
void TfrmAPFGrSettingsFrame::MirrorPhaseAxis()
{
    const TAxisRange limits = TypedLimits(vge_Phx_Phase0, vge_Phx_Phase1, &TfrmAPFGraphsFrame::PhaseAxisRange);
    WriteNumber(vge_Phx_Phase0, limits.Max == 0.0 ? 0.0 : -limits.Max);
    WriteNumber(vge_Phx_Phase1, limits.Min == 0.0 ? 0.0 : -limits.Min);
    ApplyPhaseAxisSettings();
}

// Sets only the check box; nothing is called on the graphs panel here.
void TfrmAPFGrSettingsFrame::ShowLogFreqAxis(bool on)
{
    vGrid->SetValue(vge_Ax_FreqLog, TGridValue::FromBool(on));
}

// ---- cursors ------------------------------------------------------------------------------

void TfrmAPFGrSettingsFrame::WriteReadout(const TCursorReadout& readout, bool phaseChart)
{
    // The texts come already formatted by MakeCursorReadout. The level chart's values go into the
    // Lev rows and the phase chart's into the Ph rows.
    auto text = [](const std::string& s) { return TGridValue(s); };
    if (!phaseChart) {
        vGrid->SetValue(vge_CursorA_FreqL, text(readout.FreqL));
        vGrid->SetValue(vge_CursorA_LevL, text(readout.ValueL));
        vGrid->SetValue(vge_CursorA_FreqR, text(readout.FreqR));
        vGrid->SetValue(vge_CursorA_LevR, text(readout.ValueR));
        vGrid->SetValue(vge_CursorA_FreqDelta, text(readout.FreqDelta));
        vGrid->SetValue(vge_CursorA_LevDelta, text(readout.ValueDelta));
        vGrid->SetValue(vge_CursorA_Slope, text(readout.Slope));
    } else {
        vGrid->SetValue(vge_CursorPh_FreqL, text(readout.FreqL));
        vGrid->SetValue(vge_CursorPh_PhL, text(readout.ValueL));
        vGrid->SetValue(vge_CursorPh_FreqR, text(readout.FreqR));
        vGrid->SetValue(vge_CursorPh_PhR, text(readout.ValueR));
        vGrid->SetValue(vge_CursorPh_FreqDelta, text(readout.FreqDelta));
        vGrid->SetValue(vge_CursorPh_PhDelta, text(readout.ValueDelta));
        vGrid->SetValue(vge_CursorPh_Slope, text(readout.Slope));
    }
}

void TfrmAPFGrSettingsFrame::UpdateCursorReadouts()
{
    // Without a graphs panel the read-out rows keep their last text.
    if (!frmAPFGraphsFrame)
        return;
    TCursorPositions a;
    TCursorPositions ph;
    frmAPFGraphsFrame->GetCursorPositions(a, ph);
    WriteReadout(MakeCursorReadout(a), false);
    WriteReadout(MakeCursorReadout(ph), true);
}

void TfrmAPFGrSettingsFrame::ApplyCursorAFrequencies()
{
    if (!frmAPFGraphsFrame)
        return;
    // Both charts' positions are read, but only the level chart's are used: they give
    // CursorFrequencyOf the current x of each side as a fallback. Only cfLevelChart is passed, so
    // the phase fields of f are not applied.
    TCursorPositions a;
    TCursorPositions ph;
    frmAPFGraphsFrame->GetCursorPositions(a, ph);
    TCursorFrequencies f;
    f.ALeft = CursorFrequencyOf(vge_CursorA_FreqL->Value(), a.LeftX);
    f.ARight = CursorFrequencyOf(vge_CursorA_FreqR->Value(), a.RightX);
    frmAPFGraphsFrame->SetCursorFrequencies(f, cfLevelChart);
}

void TfrmAPFGrSettingsFrame::ApplyCursorPhFrequencies()
{
    if (!frmAPFGraphsFrame)
        return;
    // Mirrors ApplyCursorAFrequencies for the phase chart, passing only cfPhaseChart.
    TCursorPositions a;
    TCursorPositions ph;
    frmAPFGraphsFrame->GetCursorPositions(a, ph);
    TCursorFrequencies f;
    f.PhLeft = CursorFrequencyOf(vge_CursorPh_FreqL->Value(), ph.LeftX);
    f.PhRight = CursorFrequencyOf(vge_CursorPh_FreqR->Value(), ph.RightX);
    frmAPFGraphsFrame->SetCursorFrequencies(f, cfPhaseChart);
}

void TfrmAPFGrSettingsFrame::ShowCursorsAfterJunk(const TPropertyGridRow* row)
{
    // Text that is no number leaves its cursor where it is, so no move rewrites the row: the
    // row would go on showing the text instead of the cursor's frequency.
    double x = 0.0;
    // An empty row is not treated as junk and gets no refresh. Text such as "abc" fails
    // VariantToDouble, so every read-out row is rewritten from the cursors' actual positions.
    if (!row->Value().IsEmpty() && !VariantToDouble(row->Value(), x))
        UpdateCursorReadouts();
}

// ---- grid events --------------------------------------------------------------------------

void TfrmAPFGrSettingsFrame::vge_Ax_Freq0EditPropertiesChange()
{
    // Editing a frequency limit switches its axis to fixed limits, so the committed values take
    // effect.
    vGrid->SetValue(vge_Ax_FreqAuto, TGridValue::FromBool(false));
}

void TfrmAPFGrSettingsFrame::vge_Ax_Level0EditPropertiesChange()
{
    vGrid->SetValue(vge_Ax_LevelAuto, TGridValue::FromBool(false));
}

void TfrmAPFGrSettingsFrame::vge_Phx_Phase0EditPropertiesChange()
{
    vGrid->SetValue(vge_Phx_PhaseAuto, TGridValue::FromBool(false));
}

void TfrmAPFGrSettingsFrame::RowChanged(TPropertyGridRow* row)
{
    // Any edit of either limit of an axis unticks that axis's Auto box right away. Aperture, check
    // box and cursor rows are ignored here.
    if (row == vge_Ax_Freq0 || row == vge_Ax_Freq1)
        vge_Ax_Freq0EditPropertiesChange();
    else if (row == vge_Ax_Level0 || row == vge_Ax_Level1)
        vge_Ax_Level0EditPropertiesChange();
    else if (row == vge_Phx_Phase0 || row == vge_Phx_Phase1)
        vge_Phx_Phase0EditPropertiesChange();
    else if (row == vge_Gd_Delay0 || row == vge_Gd_Delay1)
        vGrid->SetValue(vge_Gd_Auto, TGridValue::FromBool(false));
}

// The open editor's text is copied into the row first, because apply reads values from the rows
// and the editor may hold text the row does not have yet.
template <class TApply>
void TfrmAPFGrSettingsFrame::CommitTyped(TPropertyGridRow* row, TApply apply)
{
    if (TPropertyGridEditor* editor = vGrid->InplaceEditor(); editor && editor->Row() == row)
        vGrid->SetValue(row, editor->EditingValue());
    apply();
    // The row was rewritten (or, for a cursor row, is rewritten by the cursor's move); an open
    // editor took the row's text when it was set.
    if (TPropertyGridEditor* editor = vGrid->InplaceEditor(); editor && editor->Row() == row)
        editor->SetEditingText(TPropertyGrid::ValueText(row));
}

void TfrmAPFGrSettingsFrame::RowCommitted(TPropertyGridRow* row)
{
    // Typed rows go through CommitTyped, and check boxes apply directly. The log row does
    // something only when a graphs panel exists; otherwise no branch matches and the commit is
    // dropped.
    if (row == vge_Ax_Freq0 || row == vge_Ax_Freq1)
        CommitTyped(row, [this] { ApplyFreqAxisSettings(0); });
    else if (row == vge_Ax_Level0 || row == vge_Ax_Level1)
        CommitTyped(row, [this] { ApplyLevelAxisSettings(); });
    else if (row == vge_Phx_Phase0 || row == vge_Phx_Phase1)
        CommitTyped(row, [this] { ApplyPhaseAxisSettings(); });
    else if (row == vge_Gd_Delay0 || row == vge_Gd_Delay1)
        CommitTyped(row, [this] { ApplyGroupDelayAxisSettings(); });
    else if (row == vge_Gd_Auto)
        ApplyGroupDelayAxisSettings();
    else if (row == vge_Gd_Aperture)
        CommitTyped(row, [this] { ApplyGroupDelayAperture(); });
    else if (row == vge_Ax_FreqAuto)
        ApplyFreqAxisSettings(0);
    else if (row == vge_Ax_FreqLog && frmAPFGraphsFrame)
        frmAPFGraphsFrame->SetLogFreqAxis(IsChecked(vge_Ax_FreqLog));
    else if (row == vge_Ax_LevelAuto)
        ApplyLevelAxisSettings();
    else if (row == vge_Phx_PhaseAuto)
        ApplyPhaseAxisSettings();
    else if (row == vge_CursorA_FreqL || row == vge_CursorA_FreqR)
        CommitTyped(row, [this, row] {
            // The frequencies are applied before the junk check, so any refresh reads the cursors'
            // positions after the move.
            ApplyCursorAFrequencies();
            ShowCursorsAfterJunk(row);
        });
    else if (row == vge_CursorPh_FreqL || row == vge_CursorPh_FreqR)
        CommitTyped(row, [this, row] {
            // Same order for the phase chart: move the cursors first, then refresh only if the
            // typed text was not a number.
            ApplyCursorPhFrequencies();
            ShowCursorsAfterJunk(row);
        });
}
