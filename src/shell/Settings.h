#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

#include "analysis/GroupDelay.h"
#include "model/KelvoAPFVar.h"

class QSettings;

// What the program remembers between runs, in QSettings (organisation "Tarven", application
// "tarven": ~/.config/Tarven/tarven.conf). Every value is an option: a key, the default the
// program starts with, and the check its stored text must pass. A value that is missing, or
// that fails its check (a broken or hand-edited file), reads as the default; a value equal to
// its default is not stored, so clearing everything is the reset.
//
// To remember one more value:
//  - declare its option in the namespace Option below: key ("group/name"), default, bounds;
//  - read it where its owner is built (TSettings::Value, or Stored when the form's own value
//    should stay until something was remembered) and write it where its owner goes
//    (TSettings::SetValue). The main window does that in src/shell/MainSettings.cpp.
//  - a menu toggle of the main window, or a number or check-box row of "Параметры АФЧХ" or
//    "Параметры графиков", needs only one line in a table of MainSettings.cpp (kToggles, kRows):
//    it is put back when the menu or the panel is built and remembered when the window closes or
//    the panel goes. "Сбросить настройки" returns it to its default.

struct TBoolOption {
    const char* Key;
    bool Default;
};

struct TNumberOption {
    const char* Key;
    double Default;
    double Min; // bounds, inclusive; a stored number outside them reads as Default
    double Max;
};

struct TIntegerOption {
    const char* Key;
    int Default;
    int Min;
    int Max;
};

struct TTextOption {
    const char* Key;
    const char* Default;
    // Beyond the checks every text passes (length, UTF-8, no control characters); null accepts all.
    bool (*Accepts)(const std::string& text);
};

// Texts some options accept.
bool IsAbsoluteFolderPath(const std::string& text);
// A device description the simulated instrument takes ("lowpass:fc=30Meg").
bool IsSimulatedDevice(const std::string& text);

namespace Option {

constexpr double kAnyNumber = std::numeric_limits<double>::max();

// The rows of "Параметры АФЧХ".
inline constexpr TNumberOption SweepStartHz{"sweep/start_hz", 1e6, Vo::TKelvoAPFVar::kMinFreq,
                                            Vo::TKelvoAPFVar::kMaxFreq};
inline constexpr TNumberOption SweepEndHz{"sweep/end_hz", 160e6, Vo::TKelvoAPFVar::kMinFreq,
                                          Vo::TKelvoAPFVar::kMaxFreq};
inline constexpr TNumberOption SweepLevelDb{"sweep/level_db", -26.0, -kAnyNumber, 0.0};
inline constexpr TNumberOption SweepStartPhaseDeg{"sweep/start_phase_deg", 0.0, 0.0, 360.0};
inline constexpr TNumberOption SweepTimePerPointS{
    "sweep/time_per_point_s", Vo::TKelvoAPFVar::kMinStandCode * Vo::TKelvoAPFVar::kStandTimeUnit,
    Vo::TKelvoAPFVar::kMinStandCode * Vo::TKelvoAPFVar::kStandTimeUnit,
    Vo::TKelvoAPFVar::kMaxStandCode * Vo::TKelvoAPFVar::kStandTimeUnit};
inline constexpr TNumberOption CalibrationLevelDb{"sweep/calibration_level_db", -6.0, -kAnyNumber, kAnyNumber};

// The axes of "Параметры графиков".
inline constexpr TBoolOption FreqAxisAuto{"axes/frequency_auto", true};
inline constexpr TNumberOption FreqAxisMinHz{"axes/frequency_min_hz", 1e6, -kAnyNumber, kAnyNumber};
inline constexpr TNumberOption FreqAxisMaxHz{"axes/frequency_max_hz", 160e6, -kAnyNumber, kAnyNumber};
inline constexpr TBoolOption LevelAxisAuto{"axes/level_auto", false};
inline constexpr TNumberOption LevelAxisMinDb{"axes/level_min_db", -65.0, -kAnyNumber, kAnyNumber};
inline constexpr TNumberOption LevelAxisMaxDb{"axes/level_max_db", 0.0, -kAnyNumber, kAnyNumber};
inline constexpr TBoolOption PhaseAxisAuto{"axes/phase_auto", false};
inline constexpr TNumberOption PhaseAxisMinDeg{"axes/phase_min_deg", -90.0, -kAnyNumber, kAnyNumber};
inline constexpr TNumberOption PhaseAxisMaxDeg{"axes/phase_max_deg", 90.0, -kAnyNumber, kAnyNumber};
inline constexpr TBoolOption GroupDelayAxisAuto{"axes/group_delay_auto", true};
inline constexpr TNumberOption GroupDelayAxisMinNs{"axes/group_delay_min_ns", 0.0, -kAnyNumber, kAnyNumber};
inline constexpr TNumberOption GroupDelayAxisMaxNs{"axes/group_delay_max_ns", 100.0, -kAnyNumber, kAnyNumber};
// in frequency steps
inline constexpr TNumberOption GroupDelayAperture{"axes/group_delay_aperture",
                                                  Vo::Analysis::kDefaultGroupDelayAperture, 1.0, 1023.0};

// The save dialog of the graphs: its folder (empty: the working folder) and file type (1-based).
inline constexpr TTextOption GraphSaveFolder{"dialogs/graph_folder", "", IsAbsoluteFolderPath};
inline constexpr TIntegerOption GraphSaveFilter{"dialogs/graph_filter", 1, 1, 5};
// The dialogs of the file commands, the same way.
inline constexpr TTextOption CalibrationFolder{"dialogs/calibration_folder", "", IsAbsoluteFolderPath};
inline constexpr TIntegerOption CalibrationFilter{"dialogs/calibration_filter", 1, 1, 2};
inline constexpr TTextOption ExportFolder{"dialogs/export_folder", "", IsAbsoluteFolderPath};
inline constexpr TIntegerOption ExportFilter{"dialogs/export_filter", 1, 1, 3};
inline constexpr TTextOption CurveFolder{"dialogs/curve_folder", "", IsAbsoluteFolderPath};
inline constexpr TIntegerOption CurveFilter{"dialogs/curve_filter", 1, 1, 2};

// The device under test of the simulated instrument; empty: the simulator's own default.
inline constexpr TTextOption SimulatedDevice{"simulator/device", "", IsSimulatedDevice};

} // namespace Option

// Reads and writes the remembered values with their checks. The program uses User(); tests use
// InFile() in a scratch folder, or Forgetful().
class TSettings {
public:
    // The user's settings, where the desktop keeps them.
    static std::unique_ptr<TSettings> User();
    // Settings in one INI file.
    static std::unique_ptr<TSettings> InFile(const QString& path);
    // Remembers nothing: every value reads as its default, and writing is ignored.
    static std::unique_ptr<TSettings> Forgetful();

    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    bool Value(const TBoolOption& option) const;
    double Value(const TNumberOption& option) const;
    int Value(const TIntegerOption& option) const;
    QString Value(const TTextOption& option) const;

    // The stored value when there is one that passes its check.
    std::optional<bool> Stored(const TBoolOption& option) const;
    std::optional<double> Stored(const TNumberOption& option) const;
    std::optional<int> Stored(const TIntegerOption& option) const;
    std::optional<QString> Stored(const TTextOption& option) const;

    // A value that fails its check is not stored and false is returned; the default removes the key.
    bool SetValue(const TBoolOption& option, bool value);
    bool SetValue(const TNumberOption& option, double value);
    bool SetValue(const TIntegerOption& option, int value);
    bool SetValue(const TTextOption& option, const QString& value);

    // Window geometry and dock layouts, as Qt saves them; Qt checks them as it restores them.
    QByteArray Bytes(const char* key) const;
    void SetBytes(const char* key, const QByteArray& value);

    // Forgets everything: every value reads as its default again.
    void Clear();
    // Writes what changed to the file now.
    void Sync();
    // The file the settings live in; empty when forgetful.
    QString FileName() const;

private:
    explicit TSettings(std::unique_ptr<QSettings> store);
    std::optional<std::string> StoredText(const char* key) const;
    void Put(const char* key, const std::string& text, bool isDefault);

    std::unique_ptr<QSettings> FStore; // null: forgetful
};
