/*
 * Presents the curves as a flat list model. Only the count is stored here; each caption comes from
 * the graphs frame when a row is drawn, and SetCount either refreshes or resets the rows.
 */
#include "graphs/CurveListModel.h"

#include "graphs/Frameapfgraphs.h"
#include "widgets/ColouredCurve.h"

// A valid parent means a child level, which a flat list never has.
int TCurveListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FCount; }

QVariant TCurveListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !frmAPFGraphsFrame)
        return {};
    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    // GetCurve fills both series and reports whether the row is the current curve, which gets a
    // "*" prefix.
    const bool current = frmAPFGraphsFrame->GetCurve(static_cast<std::uint16_t>(index.row()), level, phase);
    if (!level)
        return {};
    const QString title = level->title().text();
    return current ? QStringLiteral("*") + title : title;
}

QVariant TCurveListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("График");
    return {};
}

void TCurveListModel::SetCount(int count)
{
    // When the count is unchanged, a dataChanged over all rows is enough to make captions be read
    // again; otherwise the model is reset.
    if (count == FCount) {
        if (count > 0)
            emit dataChanged(index(0), index(count - 1), {Qt::DisplayRole});
        return;
    }
    beginResetModel();
    FCount = count;
    endResetModel();
}
