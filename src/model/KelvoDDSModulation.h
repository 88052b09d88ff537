#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "model/KVMathFunction.h"
#include "model/KelvoChannel.h"

namespace Vo {

// Sub-modes of DDS modulation (FKeying).
enum TKelvoKeying : int {
    kkTwoSymbols = 0,
    kkFourSymbols = 1,
    kkTable = 2, // table modulation
};

// DDS modulation: the channel's synthesiser modulates its own frequency or phase, either by
// stepping through a table of one modulation period in its own memory, or by keying between
// two or four symbols each held for its own time.
class TKelvoDDSModulation : public TKelvoChannelBaseCenter {
public:
    static constexpr int kSymbols = 4;
    static constexpr std::uint32_t kMaxRate = 65535; // the segment frame carries 16 bits

    explicit TKelvoDDSModulation(TKelvoChannel* channel);
    ~TKelvoDDSModulation() override;

    // Keying or table modulation by FKeying; any other keying sends nothing.
    void Apply();
    void ApplyKeying();
    // Symbol k's word, twice, into segment k of the synthesiser's memory.
    void UploadSymbol(int k);
    void ApplyTable();
    // Chooses the table points and the step rate whose product comes nearest the modulation period.
    void ComputeGeometry();
    void UploadTable();

    int GetKeying() const { return FKeying; }
    // Refuses values other than two symbols, four symbols and table modulation.
    bool SetKeying(int keying);
    int GetParam() const { return FParam; }
    // Only frequency and phase can be modulated by the synthesiser; others are refused.
    bool SetParam(int param);
    // Symbol values; an index outside 0..3 is refused.
    double GetKeyFreq(int k) const { return FKeyFreq.at(static_cast<std::size_t>(k)); }
    bool SetKeyFreq(int k, double hz);
    double GetKeyPhase(int k) const { return FKeyPhase.at(static_cast<std::size_t>(k)); }
    bool SetKeyPhase(int k, double deg);
    std::uint32_t GetKeyTime(int k) const { return FKeyTime.at(static_cast<std::size_t>(k)); }
    bool SetKeyTime(int k, std::uint32_t time);
    double GetFreqDeviation() const { return FFreqDeviation; }
    void SetFreqDeviation(double hz) { FFreqDeviation = hz; }
    double GetPhaseDeviation() const { return FPhaseDeviation; }
    void SetPhaseDeviation(double deg) { FPhaseDeviation = deg; }
    double GetModFrequency() const { return FModFrequency; }
    void SetModFrequency(double hz) { FModFrequency = hz; }
    std::uint16_t GetMinPoints() const { return FMinPoints; }
    // The table has 1 to 1024 points; values outside are refused.
    bool SetMinPoints(std::uint16_t points);
    bool GetAltEnd() const { return FAltEnd; }
    void SetAltEnd(bool altEnd) { FAltEnd = altEnd; }
    bool GetHalfPeriod() const { return FHalfPeriod; }
    void SetHalfPeriod(bool halfPeriod) { FHalfPeriod = halfPeriod; }
    std::uint16_t GetPoints() const { return FPoints; }
    std::uint32_t GetRate() const { return FRate; }
    const TKVMathFunction& Function() const { return *FFunction; }
    TKVMathFunction& Function() { return *FFunction; }

private:
    std::uint8_t ControlByte() const;
    void SendControl(std::uint8_t ctl, std::uint8_t mode);

    std::array<double, kSymbols> FKeyFreq{1000000.0, 1000000.0, 1000000.0, 1000000.0}; // Hz
    std::array<double, kSymbols> FKeyPhase{0.0, 180.0, 90.0, 270.0};                  // degrees
    std::array<std::uint32_t, kSymbols> FKeyTime{1000, 1000, 1000, 1000};
    double FFreqDeviation = 1000.0; // Hz
    double FPhaseDeviation = 90.0;  // degrees
    double FModFrequency = 1000.0;  // Hz
    int FKeying = kkTable;
    int FParam = kpFrequency;
    std::uint16_t FMinPoints = 32;
    std::uint16_t FPoints = 0;
    std::uint32_t FRate = 0;
    std::unique_ptr<TKVMathFunction> FFunction;
    bool FAltEnd = false;     // end keying with 0xE6 instead of the final control frame
    bool FHalfPeriod = false; // ask for a half-period table
};

} // namespace Vo
