/*
 * Keeps the grid rows as a tree under a hidden root row and presents them to Qt views as two
 * columns, caption and value. Each index carries its row pointer as the internal pointer. AddRow
 * wraps each append in begin/endInsertRows and registers named rows for Find. SetValue and
 * SetCategoryColours emit dataChanged so views repaint. data draws categories as coloured
 * headings, check-box rows through their check state and other rows as value text; flags makes
 * only the value cell of editable, non-check-box rows editable.
 */
#include "widgets/PropertyGridModel.h"

#include <QBrush>

// The root is an unnamed Category row that no view sees: IndexOf maps it to the invalid index, and
// RowOrRoot maps the invalid index back to it.
TPropertyGridModel::TPropertyGridModel(QObject* parent)
    : QAbstractItemModel(parent), FRoot(nullptr, {}, {}, TPropertyEditorKind::Category, {}, {})
{
}

TPropertyGridModel::~TPropertyGridModel() = default;

TPropertyGridRow* TPropertyGridModel::AddRow(TPropertyGridRow* parent, const QString& name, const QString& caption,
                                             TPropertyEditorKind kind, const TGridValue& value,
                                             const TPropertyEditorOptions& options)
{
    TPropertyGridRow* owner = parent ? parent : &FRoot;
    // Children hang off the caption column, matching rowCount, which gives other columns no
    // children.
    const QModelIndex parentIndex = parent ? IndexOf(parent, kCaptionColumn) : QModelIndex();
    // First and last are both the current child count, so exactly one row is announced at the end.
    beginInsertRows(parentIndex, owner->ChildCount(), owner->ChildCount());
    TPropertyGridRow* added =
        owner->AppendChild(std::make_unique<TPropertyGridRow>(owner, name, caption, kind, value, options));
    endInsertRows();
    // A repeated name replaces the earlier entry in the hash, so Find returns the newest row with
    // that name.
    if (!added->Name().isEmpty())
        FByName.insert(added->Name(), added);
    return added;
}

TPropertyGridRow* TPropertyGridModel::RowOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TPropertyGridRow*>(index.internalPointer()) : nullptr;
}

TPropertyGridRow* TPropertyGridModel::RowOrRoot(const QModelIndex& index) const
{
    // The root is stored by value, but the tree methods hand out mutable row pointers, hence the
    // const_cast.
    return index.isValid() ? RowOf(index) : const_cast<TPropertyGridRow*>(&FRoot);
}

QModelIndex TPropertyGridModel::IndexOf(const TPropertyGridRow* row, int column) const
{
    if (!row || row == &FRoot)
        return {};
    // The row number comes from a linear scan of the parent's children.
    return createIndex(row->IndexInParent(), column, const_cast<TPropertyGridRow*>(row));
}

void TPropertyGridModel::SetValue(TPropertyGridRow* row, const TGridValue& value)
{
    // Null rows and categories are ignored, since categories hold no value.
    if (!row || row->IsCategory())
        return;
    row->SetValue(value);
    const QModelIndex cell = IndexOf(row, kValueColumn);
    emit dataChanged(cell, cell);
}

void TPropertyGridModel::AddItem(TPropertyGridRow* row, const QString& text)
{
    // No dataChanged here: the items never appear in any cell.
    if (row && !row->IsCategory())
        row->AddItem(text);
}

void TPropertyGridModel::SetCategoryColours(const QColor& background, const QColor& text)
{
    FCategoryBackground = background;
    FCategoryText = text;
    // The range covers the top-level rows only, from (0,0) to the last top-level row's value cell.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QModelIndex TPropertyGridModel::index(int row, int column, const QModelIndex& parent) const
{
    const TPropertyGridRow* owner = RowOrRoot(parent);
    TPropertyGridRow* child = owner ? owner->Child(row) : nullptr;
    // An out-of-range row gives a null child and so an invalid index.
    if (!child || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, child);
}

QModelIndex TPropertyGridModel::parent(const QModelIndex& child) const
{
    const TPropertyGridRow* row = RowOf(child);
    // Top-level rows have the root as parent and must report the invalid index, as Qt expects.
    if (!row || !row->Parent() || row->Parent() == &FRoot)
        return {};
    return IndexOf(row->Parent(), kCaptionColumn);
}

int TPropertyGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != kCaptionColumn)
        return 0;
    const TPropertyGridRow* owner = RowOrRoot(parent);
    return owner ? owner->ChildCount() : 0;
}

int TPropertyGridModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant TPropertyGridModel::data(const QModelIndex& index, int role) const
{
    const TPropertyGridRow* row = RowOf(index);
    if (!row)
        return {};
    // Answered before the category check, so it works on any row and either column.
    if (role == kNameRole)
        return row->Name();
    const bool valueCell = index.column() == kValueColumn;
    if (row->IsCategory()) {
        switch (role) {
        case Qt::DisplayRole:
            return valueCell ? QVariant() : QVariant(row->Caption());
        case Qt::BackgroundRole:
            // An invalid colour returns nothing, so the view's own palette applies.
            return FCategoryBackground.isValid() ? QVariant(QBrush(FCategoryBackground)) : QVariant();
        case Qt::ForegroundRole:
            return FCategoryText.isValid() ? QVariant(QBrush(FCategoryText)) : QVariant();
        default:
            return {};
        }
    }
    const bool checkBox = row->Kind() == TPropertyEditorKind::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (!valueCell)
            return row->Caption();
        // A check-box value cell shows no text; its state comes through CheckStateRole instead.
        return checkBox ? QVariant() : QVariant(QString::fromStdString(row->Value().ToText()));
    case Qt::EditRole:
        return valueCell ? QVariant(QString::fromStdString(row->Value().ToText())) : QVariant(row->Caption());
    case Qt::CheckStateRole:
        if (valueCell && checkBox) {
            // Any value that is not a Bool reads as unchecked, so a text value "true" still shows
            // an empty box.
            const bool on = row->Value().Kind() == TGridValue::TKind::Bool && row->Value().Flag();
            return on ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TPropertyGridModel::flags(const QModelIndex& index) const
{
    const TPropertyGridRow* row = RowOf(index);
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check boxes get no editor; the other editable kinds are opened on the value column only.
    if (index.column() == kValueColumn && row->IsEditable() && row->Kind() != TPropertyEditorKind::CheckBox)
        result |= Qt::ItemIsEditable;
    return result;
}
