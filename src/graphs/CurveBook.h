#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The stored curves of the graphs, in chart order: pairs of a level and a phase series, one of
// them current. There is always at least one curve; the last one cannot be removed.
template <class TSeries>
class TCurveBook {
public:
    struct TCurve {
        TSeries* Level = nullptr;
        TSeries* Phase = nullptr;
    };

    TCurveBook(TSeries* level, TSeries* phase) : FCurves{{level, phase}} {}

    std::size_t Count() const { return FCurves.size(); }
    std::size_t CurrentIndex() const { return FCurrent; }
    const TCurve& Current() const { return FCurves[FCurrent]; }
    // An empty curve when index is out of range.
    TCurve At(std::size_t index) const { return index < FCurves.size() ? FCurves[index] : TCurve{}; }
    bool IsCurrent(std::size_t index) const { return index == FCurrent; }

    // Appends a curve; the caller then selects it.
    void Add(TSeries* level, TSeries* phase) { FCurves.push_back({level, phase}); }

    // False when index is out of range or already current.
    bool Select(std::size_t index)
    {
        if (index >= FCurves.size() || index == FCurrent)
            return false;
        FCurrent = index;
        return true;
    }

    // The curve that becomes current when the current one at index goes: its predecessor, or the
    // next one when it is the first.
    static std::size_t NeighbourOf(std::size_t index) { return index == 0 ? 1 : index - 1; }

    // Whether Remove(index) would remove anything.
    bool CanRemove(std::size_t index) const { return FCurves.size() > 1 && index < FCurves.size(); }

    // Removes the curve, which must not be the current one; the caller destroys its series.
    TCurve Remove(std::size_t index)
    {
        const TCurve removed = FCurves[index];
        FCurves.erase(FCurves.begin() + static_cast<std::ptrdiff_t>(index));
        if (FCurrent > index)
            --FCurrent;
        return removed;
    }

private:
    std::vector<TCurve> FCurves;
    std::size_t FCurrent = 0;
};
