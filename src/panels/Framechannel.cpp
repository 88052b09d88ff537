#include "panels/Framechannel.h"

#include <QStringList>

#include "common/Cmnroutines.h"
#include "model/KelvoDDSModulation.h"
#include "model/ValueCodes.h"
#include "panels/PanelLook.h"
#include "panels/Vertgridroutines.h"
#include "widgets/PropertyGrid.h"

namespace {

// cedrChCmbBoxModes: the texts the panel shows a mode with, in list order.
const QStringList& ModeItems()
{
    static const QStringList items = {"Синус", "Подстройка", "Внешняя модуляция", "Модуляция МК",
                                      "Модуляция ЦВС", "ЛЧМ", "xySK"};
    return items;
}

const TPropertyRowStyle cxStyle_BackChA{QColor(0xEC, 0xD2, 0xD2), QColor(0x51, 0x51, 0x51)};
const TPropertyRowStyle cxStyle_BackChB{QColor(0xD2, 0xD2, 0xEC), QColor(0x51, 0x51, 0x51)};

bool IsTicked(const TGridValue& value)
{
    double number = 0.0;
    if (value.Kind() == TGridValue::TKind::Bool)
        return value.Flag();
    return VariantToDouble(value, number) && number != 0.0;
}

TGridValue EngText(double value)
{
    return TGridValue(FormatEngText(value, "%g %s"));
}

} // namespace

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
    connect(vGrid, &TPropertyGrid::RowCommitted, this, [this](TPropertyGridRow* row) {
        if (row == vgerChOpen || row == vgerChMode)
            vgerChOpenEditPropertiesEditValueChanged(row);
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
    vgerChOpen = g.AddEditor("vgerChOpen", "Выход открыт", K::CheckBox, TGridValue::FromBool(false));
    vgerChMode = g.AddEditor("vgerChMode", "Режим", K::DropDownList, {}, nullptr, {ModeItems(), true, true});
    TPropertyGridRow* sine = g.AddCategory("vgcrSine", "Синус");
    vgerSinF = g.AddEditor("vgerSinF", "Частота, Гц", K::Text, "1E6", sine);
    vgerSinA = g.AddEditor("vgerSinA", "Уровень, дБ", K::EditableDropDown, "0", sine,
                           {{"0", "-3", "-6", "-10", "-20"}, true, true});
    vgerSinPh = g.AddEditor("vgerSinPh", "Фаза, градус", K::Text, "0", sine);

    // The other modes' rows: a layout only, nothing reads or writes them yet.
    auto inert = [&g](const QString& name, const QString& caption, TPropertyGridRow* parent) {
        return g.AddEditor(name, caption, K::ReadOnly, {}, parent);
    };
    auto parameterRows = [&](const QString& prefix, TPropertyGridRow* parent, bool withDepth) {
        TPropertyGridRow* param = inert(prefix + "Param", "Модулируемый параметр", parent);
        inert(prefix + "FreqDev", "Девиация частоты", param);
        inert(prefix + "PhaseDev", "Девиация фазы", param);
        if (withDepth)
            inert(prefix + "Depth", "Глубина A-модуляции", param);
        g.SetRowExpanded(param, false);
    };

    TPropertyGridRow* tuning = g.AddCategory("vgcrTuning", "Подстройка");
    inert("vgerTunParam", "Параметр", tuning);
    inert("vgerTunDepth", "Глубина", tuning);

    TPropertyGridRow* ext = g.AddCategory("vgcrExtMod", "Внешняя модуляция");
    parameterRows("vgerExt", ext, true);

    TPropertyGridRow* intMod = g.AddCategory("vgcrIntMod", "Внутренняя модуляция МК");
    inert("vgerIntModFreq", "Частота модуляции", intMod);
    inert("vgerIntFunc", "Модулирующая f", intMod);
    parameterRows("vgerInt", intMod, true);

    TPropertyGridRow* dds = g.AddCategory("vgcrDDSMod", "Внутренняя модуляция ЦВС");
    inert("vgerDDSModFreq", "Частота модуляции", dds);
    inert("vgerDDSFunc", "Модулирующая f", dds);
    parameterRows("vgerDDS", dds, false);

    TPropertyGridRow* lfm = g.AddCategory("vgcrLFM", "ЛЧМ");
    inert("vgerLFMLow", "Нижняя частота", lfm);
    inert("vgerLFMHigh", "Верхняя частота", lfm);
    TPropertyGridRow* times = g.AddCategory("vgcrLFMTimes", "Времена", lfm);
    inert("vgerLFMT0", "T0 (нараст.)", times);
    inert("vgerLFMT1", "T1 (верх.)", times);
    inert("vgerLFMT3", "T3 (нижн.)", times);
    inert("vgerLFMT2", "T2 (убыв.)", times);

    TPropertyGridRow* keying = g.AddCategory("vgcrKeying", "xySK");
    inert("vgerKeyMode", "Режим", keying);
    for (const char* letter : {"T", "F", "Ph"})
        for (int i = 1; i <= 4; ++i) {
            const QString caption = QString("%1%2").arg(letter).arg(i);
            inert("vgerKey" + caption, caption, keying);
        }
}

int TfrmChannelFrame::IndexOfMode(const Vo::TKelvoChannel& channel)
{
    switch (channel.GetMode()) {
    case Vo::cmTuning:
        return 1;
    case Vo::cmIntModulation:
        return 3;
    case Vo::cmExtModulation:
        return 2;
    case Vo::cmLFM:
        return 5;
    case Vo::cmDDSModulation:
        return channel.DDSModulation()->GetKeying() == Vo::kkTable ? 4 : 6;
    default:
        return 0;
    }
}

void TfrmChannelFrame::SetChannelStyle()
{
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
    const int p = IndexOfMode(*FGenChannel);
    vGrid->SetText(vgerChMode, ModeItems().value(p));
    vGrid->SetValue(vgerChOpen, TGridValue::FromBool(FGenChannel->IsOpen()));
}

void TfrmChannelFrame::ApplyModeAndOutput()
{
    // The mode goes first: it may close the other channel, and the events of both calls
    // refresh both panels.
    const int p = vgerChMode->IndexOfItem(TPropertyGrid::ValueText(vgerChMode));
    if (p >= 0 && p < static_cast<int>(ModeOfIndex.size()))
        FGenChannel->SetMode(ModeOfIndex[static_cast<std::size_t>(p)]);
    FGenChannel->SetOpen(IsTicked(vgerChOpen->Value()));
}

void TfrmChannelFrame::vgerChOpenEditPropertiesEditValueChanged(TPropertyGridRow*)
{
    ApplyModeAndOutput();
}

void TfrmChannelFrame::ShowSineParams()
{
    vGrid->SetValue(vgerSinA, EngText(Vo::PercentToDb(FGenChannel->GetLevel())));
    vGrid->SetValue(vgerSinF, EngText(FGenChannel->GetFrequency()));
    vGrid->SetValue(vgerSinPh, EngText(FGenChannel->GetPhase()));
}

void TfrmChannelFrame::ApplySineParams()
{
    double x = 0.0;
    if (VariantToDouble(vgerSinA->Value(), x))
        FGenChannel->SetLevel(Vo::DbToPercent(x));
    if (VariantToDouble(vgerSinF->Value(), x))
        FGenChannel->SetFrequency(x);
    if (VariantToDouble(vgerSinPh->Value(), x))
        FGenChannel->SetPhase(x);
}

void TfrmChannelFrame::ApplySineIfOpen()
{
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
