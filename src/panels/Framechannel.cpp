/*
 * Shows and edits one generator channel in a single property grid. The constructor builds the
 * rows, then sends every committed row through one handler: the output and mode rows go to
 * ApplyModeAndOutput, the keying row to KeyingModeCommitted, and each row listed in FParamRows to
 * ModeRowCommitted. FParamRows binds a row to one channel parameter and to the way it is shown, so
 * ShowModeParams and ModeRowCommitted both work from that one table. The sine rows are never
 * written on commit; only ApplySineIfOpen writes them, and only while the output is open.
 */
#include "panels/Framechannel.h"

#include <QStringList>

#include <algorithm>

#include "common/Cmnroutines.h"
#include "model/KelvoDDSModulation.h"
#include "model/ValueCodes.h"
#include "panels/PanelLook.h"
#include "panels/Vertgridroutines.h"
#include "widgets/PropertyGrid.h"

namespace {

using P = Vo::TChannelParam;

// cedrChCmbBoxModes: the texts the panel shows a mode with, in the order of Vo::TChannelModeItem.
const QStringList& ModeItems()
{
    // The positions must match the item numbers Vo::ItemOfMode returns and Vo::SelectModeItem
    // takes: ShowModeAndOutput looks a text up by that number, and ApplyModeAndOutput passes the
    // list position of the chosen text back.
    static const QStringList items = {"Синус", "Подстройка", "Внешняя модуляция", "Модуляция МК",
                                      "Модуляция ЦВС", "ЛЧМ", "xySK"};
    return items;
}

// The modulated parameter, as the tuning and modulation rows name it.
const QStringList kParamItems = {"Частота", "Уровень", "Фаза"};
// Parallel to kParamItems: item i of a Choice row stands for value i here, so ShowParamRow and
// ModeRowCommitted translate between list position and channel value through this vector.
const std::vector<int> kParamValues = {Vo::kpFrequency, Vo::kpLevel, Vo::kpPhase};
const QStringList kShapeItems = {"Синус", "Треугольник", "Меандр"};
// The shape values are the item positions themselves.
const std::vector<int> kShapeValues = {0, 1, 2};
// Keying: two or four symbols (x), of frequency or phase (y).
const QStringList kKeyingItems = {"2FSK", "4FSK", "2PSK", "4PSK"};

// The category colours: SetChannelStyle takes the first for channel number 1 and the second for
// any other number.
const TPropertyRowStyle cxStyle_BackChA{QColor(0xEC, 0xD2, 0xD2), QColor(0x51, 0x51, 0x51)};
const TPropertyRowStyle cxStyle_BackChB{QColor(0xD2, 0xD2, 0xEC), QColor(0x51, 0x51, 0x51)};

// A true bool counts as ticked, and so does any value that reads as a nonzero number; a value that
// reads as no number counts as unticked.
bool IsTicked(const TGridValue& value)
{
    double number = 0.0;
    if (value.Kind() == TGridValue::TKind::Bool)
        return value.Flag();
    return VariantToDouble(value, number) && number != 0.0;
}

// Number text through FormatEngText with the "%g %s" pattern, used by the sine rows and by the
// mode rows of Number kind.
TGridValue EngText(double value)
{
    return TGridValue(FormatEngText(value, "%g %s"));
}

} // namespace

// BuildRows must run before ShowChannel, which writes into the rows it creates; the style comes
// from the channel's number.
TfrmChannelFrame::TfrmChannelFrame(QWidget* owner, Vo::TKelvoChannel* channel)
    : QWidget(owner), FGenChannel(channel), vGrid(new TPropertyGrid(this))
{
    setObjectName("frmChannelFrame");
    vGrid->setObjectName("vGrid");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    SetUpPanelForm(*this, *vGrid, 291, 346);
    vGrid->SetHeaderWidth(188);
    BuildRows();
    // Rows are matched by pointer; a row that matches no case, such as a sine row, sends nothing
    // to the channel when committed.
    connect(vGrid, &TPropertyGrid::RowCommitted, this, [this](TPropertyGridRow* row) {
        if (row == vgerChOpen || row == vgerChMode)
            vgerChOpenEditPropertiesEditValueChanged(row);
        else if (row == vgerKeyMode)
            KeyingModeCommitted();
        else if (const TParamRow* bound = ParamRowOf(row))
            ModeRowCommitted(*bound);
    });
    SetChannelStyle();
    ShowChannel();
}

TfrmChannelFrame::~TfrmChannelFrame()
{
    // an edit still open in the grid may post while the children go: no handler of ours then
    disconnect(vGrid, nullptr, this, nullptr);
}

void TfrmChannelFrame::BuildRows()
{
    using K = TPropertyEditorKind;
    TPropertyGrid& g = *vGrid;
    // The check box starts unticked and the mode list empty; ShowChannel at the end of the
    // constructor replaces both with the channel's state.
    vgerChOpen = g.AddEditor("vgerChOpen", "Выход открыт", K::CheckBox, TGridValue::FromBool(false));
    vgerChMode = g.AddEditor("vgerChMode", "Режим", K::DropDownList, {}, nullptr, {ModeItems(), true, true});
    TPropertyGridRow* sine = g.AddCategory("vgcrSine", "Синус");
    vgerSinF = g.AddEditor("vgerSinF", "Частота, Гц", K::Text, "1E6", sine);
    vgerSinA = g.AddEditor("vgerSinA", "Уровень, дБ", K::EditableDropDown, "0", sine,
                           {{"0", "-3", "-6", "-10", "-20"}, true, true});
    vgerSinPh = g.AddEditor("vgerSinPh", "Фаза, градус", K::Text, "0", sine);

    // Each mode row edits one value of the channel.
    auto number = [&](const QString& name, const QString& caption, TPropertyGridRow* parent, P param,
                      TRowShow show = TRowShow::Number, int onlyFor = -1) {
        // number() adds a free-text row; an onlyFor of 0 or more marks a depth row of external
        // modulation that only counts while that parameter is modulated.
        TPropertyGridRow* row = g.AddEditor(name, caption, K::Text, {}, parent);
        FParamRows.push_back({row, param, show, {}, onlyFor});
        return row;
    };
    auto choice = [&](const QString& name, const QString& caption, TPropertyGridRow* parent, P param,
                      const QStringList& items, const std::vector<int>& values) {
        // choice() stores the values vector with the row, so item i stands for values[i]; both
        // lists must be the same length.
        TPropertyGridRow* row = g.AddEditor(name, caption, K::DropDownList, {}, parent, {items, true, true});
        FParamRows.push_back({row, param, TRowShow::Choice, values, -1});
        return row;
    };

    TPropertyGridRow* tuning = g.AddCategory("vgcrTuning", "Подстройка");
    choice("vgerTunParam", "Параметр", tuning, P::TuningParam, kParamItems, kParamValues);
    number("vgerTunDepth", "Глубина", tuning, P::TuningDepth, TRowShow::Whole);

    // External modulation has one depth, in the instrument's units: the row of the modulated
    // parameter shows it.
    TPropertyGridRow* ext = g.AddCategory("vgcrExtMod", "Внешняя модуляция");
    // The three depth rows hang under the parameter row and all bind P::ExtDepth; onlyFor lets
    // IsAnotherParamsDepth blank and shield the two that do not match the modulated parameter.
    TPropertyGridRow* extParam =
        choice("vgerExtParam", "Модулируемый параметр", ext, P::ExtParam, kParamItems, kParamValues);
    number("vgerExtFreqDev", "Девиация частоты", extParam, P::ExtDepth, TRowShow::Whole, Vo::kpFrequency);
    number("vgerExtPhaseDev", "Девиация фазы", extParam, P::ExtDepth, TRowShow::Whole, Vo::kpPhase);
    number("vgerExtDepth", "Глубина A-модуляции", extParam, P::ExtDepth, TRowShow::Whole, Vo::kpLevel);
    g.SetRowExpanded(extParam, false);

    TPropertyGridRow* intMod = g.AddCategory("vgcrIntMod", "Внутренняя модуляция МК");
    number("vgerIntModFreq", "Частота модуляции", intMod, P::IntModFrequency);
    choice("vgerIntFunc", "Модулирующая f", intMod, P::IntShape, kShapeItems, kShapeValues);
    TPropertyGridRow* intParam =
        choice("vgerIntParam", "Модулируемый параметр", intMod, P::IntParam, kParamItems, kParamValues);
    number("vgerIntFreqDev", "Девиация частоты", intParam, P::IntFreqDeviation);
    number("vgerIntPhaseDev", "Девиация фазы", intParam, P::IntPhaseDeviation);
    number("vgerIntDepth", "Глубина A-модуляции", intParam, P::IntAMDepth);
    g.SetRowExpanded(intParam, false);

    TPropertyGridRow* dds = g.AddCategory("vgcrDDSMod", "Внутренняя модуляция ЦВС");
    number("vgerDDSModFreq", "Частота модуляции", dds, P::DDSModFrequency);
    choice("vgerDDSFunc", "Модулирующая f", dds, P::DDSShape, kShapeItems, kShapeValues);
    // DDS modulation offers only frequency and phase; the values vector is cut to the same two
    // entries, so item 1 stands for kpPhase, not kpLevel.
    TPropertyGridRow* ddsParam = choice("vgerDDSParam", "Модулируемый параметр", dds, P::DDSParam,
                                        {kParamItems[0], kParamItems[2]}, {Vo::kpFrequency, Vo::kpPhase});
    number("vgerDDSFreqDev", "Девиация частоты", ddsParam, P::DDSFreqDeviation);
    number("vgerDDSPhaseDev", "Девиация фазы", ddsParam, P::DDSPhaseDeviation);
    g.SetRowExpanded(ddsParam, false);
    TPropertyGridRow* half =
        g.AddEditor("vgerDDSHalf", "Полпериода", K::CheckBox, TGridValue::FromBool(false), dds);
    // Added by hand because neither helper makes a check box; its Flag kind shows and reads a
    // tick.
    FParamRows.push_back({half, P::DDSHalfPeriod, TRowShow::Flag, {}, -1});
    number("vgerDDSMinPoints", "Точек не менее", dds, P::DDSMinPoints, TRowShow::Whole);

    // vgerLFMLow is read-only and kept out of FParamRows; ShowSineParams writes the sine frequency
    // into it.
    TPropertyGridRow* lfm = g.AddCategory("vgcrLFM", "ЛЧМ");
    // the lower frequency is the sine's, set in its row
    vgerLFMLow = g.AddEditor("vgerLFMLow", "Нижняя частота", K::ReadOnly, {}, lfm);
    number("vgerLFMHigh", "Верхняя частота", lfm, P::SweepUpper);
    TPropertyGridRow* times = g.AddCategory("vgcrLFMTimes", "Времена", lfm);
    number("vgerLFMT0", "T0 (нараст.)", times, P::SweepT0, TRowShow::Whole);
    number("vgerLFMT1", "T1 (верх.)", times, P::SweepT1, TRowShow::Whole);
    number("vgerLFMT3", "T3 (нижн.)", times, P::SweepT3, TRowShow::Whole);
    number("vgerLFMT2", "T2 (убыв.)", times, P::SweepT2, TRowShow::Whole);

    TPropertyGridRow* keying = g.AddCategory("vgcrKeying", "xySK");
    vgerKeyMode = g.AddEditor("vgerKeyMode", "Режим", K::DropDownList, {}, keying, {kKeyingItems, true, true});
    // Each loop counts on KeyTime1..4, KeyFreq1..4 and KeyPhase1..4 being consecutive values of
    // Vo::TChannelParam, so for i = 2, KeyTime1 + 2 binds T3.
    for (int i = 0; i < 4; ++i)
        number(QString("vgerKeyT%1").arg(i + 1), QString("T%1").arg(i + 1), keying,
               static_cast<P>(static_cast<int>(P::KeyTime1) + i), TRowShow::Whole);
    for (int i = 0; i < 4; ++i)
        number(QString("vgerKeyF%1").arg(i + 1), QString("F%1").arg(i + 1), keying,
               static_cast<P>(static_cast<int>(P::KeyFreq1) + i));
    for (int i = 0; i < 4; ++i)
        number(QString("vgerKeyPh%1").arg(i + 1), QString("Ph%1").arg(i + 1), keying,
               static_cast<P>(static_cast<int>(P::KeyPhase1) + i));
}

void TfrmChannelFrame::SetChannelStyle()
{
    // Cached for Number(), so callers need not ask the channel.
    FNumber = FGenChannel->GetNumber();
    vGrid->SetCategoryStyle(FNumber == 1 ? cxStyle_BackChA : cxStyle_BackChB);
}

void TfrmChannelFrame::ShowChannel()
{
    ShowModeAndOutput();
    ShowSineParams();
}

void TfrmChannelFrame::ShowModeAndOutput()
{
    // QStringList::value gives an empty string for a position outside the list, so a mode number
    // the list lacks blanks the row.
    vGrid->SetText(vgerChMode, ModeItems().value(Vo::ItemOfMode(*FGenChannel)));
    vGrid->SetValue(vgerChOpen, TGridValue::FromBool(FGenChannel->IsOpen()));
    // a change of mode may be a change of the keying, which the xySK rows show
    ShowModeParams();
}

void TfrmChannelFrame::ApplyModeAndOutput()
{
    // The mode goes first: it may close the other channel, and the events of both calls
    // refresh both panels.
    // an item the list does not hold (-1) selects nothing
    Vo::SelectModeItem(*FGenChannel, vgerChMode->IndexOfItem(TPropertyGrid::ValueText(vgerChMode)));
    // The tick may arrive as a bool or as a number; IsTicked reads both.
    FGenChannel->SetOpen(IsTicked(vgerChOpen->Value()));
}

void TfrmChannelFrame::vgerChOpenEditPropertiesEditValueChanged(TPropertyGridRow*)
{
    // Both the output row and the mode row land here, and both values are sent each time,
    // whichever of them changed.
    ApplyModeAndOutput();
}

void TfrmChannelFrame::ShowSineParams()
{
    // The channel holds the level in percent and the row shows dB: PercentToDb converts here,
    // DbToPercent in ApplySineParams.
    vGrid->SetValue(vgerSinA, EngText(Vo::PercentToDb(FGenChannel->GetLevel())));
    vGrid->SetValue(vgerSinF, EngText(FGenChannel->GetFrequency()));
    vGrid->SetValue(vgerSinPh, EngText(FGenChannel->GetPhase()));
    // The LFM lower frequency mirrors the sine frequency.
    vGrid->SetValue(vgerLFMLow, EngText(FGenChannel->GetFrequency()));
}

void TfrmChannelFrame::ApplySineParams()
{
    double x = 0.0;
    // Each row is applied on its own: one that does not read as a number leaves that value in the
    // channel as it was, while the others still go through, level first, then frequency, then
    // phase.
    if (VariantToDouble(vgerSinA->Value(), x))
        FGenChannel->SetLevel(Vo::DbToPercent(x));
    if (VariantToDouble(vgerSinF->Value(), x))
        FGenChannel->SetFrequency(x);
    if (VariantToDouble(vgerSinPh->Value(), x))
        FGenChannel->SetPhase(x);
}

void TfrmChannelFrame::ApplySineIfOpen()
{
    // A closed channel takes none of the sine rows.
    if (!FGenChannel->IsOpen())
        return;
    // a value still being typed counts; the show that follows would otherwise overwrite it
    PostGridEdit(*vGrid);
    ApplySineParams();
}

void TfrmChannelFrame::ShowSineIfOpen()
{
    if (FGenChannel->IsOpen())
        ShowSineParams();
}

// ---- the rows of the modes -----------------------------------------------------------------

const TfrmChannelFrame::TParamRow* TfrmChannelFrame::ParamRowOf(const TPropertyGridRow* row) const
{
    // Linear search by row pointer; nullptr for an unbound row, which the commit handler then
    // ignores.
    for (const TParamRow& bound : FParamRows)
        if (bound.Row == row)
            return &bound;
    return nullptr;
}

bool TfrmChannelFrame::IsAnotherParamsDepth(const TParamRow& bound) const
{
    // Only the external depth rows carry OnlyForParam of 0 or more. With ExtParam = kpLevel, the
    // frequency-deviation row (kpFrequency) is foreign and the A-modulation depth row (kpLevel) is
    // not.
    return bound.OnlyForParam >= 0 && Vo::GetChannelParam(*FGenChannel, P::ExtParam) != bound.OnlyForParam;
}

void TfrmChannelFrame::ShowParamRow(const TParamRow& bound)
{
    // Every kind reads its channel value as a double, choices and flags included.
    const double value = Vo::GetChannelParam(*FGenChannel, bound.Param);
    switch (bound.Show) {
    case TRowShow::Number:
        vGrid->SetValue(bound.Row, EngText(value));
        return;
    case TRowShow::Whole:
        if (IsAnotherParamsDepth(bound))
            vGrid->SetValue(bound.Row, TGridValue());
        else
            vGrid->SetValue(bound.Row, TGridValue(FormatPlainText(value, "%.10g")));
        return;
    case TRowShow::Choice: {
        // The value is cut to int and looked up in the row's values; a value missing from the list
        // blanks the row rather than showing a wrong item.
        const auto found = std::find(bound.Values.begin(), bound.Values.end(), static_cast<int>(value));
        vGrid->SetText(bound.Row, found == bound.Values.end()
                                      ? QString()
                                      : bound.Row->Item(static_cast<int>(found - bound.Values.begin())));
        return;
    }
    case TRowShow::Flag:
        // Any nonzero value shows as ticked.
        vGrid->SetValue(bound.Row, TGridValue::FromBool(value != 0.0));
        return;
    }
}

void TfrmChannelFrame::ShowKeyingMode()
{
    // KeySymbols 0 blanks the row. Otherwise the item is (4 symbols ? 1 : 0) + (phase ? 2 : 0): 4
    // symbols of phase give 3, "4PSK"; 2 symbols of frequency give 0, "2FSK".
    const double symbols = Vo::GetChannelParam(*FGenChannel, P::KeySymbols);
    const bool phase = Vo::GetChannelParam(*FGenChannel, P::DDSParam) == Vo::kpPhase;
    // empty while the DDS modulation runs its table rather than keying
    vGrid->SetText(vgerKeyMode, symbols == 0.0 ? QString() : kKeyingItems.value((symbols == 4.0 ? 1 : 0) + (phase ? 2 : 0)));
}

void TfrmChannelFrame::ShowModeParams()
{
    for (const TParamRow& bound : FParamRows)
        ShowParamRow(bound);
    // The keying row is not in FParamRows, so it is shown on its own.
    ShowKeyingMode();
}

void TfrmChannelFrame::ModeRowCommitted(const TParamRow& bound)
{
    // a typed text is still in the editor; a chosen item or a tick is in the row already
    TGridValue typed = bound.Row->Value();
    // The in-place editor counts only while it is open on this very row.
    if (TPropertyGridEditor* editor = vGrid->InplaceEditor(); editor && editor->Row() == bound.Row)
        typed = editor->EditingValue();

    bool known = false;
    double value = 0.0;
    switch (bound.Show) {
    case TRowShow::Number:
    case TRowShow::Whole:
        // Number and Whole rows read the typed text as a double; text that is no number leaves
        // known false and sends nothing.
        known = VariantToDouble(typed, value);
        break;
    case TRowShow::Choice: {
        // A Choice row reads its own text, finds its position in the list, then the value in
        // Values; a position outside Values leaves it unknown.
        const int index = bound.Row->IndexOfItem(TPropertyGrid::ValueText(bound.Row));
        known = index >= 0 && index < static_cast<int>(bound.Values.size());
        if (known)
            value = bound.Values[static_cast<std::size_t>(index)];
        break;
    }
    case TRowShow::Flag:
        known = true;
        // A flag is always known: anything not ticked is sent as 0.
        value = IsTicked(typed) ? 1.0 : 0.0;
        break;
    }
    // the depth of another parameter than the modulated one is not this row's to set
    if (IsAnotherParamsDepth(bound))
        known = false;

    // Whatever happens, the rows show the values in use afterwards: a refused or unreadable
    // value gives way to the channel's, and a divider error leaves the value as it was.
    try {
        if (known)
            Vo::SetChannelParam(*FGenChannel, bound.Param, value);
    } catch (...) {
        // On a throw the rows are refreshed from the channel first, then the same exception goes
        // on to the caller.
        ShowModeParams();
        throw;
    }
    ShowModeParams();
}

void TfrmChannelFrame::KeyingModeCommitted()
{
    // A text missing from the list gives -1, which sends nothing but still refreshes the rows.
    const int index = vgerKeyMode->IndexOfItem(TPropertyGrid::ValueText(vgerKeyMode));
    try {
        if (index >= 0) {
            // the parameter first: keying begins, if it does, with the right one
            Vo::SetChannelParam(*FGenChannel, P::DDSParam, index >= 2 ? Vo::kpPhase : Vo::kpFrequency);
            // Odd items are the 4-symbol ones: item 0, "2FSK", sends frequency and 2; item 3,
            // "4PSK", sends phase and 4.
            Vo::SetChannelParam(*FGenChannel, P::KeySymbols, index % 2 == 1 ? 4 : 2);
        }
    } catch (...) {
        ShowModeParams();
        throw;
    }
    ShowModeParams();
}
