#pragma once

#include <cstdint>
#include <vector>

namespace Vo {

enum TKVFunctionShape : int {
    fsSine = 0,
    fsTriangle = 1,
    fsSquare = 2,
};

// One period (or half a period) of a modulating function, sampled at FCount points, scaled by an
// amplitude about an offset and laid out as 2- or 4-byte words in a chosen byte and point order:
// the table the instrument steps through when it modulates a channel.
class TKVMathFunction {
public:
    TKVMathFunction() = default;
    virtual ~TKVMathFunction() = default;

    // Each setter ignores the stored value; a change rebuilds the table while auto-build is on.
    // A negative count, or one whose table would not fit an int of bytes, is refused.
    void SetCount(int count);
    void SetWide(int wide);
    void SetOffset(double offset);
    void SetAmplitude(double amplitude);
    void SetLittleEndian(bool littleEndian);
    void SetForward(bool forward);
    void SetHalfPeriod(bool halfPeriod);
    // Shapes other than sine, triangle and square are refused.
    void SetShape(int shape);
    void SetDuty(double duty);
    // Switching auto-build on builds at once.
    void SetAutoBuild(bool autoBuild);

    void Build();

    bool IsSine() const { return FShape == fsSine; }
    int GetCount() const { return FCount; }
    int GetWide() const { return FWide; }
    int WordSize() const { return FWide != 0 ? 4 : 2; }
    double GetOffset() const { return FOffset; }
    double GetAmplitude() const { return FAmplitude; }
    double GetDuty() const { return FDuty; }
    int GetShape() const { return FShape; }
    bool IsLittleEndian() const { return FLittleEndian; }
    bool IsForward() const { return FForward; }
    bool IsHalfPeriod() const { return FHalfPeriod; }
    bool IsAutoBuild() const { return FAutoBuild; }

    // The table as uploaded: Size() bytes, null while there is none.
    const std::uint8_t* Table() const { return FTable.empty() ? nullptr : FTable.data(); }
    int Size() const { return FSize; }

private:
    double Value(int i) const;
    void Store(std::uint32_t code, int i);
    void Changed();

    int FCount = 0;
    int FSize = 0;
    std::vector<std::uint8_t> FTable;
    bool FAutoBuild = true;
    double FOffset = 1.0;
    double FAmplitude = 1.0;
    double FDuty = 0.5;       // rising part of the triangle, high part of the square
    int FShape = fsSine;
    bool FLittleEndian = true;
    int FWide = 0;            // 0: 2-byte words, otherwise 4-byte words
    bool FForward = true;     // false: point i at word FCount - 1 - i
    bool FHalfPeriod = false; // the sine covers half a period
};

} // namespace Vo
