#pragma once

#include <QColor>
#include <QPointer>
#include <QTreeView>

#include <memory>

#include "widgets/PropertyGridEditor.h"
#include "widgets/PropertyGridRow.h"

class TPropertyGridModel;
class TPropertyGridDelegate;

// Colours of the category rows.
struct TPropertyRowStyle {
    QColor Background;
    QColor Text;
};

// A two-column property grid on QTreeView: captions on the left, values on the right, rows grouped
// under category rows. Rows are found by their name, which the item model also gives under
// TPropertyGridModel::kNameRole, and which an open editor widget carries as its objectName.
//
// Signals:
//  RowChanged   at every change the operator makes in a row's editor (each keystroke, a click on a
//               check box, a chosen item), before anything is posted.
//  RowCommitted when an edited value is taken over. For rows that post at once (check boxes,
//               drop-downs with PostAtOnce and a chosen item) the row already holds the new value;
//               for typed text the row still holds the previous value and InplaceEditor() the new
//               one, which goes into the row after the handlers unless they set the row themselves.
// Values set from code (SetValue) raise neither signal; an editor open on that row shows them.
class TPropertyGrid : public QTreeView {
    Q_OBJECT
public:
    explicit TPropertyGrid(QWidget* parent = nullptr);
    ~TPropertyGrid() override;

    // Building. A null parent puts the row at the top level. Names should be unique.
    TPropertyGridRow* AddCategory(const QString& name, const QString& caption, TPropertyGridRow* parent = nullptr);
    TPropertyGridRow* AddEditor(const QString& name, const QString& caption, TPropertyEditorKind kind,
                                const TGridValue& value = {}, TPropertyGridRow* parent = nullptr,
                                const TPropertyEditorOptions& options = {});

    // Null when no row has the name.
    TPropertyGridRow* Row(const QString& name) const;

    // An empty value for a name no row has.
    TGridValue Value(const QString& name) const;
    // The value as the grid shows it: numbers with the regional decimal separator.
    static QString ValueText(const TPropertyGridRow* row);
    // Raises no signal; an editor open on the row shows the new value.
    void SetValue(TPropertyGridRow* row, const TGridValue& value);
    void SetValue(const QString& name, const TGridValue& value);
    void SetText(TPropertyGridRow* row, const QString& text);

    void AddItem(TPropertyGridRow* row, const QString& text);

    void SetCategoryStyle(const TPropertyRowStyle& style);
    const TPropertyRowStyle& CategoryStyle() const { return FCategoryStyle; }
    void SetRowExpanded(const TPropertyGridRow* row, bool expanded);
    bool IsRowExpanded(const TPropertyGridRow* row) const;
    // Width of the caption column in pixels.
    void SetHeaderWidth(int width);
    int HeaderWidth() const;

    // The row with the keyboard focus, or null.
    TPropertyGridRow* FocusedRow() const;
    void FocusRow(const TPropertyGridRow* row);
    // Opens the in-place editor on the row (focusing it); false for rows that cannot be edited.
    bool OpenEditor(const TPropertyGridRow* row);
    // The open in-place editor, or null.
    TPropertyGridEditor* InplaceEditor() const;
    // Posts the open editor's value into its row (commit signal when it was changed); the editor
    // stays open.
    void PostEdit();
    // Closes the open editor without posting.
    void CancelEdit();
    // Repaints at once, not at the next event round.
    void RepaintNow();

    // The operator's click on a check box, or choice of a drop-down item, followed by its post:
    // change signal, the row takes the value, commit signal. Nothing happens for a value the row
    // already holds, or an item a drop-down list does not have.
    void ChooseValue(TPropertyGridRow* row, const TGridValue& value);

signals:
    void RowChanged(TPropertyGridRow* row);
    void RowCommitted(TPropertyGridRow* row);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TPropertyGridDelegate;

    void EditorOpened(TPropertyGridEditor* editor);
    void EditorClosed(TPropertyGridEditor* editor);
    void EditorItemChosen(TPropertyGridEditor* editor);
    // The commit of an editor's value: signal, then the row takes the value unless set meanwhile.
    void CommitEditor(TPropertyGridEditor* editor);
    QModelIndex ValueIndex(const TPropertyGridRow* row) const;
    void UpdateColumns();

    std::unique_ptr<TPropertyGridModel> FModel;
    TPropertyGridDelegate* FDelegate; // owned by the view as its child
    QPointer<TPropertyGridEditor> FEditor;
    bool FCommitting = false;
    TPropertyRowStyle FCategoryStyle{QColor(0xE8, 0xE8, 0xE8), QColor(0x20, 0x20, 0x20)};
    int FHeaderWidth = 150;
};
