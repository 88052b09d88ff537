/*
 * Types every text in kTexts into the rows of the measurement, graph-settings and channel grids,
 * as an operator would. It then checks that each row shows the value actually in use and that what
 * reaches the simulated instrument stays in range. EnterInto drives the grid's in-place editor.
 * Shown reads a row back, applying the extreme prefix that the parser leaves unread.
 * ExpectSweepTablesInRange decodes the last sweep tables the simulator received. SetUp leaves
 * every test connected with the measurement panel present.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <string>

#include "common/Cmnroutines.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "model/KelvoAPFVar.h"
#include "model/KelvoChannel.h"
#include "model/ValueCodes.h"
#include "panels/Frameapfvarmain.h"
#include "panels/Framechannel.h"
#include "sim/MeterModel.h"
#include "widgets/CursorTool.h"
#include "widgets/PropertyGrid.h"
#include "widgets/PropertyGridEditor.h"

namespace {

// What an operator may type into any row.
const QString kTexts[] = {
    QStringLiteral("abc"),
    QStringLiteral("1e999"),
    QStringLiteral("-1e999"),
    QString(400, QLatin1Char('9')),
    QStringLiteral("-") + QString(400, QLatin1Char('9')),
    QStringLiteral("1e-999"),
    QStringLiteral("-5"),
    QStringLiteral("-1e300"),
    QStringLiteral("1e300"),
    QString(),
    QStringLiteral(" "),
    QStringLiteral("Ж12,5кГц"),
    QStringLiteral("١٢٣"),
    QStringLiteral("½ Meg"),
    QStringLiteral("😀7"),
    QStringLiteral("nan"),
    QStringLiteral("inf"),
    QStringLiteral("--6"),
    QStringLiteral("1..2"),
    QStringLiteral("0"),
};

// Opens the row's editor, types the text over its contents and presses Return, as the operator
// does.
void EnterInto(TPropertyGrid& grid, const char* rowName, const QString& text)
{
    // The ASSERTs here return only from this helper, not from the calling test.
    TPropertyGridRow* row = grid.Row(QString::fromLatin1(rowName));
    ASSERT_NE(row, nullptr) << rowName;
    ASSERT_TRUE(grid.OpenEditor(row)) << rowName;
    QLineEdit* line = grid.InplaceEditor()->LineEdit();
    ASSERT_NE(line, nullptr) << rowName;
    // Everything is selected so that the typed text replaces the old contents.
    line->selectAll();
    // A key event with empty text would type nothing, so an empty entry is made by deleting the
    // selection.
    if (text.isEmpty()) {
        QTest::keyClick(line, Qt::Key_Delete);
    } else {
        // One key press with Key_unknown carries the whole string, including characters that no
        // single key produces.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(line, &press);
    }
    // PostEdit commits the text, as Return would; CancelEdit then closes the editor.
    grid.PostEdit();
    grid.CancelEdit();
}

// The number a row shows. A number too large or small for the prefixes is written with an
// exponent and the largest or smallest prefix ("1e+288 T"), which the parser, stopping at the
// exponent, does not read: the prefix is applied here.
double Shown(const TPropertyGrid& grid, const char* rowName)
{
    // The row's value must convert to a number. The displayed text is split at its first space
    // into the number and the prefix.
    const QString text = TPropertyGrid::ValueText(grid.Row(QString::fromLatin1(rowName)));
    double x = NAN;
    EXPECT_TRUE(VariantToDouble(grid.Value(QString::fromLatin1(rowName)), x))
        << rowName << " shows \"" << text.toStdString() << "\"";
    const QString number = text.section(QLatin1Char(' '), 0, 0);
    const QString prefix = text.section(QLatin1Char(' '), 1);
    // The prefix is applied only when the number has an exponent. For example, "1e+288 T" reads as
    // 1e288 and times 1e12 gives 1e300. Without an exponent, the value already includes the
    // prefix.
    if (number.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const std::pair<const char*, double> factors[] = {{"f", 1e-15}, {"p", 1e-12}, {"T", 1e12}};
        for (const auto& [name, factor] : factors)
            if (prefix == QLatin1String(name))
                x *= factor;
    }
    return x;
}

// A row shows the value in use in six significant digits.
void ExpectShows(const TPropertyGrid& grid, const char* rowName, double inUse)
{
    // The value in use must be finite before any shown value can be compared with it.
    ASSERT_TRUE(std::isfinite(inUse)) << rowName;
    const double shown = Shown(grid, rowName);
    // The tolerance is a relative 1e-5 for six digits, plus 1e-9 so that zero compares. For
    // example, 100000 allows a difference of 1.000000001.
    EXPECT_NEAR(shown, inUse, std::fabs(inUse) * 1e-5 + 1e-9) << rowName;
}

// The most significant byte comes first, so the bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const std::uint8_t* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

std::uint16_t BigEndian16(const std::uint8_t* at)
{
    // The shift happens in int, so the high byte keeps its bits before the result is narrowed to
    // 16 bits.
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

class RowFaultScenarios : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
        Connect();
        ASSERT_NE(frmAPFVarMainFrame, nullptr);
    }

    // The sweep model the generator holds; its getters give the values in use.
    Vo::TKelvoAPFVar& Engine() const { return *FWindow->Generator()->APF(); }

    // What the instrument was last given for a sweep lies where the instrument can take it.
    void ExpectSweepTablesInRange() const
    {
        ASSERT_TRUE(FSim->HasSweepTables());
        // The block holds 4-byte frequency words from offset 0 and 16-bit level codes from offset
        // 4096, both with a 4-byte stride per point.
        const std::vector<std::uint8_t>& tables = FSim->SweepTables();
        ASSERT_EQ(tables.size(), Vo::Sim::TSimInstrument::kSweepBlockBytes);
        for (std::size_t i = 0; i < Vo::Sim::TMeterModel::kPoints; ++i) {
            const double f = Vo::Sim::TMeterModel::FrequencyOfWord(BigEndian32(&tables[4 * i]));
            // A margin of 1 Hz allows for rounding when a frequency is turned into a word and
            // back.
            ASSERT_GE(f, Vo::TKelvoAPFVar::kMinFreq - 1.0) << "point " << i;
            ASSERT_LE(f, Vo::TKelvoAPFVar::kMaxFreq + 1.0) << "point " << i;
            ASSERT_LE(BigEndian16(&tables[4096 + 4 * i]), Vo::kMaxLevelCode) << "point " << i;
        }
        EXPECT_GE(FSim->StandCode(), Vo::TKelvoAPFVar::kMinStandCode);
        EXPECT_LE(FSim->StandCode(), Vo::TKelvoAPFVar::kMaxStandCode);
        EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
    }
};

TEST_F(RowFaultScenarios, MeasurementParameterRowsShowTheValueInUseAndTheSweepStaysInRange)
{
    const char* const rows[] = {"vge_FreqRange_Fbeg", "vge_FreqRange_Fend", "vge_CenterLevel",
                                "vge_BeginPhase", "vge_StandTime", "vge_Calibrate_Level"};
    TPropertyGrid& grid = *frmAPFVarMainFrame->Grid();
    for (const char* row : rows)
        for (const QString& text : kTexts) {
            SCOPED_TRACE(std::string(row) + " <- \"" + text.toStdString() + "\"");
            const unsigned sweeps = FSim->SweepCount();
            // Each text is followed by a measurement and a calibration, so that every row,
            // including the calibration level, is read and put to use.
            EnterInto(grid, row, text);
            Action("barBtn_APFVar_Measure")->trigger();
            ASSERT_EQ(FSim->SweepCount(), sweeps + 1);
            Action("barBtn_APFVar_Calibrate")->trigger(); // reads the calibration level

            const Vo::TKelvoAPFVar& engine = Engine();
            // However bad the input, the range stays inside the limits and begins below its end.
            EXPECT_GE(engine.GetFreqBeg(), Vo::TKelvoAPFVar::kMinFreq);
            EXPECT_LE(engine.GetFreqEnd(), Vo::TKelvoAPFVar::kMaxFreq);
            EXPECT_LT(engine.GetFreqBeg(), engine.GetFreqEnd());
            ExpectShows(grid, "vge_FreqRange_Fbeg", engine.GetFreqBeg());
            ExpectShows(grid, "vge_FreqRange_Fend", engine.GetFreqEnd());
            ExpectShows(grid, "vge_CenterLevel", engine.GetOutLevel());
            ExpectShows(grid, "vge_BeginPhase", engine.GetStartPhase());
            ExpectShows(grid, "vge_StandTime", engine.GetStandTime());
            EXPECT_LE(engine.GetOutLevel(), 0.0);
            // the calibration level in use is the level line's, shown to the hundredth
            const double line = frmAPFGraphsFrame->chartCursorCalibrLevel->YValue();
            ASSERT_TRUE(std::isfinite(line));
            // The calibration level is shown to the hundredth, so the 0.006 margin covers half of
            // 0.01 plus a little for rounding.
            EXPECT_NEAR(Shown(grid, "vge_Calibrate_Level"), line, std::fabs(line) * 1e-5 + 0.006);
            ExpectSweepTablesInRange();
        }
}

// The known case: "-1e999" in the output level was taken as minus infinity and shown as "-inf".
TEST_F(RowFaultScenarios, AnOutputLevelThatIsNotFiniteIsRefused)
{
    TPropertyGrid& grid = *frmAPFVarMainFrame->Grid();
    // A known level is set first, so that refusing the bad text can be seen as keeping this one.
    EnterInto(grid, "vge_CenterLevel", QStringLiteral("-12"));
    Action("barBtn_APFVar_Measure")->trigger();
    ASSERT_EQ(Engine().GetOutLevel(), -12.0);

    EnterInto(grid, "vge_CenterLevel", QStringLiteral("-1e999"));
    Action("barBtn_APFVar_Measure")->trigger();
    EXPECT_EQ(Engine().GetOutLevel(), -12.0);
    EXPECT_EQ(TPropertyGrid::ValueText(grid.Row(QStringLiteral("vge_CenterLevel"))), QStringLiteral("-12"));
    ExpectSweepTablesInRange();
    // The first level code sent matches the code for -12 dB.
    EXPECT_EQ(BigEndian16(&FSim->SweepTables()[4096]), Vo::LevelToCode(Vo::DbToPercent(-12.0)));

    // a calibration level of minus infinity would silence every point: no calibration then
    grid.SetText(grid.Row(QStringLiteral("vge_Calibrate_Level")), QStringLiteral("-1e999"));
    Action("barBtn_APFVar_Calibrate")->trigger();
    EXPECT_FALSE(Engine().IsCalibrated());
    EXPECT_FALSE(FWindow->SweepCalibrated());
}

TEST_F(RowFaultScenarios, GraphSettingRowsShowTheAxesAndCursorsInUse)
{
    Action("barBtn_APFVar_Measure")->trigger();
    // The settings panel exists only after a measurement.
    ASSERT_NE(frmAPFGrSettingsFrame, nullptr);
    TPropertyGrid& grid = *frmAPFGrSettingsFrame->vGrid;
    struct Axis {
        const char* Lower;
        const char* Upper;
        // Captureless lambdas convert to this function pointer and read the range the graphs are
        // using now.
        TAxisRange (*InUse)();
    };
    const Axis axes[] = {
        {"vge_Ax_Freq0", "vge_Ax_Freq1", [] { return frmAPFGraphsFrame->FreqAxisRange(false); }},
        {"vge_Ax_Level0", "vge_Ax_Level1", [] { return frmAPFGraphsFrame->LevelAxisRange(); }},
        {"vge_Phx_Phase0", "vge_Phx_Phase1", [] { return frmAPFGraphsFrame->PhaseAxisRange(); }},
    };
    for (const Axis& axis : axes)
        for (const char* row : {axis.Lower, axis.Upper})
            for (const QString& text : kTexts) {
                SCOPED_TRACE(std::string(row) + " <- \"" + text.toStdString() + "\"");
                EnterInto(grid, row, text);
                const TAxisRange inUse = axis.InUse();
                EXPECT_TRUE(std::isfinite(inUse.Min));
                EXPECT_TRUE(std::isfinite(inUse.Max));
                EXPECT_LE(inUse.Min, inUse.Max);
                ExpectShows(grid, axis.Lower, inUse.Min);
                ExpectShows(grid, axis.Upper, inUse.Max);
                // Events are processed after each entry so that the charts redraw with the new
                // range.
                ProcessEvents(); // the charts redraw
            }

    Action("barBtn_GraphAPF_CursorsMode")->trigger();
    const char* const cursorRows[] = {"vge_CursorA_FreqL", "vge_CursorA_FreqR", "vge_CursorPh_FreqL",
                                      "vge_CursorPh_FreqR"};
    for (const char* row : cursorRows)
        EnterInto(grid, row, QStringLiteral("50 Meg")); // every cursor on its curve
    for (const char* row : cursorRows)
        for (const QString& text : kTexts) {
            SCOPED_TRACE(std::string(row) + " <- \"" + text.toStdString() + "\"");
            EnterInto(grid, row, text);
            TCursorPositions a;
            TCursorPositions ph;
            frmAPFGraphsFrame->GetCursorPositions(a, ph);
            // Whatever is typed, every cursor stays within the sweep's range, give or take 1 Hz.
            for (const double x : {a.LeftX, a.RightX, ph.LeftX, ph.RightX}) {
                EXPECT_GE(x, Engine().GetFreqBeg() - 1.0);
                EXPECT_LE(x, Engine().GetFreqEnd() + 1.0);
            }
            // The row name picks the cursor. For example, "vge_CursorPh_FreqR" has "Ph" in it and
            // ends in R, so it is compared with the right cursor of the phase chart.
            const bool phase = std::string(row).find("Ph") != std::string::npos;
            const bool left = std::string(row).back() == 'L';
            const TCursorPositions& p = phase ? ph : a;
            const double shown = Shown(grid, row);
            EXPECT_NEAR(shown, left ? p.LeftX : p.RightX, 1e-5 * (left ? p.LeftX : p.RightX));
        }

    // the graphs still draw and the next sweep goes as before
    ProcessEvents();
    Action("barBtn_APFVar_Measure")->trigger();
    // Two sweeps, one from the start of this test and this one, show that measuring still works.
    EXPECT_EQ(FSim->SweepCount(), 2u);
}

TEST_F(RowFaultScenarios, ChannelRowsShowTheValueInUseAndTheOutputStaysInRange)
{
    Action("barBtn_Mode_Gen")->setEnabled(true);
    Action("barBtn_Mode_Gen")->trigger();
    ProcessEvents();
    const auto frames = FWindow->findChildren<TfrmChannelFrame*>();
    ASSERT_EQ(frames.size(), 2);
    for (TfrmChannelFrame* frame : frames) {
        const int number = frame->Number();
        SCOPED_TRACE(number == 1 ? "channel A" : "channel B");
        // Number 1 is channel A and any other number is channel B.
        Vo::TKelvoChannel& channel = number == 1 ? static_cast<Vo::TKelvoChannel&>(*FWindow->Generator()->ChannelA())
                                                 : static_cast<Vo::TKelvoChannel&>(*FWindow->Generator()->ChannelB());
        channel.SetOpen(true);
        TPropertyGrid& grid = *frame->Grid();
        for (const char* row : {"vgerSinF", "vgerSinA", "vgerSinPh"})
            for (const QString& text : kTexts) {
                SCOPED_TRACE(std::string(row) + " <- \"" + text.toStdString() + "\"");
                EnterInto(grid, row, text);
                Action("barBtn_Ch_Update")->trigger();

                ExpectShows(grid, "vgerSinF", channel.GetFrequency());
                // The row shows the level in dB, while the channel holds it in percent, so it is
                // converted before comparing.
                ExpectShows(grid, "vgerSinA", Vo::PercentToDb(channel.GetLevel()));
                ExpectShows(grid, "vgerSinPh", channel.GetPhase());

                const Vo::Sim::TSimChannelState& sent = FSim->Channel(number);
                EXPECT_TRUE(sent.Open);
                // The instrument must hold what the channel says is in use: frequency within 0.1
                // Hz and phase within 0.05 degrees.
                EXPECT_NEAR(sent.FrequencyHz(), channel.GetFrequency(), 0.1);
                EXPECT_GE(sent.FrequencyHz(), Vo::kMinFrequency - 1.0);
                EXPECT_LE(sent.FrequencyHz(), Vo::kMaxFrequency + 1.0);
                EXPECT_LE(sent.LevelCode, Vo::kMaxLevelCode);
                EXPECT_NEAR(sent.PhaseDegrees(), channel.GetPhase(), 0.05);
                EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
            }
        channel.SetOpen(false);
    }
}

} // namespace
