/*
 * A QTreeView that owns its model and hands editing to TPropertyGridDelegate, which creates
 * TPropertyGridEditor widgets and reports back through EditorOpened, EditorClosed and
 * CommitEditor. FEditor follows the one open editor through a QPointer, so it reads null once that
 * editor object is destroyed. Code sets values through SetValue, which raises no signal but
 * refreshes an open editor on the same row. Operator input arrives either through ChooseValue
 * (check boxes, chosen items) or through CommitEditor (typed text), and both emit RowChanged and
 * RowCommitted. The mouse and key handlers toggle check boxes in place without any editor, and
 * open editors on a click or on Return.
 */
#include "widgets/PropertyGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/PropertyGridDelegate.h"
#include "widgets/PropertyGridModel.h"

namespace {

constexpr int kCaptionColumn = TPropertyGridModel::kCaptionColumn;
constexpr int kValueColumn = TPropertyGridModel::kValueColumn;

// Choice rows take their value by a click or a chosen item, so keyPressEvent does not open an
// editor for them on Return.
bool IsChoice(const TPropertyGridRow* row)
{
    return row->Kind() == TPropertyEditorKind::CheckBox || row->Kind() == TPropertyEditorKind::DropDownList ||
           row->Kind() == TPropertyEditorKind::EditableDropDown;
}

} // namespace

TPropertyGrid::TPropertyGrid(QWidget* parent)
    : QTreeView(parent), FModel(std::make_unique<TPropertyGridModel>())
{
    setModel(FModel.get());
    FDelegate = new TPropertyGridDelegate(this, FModel.get());
    setItemDelegate(FDelegate);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // editors open on demand: a click on the value, a typed key or F2
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    setIndentation(14);
    // the value column takes what the captions leave; a grid never scrolls sideways
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(kCaptionColumn, QHeaderView::Interactive);
    // Pushes the default category colours from the member initialiser into the model, which paints
    // category rows with them.
    SetCategoryStyle(FCategoryStyle);
    // The caption column starts at FHeaderWidth, 150 unless changed, and is set again on every
    // resize and on SetHeaderWidth.
    UpdateColumns();
}

TPropertyGrid::~TPropertyGrid()
{
    // the view's editors go before the model they point into
    setModel(nullptr);
}

TPropertyGridRow* TPropertyGrid::AddCategory(const QString& name, const QString& caption, TPropertyGridRow* parent)
{
    TPropertyGridRow* row = FModel->AddRow(parent, name, caption, TPropertyEditorKind::Category, {}, {});
    // A category spans both columns so that its caption runs the full width; the span is set by
    // the row's position under its parent's index, and the new category starts expanded.
    setFirstColumnSpanned(row->IndexInParent(), FModel->IndexOf(parent, kCaptionColumn), true);
    expand(FModel->IndexOf(row, kCaptionColumn));
    return row;
}

TPropertyGridRow* TPropertyGrid::AddEditor(const QString& name, const QString& caption, TPropertyEditorKind kind,
                                           const TGridValue& value, TPropertyGridRow* parent,
                                           const TPropertyEditorOptions& options)
{
    TPropertyGridRow* row = FModel->AddRow(parent, name, caption, kind, value, options);
    // Expanding the parent keeps a row added under a collapsed category from staying hidden.
    if (parent)
        expand(FModel->IndexOf(parent, kCaptionColumn));
    return row;
}

TPropertyGridRow* TPropertyGrid::Row(const QString& name) const
{
    return FModel->Find(name);
}

TGridValue TPropertyGrid::Value(const QString& name) const
{
    const TPropertyGridRow* row = Row(name);
    return row ? row->Value() : TGridValue();
}

QString TPropertyGrid::ValueText(const TPropertyGridRow* row)
{
    return row ? QString::fromStdString(row->Value().ToText()) : QString();
}

void TPropertyGrid::SetValue(TPropertyGridRow* row, const TGridValue& value)
{
    if (!row)
        return;
    // An open editor on this row reloads, so it does not keep showing the value it had before.
    FModel->SetValue(row, value);
    if (FEditor && FEditor->Row() == row)
        FEditor->LoadFromRow();
}

void TPropertyGrid::SetValue(const QString& name, const TGridValue& value)
{
    SetValue(Row(name), value);
}

void TPropertyGrid::SetText(TPropertyGridRow* row, const QString& text)
{
    // Goes through SetValue, so it raises no signal either.
    SetValue(row, TGridValue(text.toStdString()));
}

void TPropertyGrid::AddItem(TPropertyGridRow* row, const QString& text)
{
    FModel->AddItem(row, text);
}

void TPropertyGrid::SetCategoryStyle(const TPropertyRowStyle& style)
{
    FCategoryStyle = style;
    FModel->SetCategoryColours(style.Background, style.Text);
    viewport()->update();
}

void TPropertyGrid::SetRowExpanded(const TPropertyGridRow* row, bool expanded)
{
    setExpanded(FModel->IndexOf(row, kCaptionColumn), expanded);
}

bool TPropertyGrid::IsRowExpanded(const TPropertyGridRow* row) const
{
    return isExpanded(FModel->IndexOf(row, kCaptionColumn));
}

void TPropertyGrid::SetHeaderWidth(int width)
{
    FHeaderWidth = width;
    UpdateColumns();
}

int TPropertyGrid::HeaderWidth() const
{
    return FHeaderWidth;
}

void TPropertyGrid::UpdateColumns()
{
    setColumnWidth(kCaptionColumn, FHeaderWidth);
}

TPropertyGridRow* TPropertyGrid::FocusedRow() const
{
    return FModel->RowOf(currentIndex());
}

QModelIndex TPropertyGrid::ValueIndex(const TPropertyGridRow* row) const
{
    if (!row)
        return {};
    // Categories have no value cell, so their index is in the caption column; FocusRow and
    // OpenEditor rely on this.
    return FModel->IndexOf(row, row->IsCategory() ? kCaptionColumn : kValueColumn);
}

void TPropertyGrid::FocusRow(const TPropertyGridRow* row)
{
    const QModelIndex index = ValueIndex(row);
    if (index.isValid())
        setCurrentIndex(index);
}

bool TPropertyGrid::OpenEditor(const TPropertyGridRow* row)
{
    // Check boxes are toggled in place by the mouse and key handlers; the delegate refuses to make
    // an editor for them as well.
    if (!row || !row->IsEditable() || row->Kind() == TPropertyEditorKind::CheckBox)
        return false;
    const QModelIndex index = ValueIndex(row);
    scrollTo(index);
    FocusRow(row);
    // edit() reaches the delegate's createEditor, which calls EditorOpened and sets FEditor; when
    // the delegate declines, FEditor does not match this row and false is returned.
    edit(index);
    if (!FEditor || FEditor->Row() != row)
        return false;
    if (QLineEdit* line = FEditor->LineEdit()) {
        // selected backwards, so that a long text shows its beginning
        const int length = line->text().size();
        if (row->SelectsTextOnEntry())
            line->setSelection(length, -length);
        else
            line->setCursorPosition(length);
    }
    return true;
}

TPropertyGridEditor* TPropertyGrid::InplaceEditor() const
{
    return FEditor.data();
}

void TPropertyGrid::PostEdit()
{
    // A null editor is ignored by CommitEditor, so this does nothing when no editor is open.
    CommitEditor(FEditor.data());
}

void TPropertyGrid::CancelEdit()
{
    // RevertModelCache closes without calling setModelData, so nothing is committed; the
    // delegate's destroyEditor then clears FEditor.
    if (FEditor)
        closeEditor(FEditor->Widget(), QAbstractItemDelegate::RevertModelCache);
}

void TPropertyGrid::RepaintNow()
{
    viewport()->repaint();
}

void TPropertyGrid::ChooseValue(TPropertyGridRow* row, const TGridValue& value)
{
    // Choosing the value the row already holds raises no signals.
    if (!row || !row->IsEditable() || row->Value() == value)
        return;
    // A drop-down list only takes one of its own items: with items "A" and "B", the value "C" is
    // dropped here.
    if (row->Kind() == TPropertyEditorKind::DropDownList &&
        row->IndexOfItem(QString::fromStdString(value.ToText())) < 0)
        return;
    // The order matches the header: RowChanged while the row still holds the old value, then
    // RowCommitted with the new one.
    emit RowChanged(row);
    SetValue(row, value);
    emit RowCommitted(row);
}

void TPropertyGrid::EditorOpened(TPropertyGridEditor* editor)
{
    FEditor = editor;
    // Qt drops these connections when the editor, their sender, is destroyed; the lambdas use the
    // captured editor, not FEditor, which a newer editor may have replaced.
    connect(editor, &TPropertyGridEditor::Edited, this, [this, editor] { emit RowChanged(editor->Row()); });
    connect(editor, &TPropertyGridEditor::ItemChosen, this, [this, editor] { EditorItemChosen(editor); });
}

void TPropertyGrid::EditorClosed(TPropertyGridEditor* editor)
{
    // An older editor that closes after a newer one opened must not clear the newer one.
    if (FEditor == editor)
        FEditor = nullptr;
}

void TPropertyGrid::EditorItemChosen(TPropertyGridEditor* editor)
{
    TPropertyGridRow* row = editor->Row();
    if (!row->PostsAtOnce())
        return; // goes in with the next post, like typed text
    // The row takes the chosen value before RowCommitted, so handlers see the new value, as the
    // header states for rows that post at once.
    SetValue(row, editor->EditingValue());
    emit RowCommitted(row);
}

void TPropertyGrid::CommitEditor(TPropertyGridEditor* editor)
{
    // A commit handler may let events run (device waits); a focus change meanwhile must not post twice.
    if (!editor || !editor->IsModified() || FCommitting)
        return;
    // A handler may close and delete the editor, so it is read through the guard after the signal.
    QPointer<TPropertyGridEditor> guard(editor);
    // Taken before the signal, while the editor is sure to exist.
    TPropertyGridRow* row = editor->Row();
    FCommitting = true;
    emit RowCommitted(row);
    FCommitting = false;
    // Handlers that set the row themselves leave the editor unmodified.
    if (guard && guard->IsModified())
        SetValue(row, guard->EditingValue());
}

void TPropertyGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Grid lines are drawn after the base row so that they lie over its background.
    QTreeView::drawRow(painter, option, index);
    const TPropertyGridRow* row = FModel->RowOf(index);
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    const QRect r = option.rect;
    // A horizontal line under every row, categories included.
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    if (row && !row->IsCategory()) {
        // The vertical separator sits one pixel left of where the value column begins; spanned
        // category rows get none.
        const int x = columnViewportPosition(kValueColumn) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
}

void TPropertyGrid::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const TPropertyGridRow* row = FModel->RowOf(index);
    // The indentation and arrow area lies outside the item cell, so the category background is
    // filled here to reach the left edge.
    if (row && row->IsCategory())
        painter->fillRect(rect, FCategoryStyle.Background);
    QTreeView::drawBranches(painter, rect, index);
}

void TPropertyGrid::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    UpdateColumns();
}

void TPropertyGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    TPropertyGridRow* row = FModel->RowOf(index);
    if (row && event->button() == Qt::LeftButton && index.column() == kValueColumn &&
        row->Kind() == TPropertyEditorKind::CheckBox) {
        FocusRow(row);
        // A value that is not a Bool counts as off, so the first click sets true.
        const bool on = row->Value().Kind() == TGridValue::TKind::Bool && row->Value().Flag();
        ChooseValue(row, TGridValue::FromBool(!on));
        // The base handler is skipped, so the click neither selects through it nor starts an edit
        // trigger.
        event->accept();
        return;
    }
    // The base handler runs first, so selection and current index are settled before the editor
    // opens.
    QTreeView::mousePressEvent(event);
    if (!row || event->button() != Qt::LeftButton)
        return;
    FocusRow(row);
    // Opens on the first click on an editable value cell, instead of waiting for the
    // SelectedClicked trigger's second click.
    if (index.column() == kValueColumn && row->IsEditable() && OpenEditor(row) &&
        row->Kind() == TPropertyEditorKind::DropDownList) {
        // a list that takes nothing but its items is only good for choosing: show them at once
        if (QComboBox* combo = FEditor->ComboBox())
            combo->showPopup();
    }
}

void TPropertyGrid::keyPressEvent(QKeyEvent* event)
{
    // The row of the current index, which arrow keys move.
    TPropertyGridRow* row = FocusedRow();
    if (row && row->Kind() == TPropertyEditorKind::CheckBox && event->key() == Qt::Key_Space) {
        const bool on = row->Value().Kind() == TGridValue::TKind::Bool && row->Value().Flag();
        ChooseValue(row, TGridValue::FromBool(!on));
        event->accept();
        return;
    }
    // Return in an open editor comes here too, once the editor has passed it on.
    if (row && row->IsEditable() && !IsChoice(row) && state() != QAbstractItemView::EditingState &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        OpenEditor(row);
        event->accept();
        return;
    }
    // Other keys go to the base view, where AnyKeyPressed can open an editor with the typed key.
    QTreeView::keyPressEvent(event);
}
