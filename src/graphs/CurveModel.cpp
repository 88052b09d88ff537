/*
 * Keeps the stored curves of the graphs and tells views about changes through signals. Every
 * change goes through Add, Select, Remove, SetPoints or SetLook, each of which checks the index
 * and emits the matching signal. The first curve is made in the constructor, and Remove refuses
 * the last one.
 */
#include "graphs/CurveModel.h"

#include <algorithm>

#include "graphs/CurvePalette.h"

namespace {

const QColor kFirstLevelColour(0x00, 0x00, 0xFF);
const QColor kFirstPhaseColour(0x00, 0x40, 0x80);
const QColor kNewCurveColour(0x00, 0x00, 0xFF);

} // namespace

TCurveModel::TCurveModel(QObject* parent) : QObject(parent)
{
    TStoredCurve first;
    first.Points.Name = "АЧХ";
    first.PhaseName = QStringLiteral("ФЧХ");
    first.LevelColour = kFirstLevelColour;
    first.PhaseColour = kFirstPhaseColour;
    FCurves.push_back(std::move(first));
}

int TCurveModel::Add(TStoredCurve curve)
{
    // Widths outside the allowed range are clamped rather than refused.
    curve.Width = std::clamp(curve.Width, kMinCurveWidth, kMaxCurveWidth);
    FCurves.push_back(std::move(curve));
    const int index = Count() - 1;
    emit CurveAdded(index);
    return index;
}

int TCurveModel::AddInNewColour(Vo::Analysis::TResponseCurve points)
{
    TStoredCurve curve;
    curve.Points = std::move(points);
    curve.LevelColour = NewCurveColour();
    // A bare curve draws level and phase in one colour.
    curve.PhaseColour = curve.LevelColour;
    return Add(std::move(curve));
}

bool TCurveModel::Select(int index)
{
    if (!IsValid(index) || index == FCurrent)
        return false;
    FCurrent = index;
    emit CurrentChanged(index);
    return true;
}

bool TCurveModel::Remove(int index)
{
    if (!CanRemove(index))
        return false;
    // The neighbour is selected before the erase, so CurrentChanged carries the old index:
    // removing curve 0 while it is current selects 1, and after the erase the current index drops
    // to 0.
    if (index == FCurrent)
        Select(index == 0 ? 1 : index - 1);
    FCurves.erase(FCurves.begin() + index);
    if (FCurrent > index)
        --FCurrent;
    emit CurveRemoved(index);
    return true;
}

void TCurveModel::SetPoints(int index, Vo::Analysis::TResponseCurve points)
{
    if (!IsValid(index))
        return;
    TStoredCurve& curve = FCurves[static_cast<std::size_t>(index)];
    // The curve keeps its existing name even if the new points carry another.
    points.Name = std::move(curve.Points.Name); // the points of a sweep do not rename the curve
    curve.Points = std::move(points);
    emit PointsChanged(index);
}

void TCurveModel::SetLook(int index, const TCurveLook& look)
{
    if (!IsValid(index))
        return;
    TStoredCurve& curve = FCurves[static_cast<std::size_t>(index)];
    // a curve without a name could not be told in the list: an emptied name stays as it was
    if (!look.Name.trimmed().isEmpty() && look.Name != curve.Name()) {
        curve.Points.Name = look.Name.toStdString();
        // A rename drops the separate phase name.
        curve.PhaseName.clear();
    }
    if (look.Colour.isValid() && look.Colour != curve.LevelColour) {
        curve.LevelColour = look.Colour;
        curve.PhaseColour = look.Colour;
    }
    // Width and visibility are applied on every call, unlike the name and colour.
    curve.Width = std::clamp(look.Width, kMinCurveWidth, kMaxCurveWidth);
    curve.Visible = look.Visible;
    emit LookChanged(index);
}

QColor TCurveModel::NewCurveColour() const
{
    if (!FDistinctColours)
        return kNewCurveColour;
    // Only level colours count as used.
    std::vector<QColor> used;
    for (const TStoredCurve& curve : FCurves)
        used.push_back(curve.LevelColour);
    return NextPaletteColour(used);
}
