/*
 * Builds the in-place editor for a row and follows operator input on it. Create picks a combo box
 * for both drop-down kinds and a frameless line edit for every other kind, wraps it in a
 * TPropertyGridEditor and loads the row's value. The constructor turns operator edits and choices
 * into the Edited and ItemChosen signals and sets the modified flag. Text set from code goes
 * through SetText, which those signals do not report, so the modified flag is then recomputed
 * against the row's text.
 */
#include "widgets/PropertyGridEditor.h"

#include <QComboBox>
#include <QLineEdit>

#include "widgets/PropertyGrid.h"
#include "widgets/PropertyGridRow.h"

TPropertyGridEditor* TPropertyGridEditor::Create(TPropertyGridRow* row, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (row->Kind()) {
    case TPropertyEditorKind::DropDownList:
    case TPropertyEditorKind::EditableDropDown: {
        auto* combo = new QComboBox(parent);
        const bool editable = row->Kind() == TPropertyEditorKind::EditableDropDown;
        combo->setEditable(editable);
        combo->addItems(row->Items());
        if (editable) {
            // typing must not complete or pop up the list by itself
            combo->setCompleter(nullptr);
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        widget = combo;
        break;
    }
    default: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        widget = line;
        break;
    }
    }
    widget->setObjectName(row->Name());
    // The editor is a QObject child of the widget, so it is deleted with the widget.
    auto* editor = new TPropertyGridEditor(row, widget);
    editor->LoadFromRow();
    return editor;
}

TPropertyGridEditor::TPropertyGridEditor(TPropertyGridRow* row, QWidget* widget)
    : QObject(widget), FRow(row), FWidget(widget)
{
    FCombo = qobject_cast<QComboBox*>(widget);
    // For a non-editable combo, lineEdit() gives null, so FLine stays null and only the activated
    // connection is made.
    FLine = FCombo ? FCombo->lineEdit() : qobject_cast<QLineEdit*>(widget);
    if (FLine) {
        connect(FLine, &QLineEdit::textEdited, this, [this] {
            FModified = true;
            emit Edited();
        });
    }
    if (FCombo) {
        connect(FCombo, QOverload<int>::of(&QComboBox::activated), this, [this] {
            FModified = true;
            emit Edited();
            emit ItemChosen();
        });
    }
}

TPropertyEditorKind TPropertyGridEditor::Kind() const
{
    return FRow->Kind();
}

bool TPropertyGridEditor::IsTextEditor() const
{
    return FLine != nullptr || FCombo != nullptr;
}

QString TPropertyGridEditor::EditingText() const
{
    if (FLine)
        return FLine->text();
    return FCombo ? FCombo->currentText() : QString();
}

TGridValue TPropertyGridEditor::EditingValue() const
{
    return TGridValue(EditingText().toStdString());
}

void TPropertyGridEditor::SetText(const QString& text)
{
    // A non-editable drop-down can only show one of its items: a text not in the list gives index
    // -1, leaving no current item.
    if (FCombo && !FCombo->isEditable())
        FCombo->setCurrentIndex(FCombo->findText(text, Qt::MatchExactly));
    else if (FLine) {
        FLine->setText(text);
        // The cursor goes to the start so the beginning of a long value is visible.
        FLine->setCursorPosition(0);
    }
}

void TPropertyGridEditor::SetEditingText(const QString& text)
{
    SetText(text);
    // Compares with the row's own text, so setting "10" on a row that already shows "10" leaves
    // the editor unmodified.
    FModified = EditingText() != TPropertyGrid::ValueText(FRow);
}

void TPropertyGridEditor::LoadFromRow()
{
    SetText(TPropertyGrid::ValueText(FRow));
    FModified = false;
}
