#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QHash>

#include <memory>

#include "widgets/PropertyGridRow.h"

// The rows of a property grid as a two-column tree: caption, value. Knows no widgets; the grid
// view and its delegate do the editing.
class TPropertyGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kCaptionColumn = 0;
    static constexpr int kValueColumn = 1;
    // The row's name, on both columns.
    static constexpr int kNameRole = Qt::UserRole;

    explicit TPropertyGridModel(QObject* parent = nullptr);
    ~TPropertyGridModel() override;

    // A null parent appends at the top level.
    TPropertyGridRow* AddRow(TPropertyGridRow* parent, const QString& name, const QString& caption,
                             TPropertyEditorKind kind, const TGridValue& value, const TPropertyEditorOptions& options);
    TPropertyGridRow* Find(const QString& name) const { return FByName.value(name, nullptr); }
    TPropertyGridRow* RowOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TPropertyGridRow* row, int column) const;
    void SetValue(TPropertyGridRow* row, const TGridValue& value);
    void AddItem(TPropertyGridRow* row, const QString& text);

    void SetCategoryColours(const QColor& background, const QColor& text);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TPropertyGridRow* RowOrRoot(const QModelIndex& index) const;

    TPropertyGridRow FRoot;
    QHash<QString, TPropertyGridRow*> FByName;
    QColor FCategoryBackground;
    QColor FCategoryText;
};
