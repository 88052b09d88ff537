/*
 * Turns the simulated instrument's state of both channels into caption and value lines in two
 * read-only trees, with a label under them for the last protocol error. DescribeChannel and
 * LastErrorText are static and only read the instrument to build strings, so they work without a
 * panel. Refresh puts their lines into the trees, reusing the items already there by position.
 * Each channel's lines start with output, mode, frequency, level and phase, followed by the lines
 * its mode adds.
 */
#include "panels/Framesimoutputs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

#include "common/Cmnroutines.h"
#include "model/KelvoChannel.h"
#include "model/ValueCodes.h"
#include "sim/SimInstrument.h"

namespace {

using Vo::Sim::TSimChannelState;

// Numbers in the notation of the panels: "10 Meg", "2,5 K".
QString Eng(double value) { return QString::fromStdString(FormatEngText(value, "%.6g %s")); }

// A frequency word resolves 0.093 Hz: shown to a tenth of a hertz, 1 MHz reads "1 Meg".
QString Hz(double value) { return Eng(Vo::RoundHalfUp(value, -1)); }

// Formats through FormatPlainText with a printf-style pattern such as "%.2f", with no unit prefix.
QString Plain(double value, const char* format) { return QString::fromStdString(FormatPlainText(value, format)); }

// A code outside the three parameters shows as a dash.
QString ParamName(int param)
{
    switch (param) {
    case Vo::kpFrequency:
        return QStringLiteral("частота");
    case Vo::kpLevel:
        return QStringLiteral("уровень");
    case Vo::kpPhase:
        return QStringLiteral("фаза");
    default:
        return QStringLiteral("—");
    }
}

// A value of the modulated parameter with its unit.
QString ParamValue(int param, double value)
{
    // Frequency takes the rounded engineering form of Hz; level and phase take two decimals and a
    // unit.
    switch (param) {
    case Vo::kpFrequency:
        return Hz(value);
    case Vo::kpLevel:
        return Plain(value, "%.2f") + QStringLiteral(" дБ");
    case Vo::kpPhase:
        return Plain(value, "%.2f") + QStringLiteral("°");
    default:
        return QStringLiteral("—");
    }
}

// DDS modulation gets one of two names, by IsKeying; any mode not listed shows as "Синус".
QString ModeName(const TSimChannelState& s)
{
    switch (s.Mode) {
    case Vo::cmTuning:
        return QStringLiteral("Подстройка");
    case Vo::cmIntModulation:
        return QStringLiteral("Модуляция МК");
    case Vo::cmExtModulation:
        return QStringLiteral("Внешняя модуляция");
    case Vo::cmLFM:
        return QStringLiteral("ЛЧМ");
    case Vo::cmDDSModulation:
        return s.IsKeying() ? QStringLiteral("xySK") : QStringLiteral("Модуляция ЦВС");
    default:
        return QStringLiteral("Синус");
    }
}

// The ramp's P and Q, as "P / Q тактов".
QString Ramp(const Vo::Sim::TSimRamp& ramp)
{
    return QStringLiteral("%1 / %2 тактов").arg(ramp.P).arg(ramp.Q);
}

} // namespace

// The row holding both trees gets the stretch, and the error label sits below it; Refresh at the
// end fills everything once.
TfrmSimOutputsFrame::TfrmSimOutputsFrame(QWidget* owner, const Vo::Sim::TSimInstrument& instrument)
    : QWidget(owner), FInstrument(instrument), FError(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSimOutputsFrame"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);
    for (int i = 0; i < 2; ++i) {
        auto* tree = new QTreeWidget(this);
        tree->setObjectName(i == 0 ? QStringLiteral("treeSimA") : QStringLiteral("treeSimB"));
        tree->setColumnCount(2);
        tree->setHeaderLabels({i == 0 ? QStringLiteral("Канал A") : QStringLiteral("Канал B"), QString()});
        tree->setRootIsDecorated(false);
        tree->setSelectionMode(QAbstractItemView::NoSelection);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setFocusPolicy(Qt::NoFocus);
        tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        row->addWidget(tree);
        // FTrees[0] is channel A, FTrees[1] channel B; Channel(2) picks index 1 and any other
        // number index 0.
        FTrees[i] = tree;
    }
    FError->setObjectName(QStringLiteral("lblSimError"));
    FError->setContentsMargins(4, 2, 4, 2);
    FError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(FError);
    Refresh();
}

TfrmSimOutputsFrame::TLines TfrmSimOutputsFrame::DescribeChannel(const Vo::Sim::TSimInstrument& instrument, int number)
{
    // The first five lines are the same for every mode, so when the mode changes Refresh only
    // rewrites their texts.
    const TSimChannelState& s = instrument.Channel(number);
    TLines lines = {
        {QStringLiteral("Выход"), s.Open ? QStringLiteral("открыт") : QStringLiteral("закрыт")},
        {QStringLiteral("Режим"), ModeName(s)},
        {QStringLiteral("Частота, Гц"), Hz(s.FrequencyHz())},
        {QStringLiteral("Уровень"), Plain(s.LevelDb(), "%.2f") + QStringLiteral(" дБ")},
        {QStringLiteral("Фаза"), Plain(s.PhaseDegrees(), "%.2f") + QStringLiteral("°")},
    };
    auto add = [&lines](const QString& caption, const QString& value) { lines.emplace_back(caption, value); };
    switch (s.Mode) {
    case Vo::cmTuning:
    // Tuning and external modulation share their lines; only the caption of the centre value
    // differs.
    case Vo::cmExtModulation:
        add(QStringLiteral("Параметр"), ParamName(s.ModParam));
        add(QStringLiteral("Глубина"), QString::number(s.Depth));
        add(s.Mode == Vo::cmTuning ? QStringLiteral("Центр") : QStringLiteral("Несущая"),
            ParamValue(s.ModParam, s.CentreValue()));
        break;
    case Vo::cmIntModulation: {
        // The divider shows as at least four upper-case hex digits; the 8-byte buffer holds up to
        // seven characters, and snprintf cuts anything longer.
        char divider[8];
        std::snprintf(divider, sizeof divider, "%04X", s.Divider);
        add(QStringLiteral("Параметр"), ParamName(s.ModParam));
        add(QStringLiteral("Частота модуляции, Гц"), Eng(s.IntModFrequencyHz()));
        add(QStringLiteral("Точек таблицы"), QString::number(s.IntTablePoints()));
        add(QStringLiteral("Делитель"), QString::fromLatin1(divider));
        break;
    }
    case Vo::cmLFM:
        add(QStringLiteral("Верхняя частота, Гц"), Hz(s.UpperHz()));
        add(QStringLiteral("Нарастание"), Ramp(s.Rise));
        add(QStringLiteral("Спад"), Ramp(s.Fall));
        // The dwell values are read from the instrument, not from this channel's state.
        add(QStringLiteral("Задержки"),
            QStringLiteral("%1 / %2").arg(instrument.SweepDwellUp()).arg(instrument.SweepDwellDown()));
        break;
    case Vo::cmDDSModulation:
        add(QStringLiteral("Параметр"), ParamName(s.DDSParam()));
        if (s.IsKeying()) {
            add(QStringLiteral("Символов"), QString::number(s.KeySymbols()));
            // Four symbol lines when the channel reports four symbols, otherwise two, each with
            // its value in the modulated parameter's unit and its time.
            for (int k = 0; k < (s.KeySymbols() == 4 ? 4 : 2); ++k)
                add(QStringLiteral("Символ %1").arg(k + 1),
                    ParamValue(s.DDSParam(), s.KeyValue(k)) + QStringLiteral(", T%1 = %2").arg(k + 1).arg(s.KeyTime(k)));
        } else {
            add(QStringLiteral("Частота модуляции, Гц"), Eng(s.DDSModFrequencyHz()));
            add(QStringLiteral("Точек таблицы"), QString::number(s.DDSTablePoints()));
            // Only the first segment's rate is shown.
            add(QStringLiteral("Шаг"), QString::number(s.Segments[0].Rate));
            add(QStringLiteral("Полпериода"), s.DDSHalfPeriod() ? QStringLiteral("да") : QStringLiteral("нет"));
        }
        break;
    default:
        break;
    }
    return lines;
}

QString TfrmSimOutputsFrame::LastErrorText(const Vo::Sim::TSimInstrument& instrument)
{
    const auto& errors = instrument.ProtocolErrors();
    // Only the latest error is shown; an empty list gives "нет".
    return errors.empty() ? QStringLiteral("нет") : QString::fromStdString(errors.back().Text);
}

void TfrmSimOutputsFrame::Refresh()
{
    for (int number = 1; number <= 2; ++number) {
        QTreeWidget* tree = Channel(number);
        const TLines lines = DescribeChannel(FInstrument, number);
        // the same lines as before keep their items, so the view does not flicker
        while (tree->topLevelItemCount() > static_cast<int>(lines.size()))
            delete tree->takeTopLevelItem(tree->topLevelItemCount() - 1);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(static_cast<int>(i));
            if (!item)
                item = new QTreeWidgetItem(tree);
            item->setText(0, lines[i].first);
            item->setText(1, lines[i].second);
        }
    }
    FError->setText(QStringLiteral("Ошибка протокола: ") + LastErrorText(FInstrument));
}
