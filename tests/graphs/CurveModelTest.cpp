/*
 * Checks TCurveModel, which holds a list of stored curves with one of them current. The tests
 * cover removal with fallback of the current curve, each curve's look of name, colour, width and
 * visibility, and the colour chosen for a new curve. The last test checks that a
 * TfrmAPFGraphsFrame built over an existing model draws its curves again.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <cmath>

#include "GraphsPanels.h"
#include "graphs/CurveModel.h"
#include "graphs/CurvePalette.h"

namespace {

TStoredCurve Named(const char* name)
{
    TStoredCurve curve;
    curve.Points.Name = name;
    return curve;
}

TEST(CurveModelTest, DeletingTheCurrentCurveFallsBackToItsNeighbour)
{
    struct TCase {
        int Count;
        int Current;
        int Deleted;
        const char* NewCurrent;
    };
    // With five curves, deleting current 3 makes "2" current. Deleting 1 while 3 is current keeps
    // curve "3" current, now at index 2.
    const TCase cases[] = {
        {5, 0, 0, "1"}, // the first: the next one
        {5, 3, 3, "2"}, // any other: the one before
        {5, 4, 4, "3"},
        {5, 3, 1, "3"}, // not current: the current one stays, one place down
        {5, 1, 3, "1"},
    };
    for (const TCase& c : cases) {
        TCurveModel model;
        // Renaming curve 0 to "0" makes every name equal its starting index, so NewCurrent can
        // name the survivor.
        model.SetLook(0, {QStringLiteral("0"), {}, 1, true});
        for (int i = 1; i < c.Count; ++i)
            model.Add(Named(std::to_string(i).c_str()));
        model.Select(c.Current);
        QSignalSpy removed(&model, &TCurveModel::CurveRemoved);
        EXPECT_TRUE(model.Remove(c.Deleted));
        EXPECT_EQ(removed.count(), 1);
        EXPECT_EQ(model.Count(), c.Count - 1);
        EXPECT_EQ(model.Current().Name(), QString::fromLatin1(c.NewCurrent)) << c.Current << " " << c.Deleted;
    }
}

// A fresh model has one curve, which cannot be removed. Select returns false both for the index
// already current and for an index out of range.
TEST(CurveModelTest, TheLastCurveAndIndicesBeyondStay)
{
    TCurveModel model;
    EXPECT_FALSE(model.Remove(0));
    model.Add(Named("b"));
    EXPECT_FALSE(model.CanRemove(2));
    EXPECT_FALSE(model.CanRemove(0xFFFF));
    EXPECT_FALSE(model.CanRemove(-1));
    EXPECT_FALSE(model.Select(0)); // already current
    EXPECT_FALSE(model.Select(2));
    EXPECT_EQ(model.Count(), 2);
}

// Renaming sets the phase trace's title as well. A width of 99 is clamped to kMaxCurveWidth. The
// phase colour keeps its own dark blue until the look's colour changes, and then it takes that
// colour too.
TEST(CurveModelTest, TheFirstCurveIsTheBlueLevelOverTheDarkBluePhaseAndANameNamesBoth)
{
    TCurveModel model;
    EXPECT_EQ(model.Current().Name(), QStringLiteral("АЧХ"));
    EXPECT_EQ(model.Current().PhaseTitle(), QStringLiteral("ФЧХ"));
    EXPECT_EQ(model.Current().LevelColour, QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(model.Current().PhaseColour, QColor(0x00, 0x40, 0x80));

    // the look as it is, renamed: the colours of both traces stay
    TCurveLook look = model.Current().Look();
    look.Name = QStringLiteral("Кабель");
    look.Width = 99;
    model.SetLook(0, look);
    EXPECT_EQ(model.Current().PhaseTitle(), QStringLiteral("Кабель"));
    EXPECT_EQ(model.Current().PhaseColour, QColor(0x00, 0x40, 0x80));
    EXPECT_EQ(model.Current().Width, kMaxCurveWidth);

    look.Colour = Qt::red;
    model.SetLook(0, look);
    EXPECT_EQ(model.Current().PhaseColour, QColor(Qt::red));
}

// SetPoints replaces the points but keeps the curve's name, whatever name the sweep carries.
TEST(CurveModelTest, ASweepDoesNotRenameItsCurve)
{
    TCurveModel model;
    Vo::Analysis::TResponseCurve sweep;
    sweep.Name = "other";
    sweep.Frequencies = {1e6, 2e6};
    sweep.Levels = {-1, -2};
    sweep.Phases = {0, 10};
    model.SetPoints(0, sweep);
    EXPECT_EQ(model.Current().Name(), QStringLiteral("АЧХ"));
    EXPECT_EQ(model.Current().Points.Levels, sweep.Levels);
}

TEST(CurveModelTest, NewCurvesAreBlueUnlessDistinctColoursAreAskedFor)
{
    TCurveModel model;
    EXPECT_EQ(model.NewCurveColour(), QColor(0x00, 0x00, 0xFF));
    model.SetDistinctColours(true);
    // Over as many adds as the palette has colours, each new colour must differ from every one
    // already used, including the first curve's blue.
    std::vector<QColor> seen{model.Current().LevelColour};
    for (std::size_t i = 0; i < CurvePalette().size(); ++i) {
        TStoredCurve curve = Named("n");
        curve.LevelColour = model.NewCurveColour();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), curve.LevelColour), 0) << i;
        seen.push_back(curve.LevelColour);
        model.Add(curve);
    }
    // all used: the palette goes round again
    EXPECT_TRUE(std::find(CurvePalette().begin(), CurvePalette().end(), model.NewCurveColour()) !=
                CurvePalette().end());
}

TEST(CurvePaletteTest, EveryColourStandsOutOnWhiteAndFromTheOthers)
{
    const std::vector<QColor>& palette = CurvePalette();
    const auto luminance = [](const QColor& c) {
        // This is relative luminance with the sRGB transfer curve. With white at luminance 1, its
        // contrast against a colour is 1.05 / (L + 0.05).
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    for (const QColor& colour : palette) {
        // contrast ratio against white of at least 2:1, so a one-pixel line reads
        EXPECT_GE(1.05 / (luminance(colour) + 0.05), 2.0) << colour.name().toStdString();
        EXPECT_EQ(std::count(palette.begin(), palette.end(), colour), 1);
    }
}

// The panel follows the model: curves that outlive a panel are drawn again by the next one.
TEST(CurveModelTest, ANewPanelOverTheModelShowsItsCurvesAgain)
{
    TMeasuredEngine meter;
    EnsureApplication();
    TCurveModel model;
    {
        // The first panel measures, adds a second curve that becomes current, and hides it through
        // SetLook's false. The panel is then destroyed while the model keeps both curves.
        TfrmAPFGraphsFrame first(nullptr, meter.Engine(), &model);
        meter.MeasureSlope();
        first.ShowMeasurement();
        first.AddCurve();
        model.SetLook(1, {QStringLiteral("Фильтр"), Qt::darkGreen, 3, false});
    }
    ASSERT_EQ(model.Count(), 2);
    TfrmAPFGraphsFrame second(nullptr, meter.Engine(), &model);
    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    // GetCurve fills both series for the index and returns whether that curve is current. Curve 0
    // still holds the 1024 measured points.
    EXPECT_FALSE(second.GetCurve(0, level, phase));
    EXPECT_EQ(level->Count(), 1024);
    EXPECT_EQ(level->title().text(), QStringLiteral("АЧХ"));
    EXPECT_EQ(phase->title().text(), QStringLiteral("ФЧХ"));
    ASSERT_TRUE(second.GetCurve(1, level, phase)); // the current curve stays current
    // The cursor follows the level series of the current curve.
    EXPECT_EQ(second.chartCursorAleft->Series(), level);
    EXPECT_EQ(phase->title().text(), QStringLiteral("Фильтр"));
    EXPECT_EQ(phase->Colour(), QColor(Qt::darkGreen));
    EXPECT_EQ(phase->pen().width(), 3);
    EXPECT_FALSE(phase->isVisible());
    EXPECT_FALSE(level->isVisible());
}

} // namespace
