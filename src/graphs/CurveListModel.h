#pragma once

#include <QAbstractListModel>

// The curve list as a virtual list: it holds only the number of curves and asks the graphs panel
// for a caption whenever a row is shown.
class TCurveListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Sets the number of rows; every row shown is asked for again.
    void SetCount(int count);

private:
    int FCount = 0;
};
