#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/Kelvo.h"
#include "model/CalibrationLimits.h"
#include "model/KelvoAPFCalibration.h"

namespace Vo {

// The frequency-response engine: builds and uploads the sweep tables, runs a sweep, reads the
// result back, measures the group delay of the set-up and calibrates the sweep against it.
class TKelvoAPFVar : public TKelvoBaseCenter {
public:
    static constexpr int kPointCount = 1024;
    static constexpr std::uint32_t kTableSize = 4096; // 1024 points of 4 bytes
    using TTable = std::array<std::uint8_t, kTableSize>;
    using TFrequencyGrid = std::array<double, kPointCount>;

    static constexpr double kMinFreq = 400000.0;      // Hz
    static constexpr double kMaxFreq = 160000000.0;  // Hz
    static constexpr double kStandTimeUnit = 2.56e-06; // s per step of the time per point
    static constexpr std::uint16_t kMinStandCode = 144;
    static constexpr std::uint16_t kMaxStandCode = 4095;

    explicit TKelvoAPFVar(TKelvo* gen);
    ~TKelvoAPFVar() override;
    TKelvoAPFVar(const TKelvoAPFVar&) = delete;
    TKelvoAPFVar& operator=(const TKelvoAPFVar&) = delete;

    // Parameters. Refused values (out of range, equal to the current one, an empty range) change
    // nothing; accepted ones clear FTablesBuilt and FCalibrated.
    void SetFreqRange(double beg, double end);
    void SetOutputLevel(double db);
    void SetStartPhase(double degrees);

    // Time per point, in seconds; kept in steps of 16 × 2.56 µs. SetStandTime sends nothing.
    double GetStandTime() const;
    void SetStandTime(double seconds);
    void SendStandTime();

    void BuildTables(bool useTau);
    // Uploads both tables, runs one sweep, waits it out and reads the result; raises keMeasured.
    // True when the result came back whole; a failed or short read keeps the last result.
    bool Measure();
    // The group delay from the slope of the measured phase, up to its first wrap. Nothing when
    // the last sweep did not come back whole.
    void MeasureTau();
    // Corrects every point's level and phase so that the set-up reads calDb at the start phase;
    // raises keCalibrated. Nothing changes when the last sweep did not come back whole.
    void Calibrate(double calDb);
    // What the last Calibrate could not reach (none for a calibration restored from a file).
    const TCalibrationLimits& GetCalibrationLimits() const { return FCalibrationLimits; }

    // A calibration to keep: the one in use, none when the engine is not calibrated or its tables
    // have been built again since (which overwrites the corrected words).
    std::optional<TKelvoAPFCalibration> GetCalibration() const;
    // Whether a kept calibration was made for the sweep in use: the same range, output level and
    // start phase, exactly, and words the engine could have made.
    bool Fits(const TKelvoAPFCalibration& calibration) const;
    // Takes a kept calibration back as if it had just been made: builds the frequency table, puts
    // the corrected words in place, takes its group delay and level, and raises keCalibrated.
    // False, with nothing changed, when it does not fit. Needs no connection and sends nothing.
    bool RestoreCalibration(const TKelvoAPFCalibration& calibration);
    // The level of the last calibration, dB.
    double GetCalibrLevel() const { return FCalibrLevel; }

    // Point i (0..1023) of the last sweep: level in dB, phase in degrees. Outside the table a
    // point reads as codes 0.
    void GetResultPoint(int i, double& levelDb, double& phaseDeg) const;
    std::uint16_t GetResultPhaseCode(int i) const;
    std::uint16_t GetResultLevelCode(int i) const;

    void ClearFlags();
    void ClearTau();

    // Flags.
    bool IsTablesBuilt() const { return FTablesBuilt; }
    bool IsMeasured() const { return FMeasured; }
    // Whether the last Measure read a whole result; false before the first and after one that
    // sent nothing.
    bool IsLastSweepRead() const { return FLastSweepRead; }
    bool IsCalibrated() const { return FCalibrated; }
    bool IsTauValid() const { return FTauValid; }

    // Parameters in use.
    double GetFreqBeg() const { return FFreqBeg; }
    double GetFreqEnd() const { return FFreqEnd; }
    double GetOutLevel() const { return FOutLevel; }
    double GetStartPhase() const { return FStartPhase; }
    // Group delay in phase-code units (16384 a turn) per hertz.
    double GetTau() const { return FTau; }
    // The same in nanoseconds.
    double GetTauNs() const { return FTau * kTauToNs; }
    std::uint16_t GetStandCode() const { return FStandCode; }
    int GetMeasureWait() const { return FMeasureWait; }

    // The frequency grid shared by the tables, the graphs and the report: f0 = beg, then the step
    // added point after point in doubles.
    static double FreqStep(double beg, double end);
    static TFrequencyGrid FrequencyGrid(double beg, double end);
    double GetFreqStep() const { return FreqStep(FFreqBeg, FFreqEnd); }
    TFrequencyGrid GetFrequencyGrid() const { return FrequencyGrid(FFreqBeg, FFreqEnd); }

    // The tables themselves: frequency words, level and phase words, the meter's result.
    const TTable& FreqTable() const { return FFreqTable; }
    const TTable& LevelPhaseTable() const { return FLevelPhaseTable; }
    const TTable& Results() const { return FResults; }

    // 10^9 / 16384: phase-code units per hertz to nanoseconds.
    static constexpr double kTauToNs = 61035.156388;

private:
    TTable FFreqTable{};
    TTable FLevelPhaseTable{};
    TTable FResults{};
    TTable FReadBuffer{}; // a failed read must not leave half a sweep in FResults
    bool FTablesBuilt = false;
    bool FMeasured = false;
    bool FLastSweepRead = false;
    bool FCalibrated = false;
    bool FTableCalibrated = false; // the level and phase words are still the calibrated ones
    double FCalibrLevel = 0.0;
    std::uint16_t FCalibrStandCode = 0; // the time per point the calibration was made with
    TCalibrationLimits FCalibrationLimits;
    double FFreqBeg = 1000000.0;
    double FFreqEnd = 150000000.0;
    double FOutLevel = -10.0;
    double FStartPhase = 180.0;
    double FTau = 0.0;
    bool FTauValid = false;
    std::uint16_t FStandCode = 144;
    int FMeasureWait = 1000; // ms
};

} // namespace Vo
