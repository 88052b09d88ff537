#pragma once

#include <vector>

#include <QObject>

#include "graphs/StoredCurve.h"

// The stored curves of the frequency-response graphs, in chart order, one of them current: the
// one every measurement is drawn into and the cursors sit on. There is always at least one curve;
// the last one cannot be removed. The model lives as long as the main window, so the curves stay
// when the panels that show them are torn down (a disconnect, a mode switch) and built again.
// It knows nothing of charts: the graphs panel draws what the signals tell it.
class TCurveModel : public QObject {
    Q_OBJECT
public:
    // Holds the first curve: "АЧХ" in blue over "ФЧХ" in dark blue, empty.
    explicit TCurveModel(QObject* parent = nullptr);

    int Count() const { return static_cast<int>(FCurves.size()); }
    bool IsValid(int index) const { return index >= 0 && index < Count(); }
    int CurrentIndex() const { return FCurrent; }
    bool IsCurrent(int index) const { return index == FCurrent; }
    // index must be valid.
    const TStoredCurve& At(int index) const { return FCurves[static_cast<std::size_t>(index)]; }
    const TStoredCurve& Current() const { return At(FCurrent); }

    // Appends a curve and returns its index; the caller selects it when it should be current.
    int Add(TStoredCurve curve);
    // The same for bare points, in the colour a new curve takes (both traces).
    int AddInNewColour(Vo::Analysis::TResponseCurve points);
    // False when index is out of range or already current.
    bool Select(int index);
    // Whether Remove(index) would remove anything.
    bool CanRemove(int index) const { return Count() > 1 && IsValid(index); }
    // Removes the curve; when it is the current one, its neighbour becomes current first (the one
    // before it, or the next one when it is the first).
    bool Remove(int index);

    void SetPoints(int index, Vo::Analysis::TResponseCurve points);
    // Name, colour (of both traces), width and visibility. An empty name or an invalid colour keeps
    // the curve's own; out-of-range widths are brought into range.
    void SetLook(int index, const TCurveLook& look);

    // The colour of a curve added now: the usual blue, or with distinct colours on, the first
    // colour of the palette no curve uses (cycling when all are used).
    QColor NewCurveColour() const;
    bool DistinctColours() const { return FDistinctColours; }
    void SetDistinctColours(bool on) { FDistinctColours = on; }

signals:
    void CurveAdded(int index);
    // After the curve has gone; the current index is already that of the remaining curves.
    void CurveRemoved(int index);
    void CurrentChanged(int index);
    void PointsChanged(int index);
    void LookChanged(int index);

private:
    std::vector<TStoredCurve> FCurves;
    int FCurrent = 0;
    bool FDistinctColours = false;
};
