/*
 * Implements the frequency-response engine. It keeps a sweep range, output level, start phase and
 * time per point, builds a frequency table and a level-and-phase table, uploads both, and reads
 * back measured level and phase words. Changing the range, level or phase marks the tables unbuilt
 * and discards the calibration, so BuildTables must run again before Measure will send. MeasureTau
 * and Calibrate work only on a sweep that was actually read back. Calibrate rewrites the
 * level-and-phase words in place, and GetCalibration and RestoreCalibration copy those words out
 * and back in. Every word goes high byte first.
 */
#include "model/KelvoAPFVar.h"

#include <algorithm>
#include <cmath>

#include "model/ValueCodes.h"

namespace Vo {

namespace {

enum : std::uint8_t {
    kOpTableBlock = 0x20,  // announces the 8192 bytes of both tables
    kOpStartSweep = 0xAF,
    kOpStandTime = 0xB5,
};

// Measure sends only the high byte, 0x20, as the frame's first parameter.
constexpr std::uint32_t kTableBlockBytes = 0x2000;

// High byte first: the word 0x1234 is written as 0x12 then 0x34.
void PutWord16(std::uint8_t* at, std::uint32_t word)
{
    at[0] = static_cast<std::uint8_t>(word >> 8);
    at[1] = static_cast<std::uint8_t>(word);
}

void PutWord32(std::uint8_t* at, std::uint32_t word)
{
    PutWord16(at, word >> 16);
    PutWord16(at + 2, word);
}

std::uint16_t GetWord16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

// The cast keeps the low 16 bits of the code.
std::uint16_t Low16(double whole)
{
    return static_cast<std::uint16_t>(CodeFromDouble(whole));
}

bool IsPoint(int i)
{
    return i >= 0 && i < TKelvoAPFVar::kPointCount;
}

} // namespace

TKelvoAPFVar::TKelvoAPFVar(TKelvo* gen) : TKelvoBaseCenter(gen)
{
    ClearTau();
    ClearFlags();
}

TKelvoAPFVar::~TKelvoAPFVar() = default;

void TKelvoAPFVar::SetFreqRange(double beg, double end)
{
    // The start is raised to kMinFreq and the end is cut to kMaxFreq. An empty, reversed or NaN
    // range is then refused, and the old range and tables stay.
    if (!(beg >= kMinFreq)) // NaN too
        beg = kMinFreq;
    if (end > kMaxFreq)
        end = kMaxFreq;
    if (!(beg < end))
        return;
    FFreqBeg = beg;
    FFreqEnd = end;
    FTablesBuilt = false;
    FCalibrated = false;
}

void TKelvoAPFVar::SetOutputLevel(double db)
{
    // -1e999 reads as minus infinity: no level at all, not a very low one
    if (!std::isfinite(db) || db > 0.0 || db == FOutLevel)
        return;
    FOutLevel = db;
    FTablesBuilt = false;
    FCalibrated = false;
}

void TKelvoAPFVar::SetStartPhase(double degrees)
{
    if (!(degrees >= 0.0 && degrees <= 360.0) || degrees == FStartPhase)
        return;
    FStartPhase = degrees;
    FTablesBuilt = false;
    FCalibrated = false;
}

double TKelvoAPFVar::GetStandTime() const
{
    return FStandCode * kStandTimeUnit;
}

void TKelvoAPFVar::SetStandTime(double seconds)
{
    // The whole code is checked, not its low 16 bits: 170 ms must not pass as 2.2 ms.
    const std::int64_t code = Int64FromDouble(RoundHalfUp(seconds / kStandTimeUnit, 0));
    if (code < kMinStandCode || code > kMaxStandCode)
        return;
    // Only bits 4 to 11 of the code are kept. For example, 1000 (0x3E8) is stored as 0x3E0, which
    // is 992.
    FStandCode = static_cast<std::uint16_t>(code & 0xFF0);
}

void TKelvoAPFVar::SendStandTime()
{
    if (!GetConnectedGen())
        return;
    SendCommand(MakeCommand(0, kOpStandTime, static_cast<std::uint8_t>(FStandCode >> 8),
                            static_cast<std::uint8_t>(FStandCode)));
}

double TKelvoAPFVar::FreqStep(double beg, double end)
{
    // Dividing by 1023 makes the first and last of the 1024 points fall on beg and end. For
    // example, 1000 to 2023 Hz gives a step of 1 Hz.
    return static_cast<double>((end - beg) * (1.0L / 1023.0L));
}

TKelvoAPFVar::TFrequencyGrid TKelvoAPFVar::FrequencyGrid(double beg, double end)
{
    TFrequencyGrid grid;
    const double step = FreqStep(beg, end);
    double f = beg;
    // The grid is built by repeated addition, as BuildTables builds it, so both produce the same
    // frequencies.
    for (double& point : grid) {
        point = f;
        f += step;
    }
    return grid;
}

void TKelvoAPFVar::BuildTables(bool useTau)
{
    const double step = GetFreqStep();
    double f = FFreqBeg;
    for (int i = 0; i < kPointCount; ++i) {
        PutWord32(&FFreqTable[4 * i], FGen->FreqToCode(f));
        f += step;
    }

    const std::uint32_t level = LevelToCode(DbToPercent(FOutLevel));
    // The first phase is the start phase minus tau × beg, which takes the group delay out relative
    // to zero frequency.
    double x = static_cast<double>(PhaseToCode(FStartPhase)) - FTau * FFreqBeg;
    std::uint16_t phase = Low16(RoundHalfUp(x, 0));
    for (int i = 0; i < kPointCount; ++i) {
        PutWord16(&FLevelPhaseTable[4 * i], level);
        PutWord16(&FLevelPhaseTable[4 * i + 2], phase);
        // Without tau every point gets the same phase word. With tau the phase falls by tau × step
        // per point and is wrapped by 16383 when it rises above 16383.
        if (useTau) {
            x -= FTau * step;
            if (x > 16383.0)
                x -= 16383.0;
            phase = Low16(RoundHalfUp(x, 0));
        }
    }
    FTablesBuilt = true;
    // New tables are uncalibrated even while FCalibrated stays set. GetCalibration needs both
    // flags, so it gives nothing after a rebuild.
    FTableCalibrated = false;
}

bool TKelvoAPFVar::Measure()
{
    FLastSweepRead = false;
    TKelvo* const gen = GetConnectedGen();
    if (!gen || !FTablesBuilt)
        return false;

    SendCommand(MakeCommand(0, kOpTableBlock, static_cast<std::uint8_t>(kTableBlockBytes >> 8)));
    gen->WriteBlock(FFreqTable.data(), kTableSize);
    gen->WriteBlock(FLevelPhaseTable.data(), kTableSize);
    SendCommand(MakeCommand(0, kOpStartSweep));

    ITickSource& ticks = gen->TickSource();
    const std::uint32_t t0 = ticks.Now();
    const TKelvo::TWaitScope waiting(*gen, t0 + static_cast<std::uint32_t>(FMeasureWait));
    // The do-while raises at least one keWaitTick, even when FMeasureWait is zero.
    do {
        RaiseEvent(keWaitTick);
    } while (TicksSince(t0, ticks.Now()) < static_cast<std::uint32_t>(FMeasureWait));

    // The link may have gone during the wait; then, as after a failed read, the last result stays.
    FLastSweepRead = gen->IsLinkConnected() && !gen->ReadBlock(FReadBuffer.data(), kTableSize);
    if (FLastSweepRead)
        FResults = FReadBuffer;
    // FMeasured is set even when the read fails, so Calibrate also checks FLastSweepRead.
    FMeasured = true;
    RaiseEvent(keMeasured);
    return FLastSweepRead;
}

void TKelvoAPFVar::MeasureTau()
{
    // After a sweep that brought nothing back the results are an older sweep's, perhaps of
    // another device: they measure nothing now.
    if (!GetConnectedGen() || !FTablesBuilt || !FLastSweepRead)
        return;
    const int p0 = GetResultPhaseCode(0);
    int i = 1;
    // The scan runs from point 1 while the phase code is at least 256. n is the last point before
    // the first code below 256. For example, a code below 256 first at point 10 gives n = 9.
    while (i < kPointCount && GetResultPhaseCode(i) >= 256)
        ++i;
    const int n = i - 1;
    if (n == 0)
        return;
    // The factor 4 takes result codes to phase-code units, as GetResultPoint does. For example, p0
    // = 1000, pn = 1900, n = 9 and a step of 10 Hz give 4 × 900 / 90 = 40 per hertz.
    FTau = 4.0 * static_cast<double>(GetResultPhaseCode(n) - p0) / (n * GetFreqStep());
    FTauValid = true;
}

void TKelvoAPFVar::Calibrate(double calDb)
{
    // Nor does anything calibrate against them: the engine stays as it was.
    if (!GetConnectedGen() || !std::isfinite(calDb) || calDb > 0.0 || !FTablesBuilt || !FMeasured ||
        !FLastSweepRead)
        return;
    // The reference is the start phase plus 90°; GetResultPoint takes the same 90° off.
    const std::uint16_t ref = static_cast<std::uint16_t>(PhaseToCode(FStartPhase + 90.0));
    FCalibrationLimits = TCalibrationLimits{};
    FCalibrationLimits.BelowMeterFloor = calDb < kMeterFloorDb;
    for (int i = 0; i < kPointCount; ++i) {
        // The correction is the wanted level minus the measured one. For example, an output of −10
        // dB, a calibration of −20 dB and a reading of −25 dB give −5 dB.
        const double x = (FOutLevel + calDb) - LevelFromMeterCode(GetResultLevelCode(i));
        const std::uint32_t level = LevelToCode(DbToPercent(x)); // clamped to full scale
        if (IsLevelCodeClamped(DbToPercent(x))) {
            if (FCalibrationLimits.ClampedPoints++ == 0)
                FCalibrationLimits.FirstClamped = i;
            FCalibrationLimits.LastClamped = i;
        }
        const std::uint16_t measured = static_cast<std::uint16_t>(GetResultPhaseCode(i) * 4u);
        const std::uint16_t d = static_cast<std::uint16_t>(ref - measured);
        std::uint8_t* const point = &FLevelPhaseTable[4 * i];
        // The 16-bit difference wraps modulo 65536 and is added to the phase word already in the
        // table.
        const std::uint16_t phase = static_cast<std::uint16_t>(GetWord16(point + 2) + d);
        PutWord16(point, level);
        PutWord16(point + 2, phase);
    }
    FCalibrated = true;
    FTableCalibrated = true;
    FCalibrLevel = calDb;
    // The time per point is recorded for the saved calibration only; Fits does not compare it.
    FCalibrStandCode = FStandCode;
    RaiseEvent(keCalibrated);
}

std::optional<TKelvoAPFCalibration> TKelvoAPFVar::GetCalibration() const
{
    if (!FCalibrated || !FTableCalibrated)
        return std::nullopt;
    TKelvoAPFCalibration calibration;
    calibration.FreqBeg = FFreqBeg;
    calibration.FreqEnd = FFreqEnd;
    calibration.OutLevel = FOutLevel;
    calibration.StartPhase = FStartPhase;
    calibration.StandCode = FCalibrStandCode;
    calibration.CalibrLevel = FCalibrLevel;
    calibration.Tau = FTau;
    calibration.TauValid = FTauValid;
    for (int i = 0; i < kPointCount; ++i) {
        calibration.LevelCodes[static_cast<std::size_t>(i)] = GetWord16(&FLevelPhaseTable[4 * i]);
        calibration.PhaseWords[static_cast<std::size_t>(i)] = GetWord16(&FLevelPhaseTable[4 * i + 2]);
    }
    return calibration;
}

bool TKelvoAPFVar::Fits(const TKelvoAPFCalibration& calibration) const
{
    const auto& levels = calibration.LevelCodes;
    // The doubles are compared exactly, so any difference in range, level or start phase refuses
    // the calibration.
    return calibration.FreqBeg == FFreqBeg && calibration.FreqEnd == FFreqEnd && calibration.OutLevel == FOutLevel &&
           calibration.StartPhase == FStartPhase && std::isfinite(calibration.Tau) &&
           std::isfinite(calibration.CalibrLevel) && calibration.CalibrLevel <= 0.0 &&
           std::all_of(levels.begin(), levels.end(), [](std::uint16_t code) { return code <= kMaxLevelCode; });
}

bool TKelvoAPFVar::RestoreCalibration(const TKelvoAPFCalibration& calibration)
{
    if (!Fits(calibration))
        return false;
    FTau = calibration.Tau;
    FTauValid = calibration.TauValid;
    FCalibrationLimits = TCalibrationLimits{};
    // The build fills the frequency table and sets FTablesBuilt, then every level and phase word
    // is overwritten with the saved ones.
    BuildTables(false);
    for (int i = 0; i < kPointCount; ++i) {
        PutWord16(&FLevelPhaseTable[4 * i], calibration.LevelCodes[static_cast<std::size_t>(i)]);
        PutWord16(&FLevelPhaseTable[4 * i + 2], calibration.PhaseWords[static_cast<std::size_t>(i)]);
    }
    FCalibrated = true;
    FTableCalibrated = true;
    FCalibrLevel = calibration.CalibrLevel;
    FCalibrStandCode = calibration.StandCode;
    RaiseEvent(keCalibrated);
    return true;
}

void TKelvoAPFVar::GetResultPoint(int i, double& levelDb, double& phaseDeg) const
{
    levelDb = LevelFromMeterCode(GetResultLevelCode(i));
    phaseDeg = PhaseFromCode(static_cast<std::uint32_t>(GetResultPhaseCode(i)) * 4u) - 90.0;
}

std::uint16_t TKelvoAPFVar::GetResultPhaseCode(int i) const
{
    // Points outside the table read as 0.
    return IsPoint(i) ? GetWord16(&FResults[4 * i + 2]) : 0;
}

std::uint16_t TKelvoAPFVar::GetResultLevelCode(int i) const
{
    return IsPoint(i) ? GetWord16(&FResults[4 * i]) : 0;
}

void TKelvoAPFVar::ClearFlags()
{
    FTablesBuilt = false;
    FMeasured = false;
    FCalibrated = false;
}

void TKelvoAPFVar::ClearTau()
{
    FTauValid = false;
    FTau = 0.0;
}

} // namespace Vo
