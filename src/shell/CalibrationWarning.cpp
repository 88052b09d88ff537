/*
 * Builds the status-bar calibration warning from the engine's calibration limits: one clause for
 * clamped points, with their count and frequency span, and one for a level below the meter's
 * floor, joined behind the "Калибровка: " prefix.
 */
#include "shell/CalibrationWarning.h"

#include <QStringList>

#include "common/Cmnroutines.h"
#include "model/KelvoAPFVar.h"
#include "model/ValueCodes.h"

namespace {

// Engineering prefixes in Russian, in ascending order from femto to tera, with the empty entry for
// the unprefixed unit.
const TEngPrefixes kRussianPrefixes = {"ф", "п", "н", "мк", "м", "", "к", "М", "Г", "Т"};

// The number and prefix come from FormatEngText with "%g %s", and the unit is added after them.
QString Hz(double value) { return QString::fromStdString(FormatEngText(value, "%g %s", nullptr, kRussianPrefixes)) + "Гц"; }

QString Db(double value, const char* format = "%g")
{
    return QString::fromStdString(FormatPlainText(value, format)) + QStringLiteral(" дБ");
}

} // namespace

QString CalibrationWarningText(const Vo::TKelvoAPFVar& engine)
{
    const Vo::TCalibrationLimits& limits = engine.GetCalibrationLimits();
    QStringList parts;
    if (limits.ClampedPoints > 0) {
        const auto grid = engine.GetFrequencyGrid();
        parts << QStringLiteral("уровень %1 недостижим в %2 из %3 точек, %4 – %5")
                     .arg(Db(engine.GetCalibrLevel()))
                     .arg(limits.ClampedPoints)
                     .arg(Vo::TKelvoAPFVar::kPointCount)
                     .arg(Hz(grid[static_cast<std::size_t>(limits.FirstClamped)]),
                          Hz(grid[static_cast<std::size_t>(limits.LastClamped)]));
    }
    if (limits.BelowMeterFloor)
        parts << QStringLiteral("уровень %1 ниже порога измерителя (%2)")
                     .arg(Db(engine.GetCalibrLevel()), Db(Vo::kMeterFloorDb, "%.1f"));
    // Both clauses are joined with "; " after one prefix; with neither, the result is empty.
    return parts.isEmpty() ? QString() : QStringLiteral("Калибровка: ") + parts.join(QStringLiteral("; "));
}
