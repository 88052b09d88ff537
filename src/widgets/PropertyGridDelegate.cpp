/*
 * Connects QTreeView's editor handling to the grid: createEditor builds a TPropertyGridEditor for
 * editable value cells and registers it, setModelData commits through the grid instead of writing
 * to the model, and destroyEditor reports the close before deletion. The view only sees the
 * editor's widget; EditorOf finds the TPropertyGridEditor among that widget's direct children.
 */
#include "widgets/PropertyGridDelegate.h"

#include "widgets/PropertyGrid.h"
#include "widgets/PropertyGridModel.h"

namespace {

TPropertyGridEditor* EditorOf(QWidget* widget)
{
    // A null widget gives a null editor, which CommitEditor and EditorClosed ignore.
    return widget ? widget->findChild<TPropertyGridEditor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

TPropertyGridDelegate::TPropertyGridDelegate(TPropertyGrid* grid, const TPropertyGridModel* model)
    : QStyledItemDelegate(grid), FGrid(grid), FModel(model)
{
}

QWidget* TPropertyGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    TPropertyGridRow* row = FModel->RowOf(index);
    // Returning null tells the view that no editor opens for this cell.
    if (!row || !row->IsEditable() || row->Kind() == TPropertyEditorKind::CheckBox ||
        index.column() != TPropertyGridModel::kValueColumn)
        return nullptr;
    TPropertyGridEditor* editor = TPropertyGridEditor::Create(row, parent);
    // Registered before the widget goes back to the view, so FEditor is set by the time edit()
    // returns.
    FGrid->EditorOpened(editor);
    return editor->Widget();
}

void TPropertyGridDelegate::setEditorData(QWidget*, const QModelIndex&) const
{
    // The editor loads the row when it is made, and the grid refreshes it when code sets the row.
}

void TPropertyGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    FGrid->CommitEditor(EditorOf(editor));
}

void TPropertyGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex&) const
{
    // One pixel shorter so that the line drawRow draws under each row stays visible.
    editor->setGeometry(option.rect.adjusted(0, 0, 0, -1));
}

void TPropertyGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Reported before the base call deletes the widget, while the editor can still be found in it.
    FGrid->EditorClosed(EditorOf(editor));
    QStyledItemDelegate::destroyEditor(editor, index);
}

QSize TPropertyGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // With a font 13 pixels high, rows are at least 19 pixels tall.
    size.setHeight(qMax(size.height(), option.fontMetrics.height() + 6));
    return size;
}

void TPropertyGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const TPropertyGridRow* row = FModel->RowOf(index);
    if (row && row->IsCategory())
        option->font.setBold(true);
}
