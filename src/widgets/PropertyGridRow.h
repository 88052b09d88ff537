#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "common/GridValue.h"

// How a row of the property grid is edited.
enum class TPropertyEditorKind {
    Category,         // a heading row, no value
    Text,             // line editor
    CheckBox,         // boolean, posts at once when clicked
    DropDownList,     // accepts only its items, posts at once when an item is chosen
    EditableDropDown, // free text with a list of suggestions
    ReadOnly,         // shows its value, cannot be edited
};

struct TPropertyEditorOptions {
    QStringList Items;
    // A chosen item (or a click on a check box) goes into the row at once, before the commit signal.
    bool PostAtOnce = false;
    // Whether the text is selected when the editor opens.
    bool SelectTextOnEntry = true;
};

// One row of the grid: a category or an editor row, with its children. Owned by the grid's model.
class TPropertyGridRow {
public:
    TPropertyGridRow(TPropertyGridRow* parent, QString name, QString caption, TPropertyEditorKind kind,
                     TGridValue value, TPropertyEditorOptions options);
    TPropertyGridRow(const TPropertyGridRow&) = delete;
    TPropertyGridRow& operator=(const TPropertyGridRow&) = delete;

    const QString& Name() const { return FName; }
    const QString& Caption() const { return FCaption; }
    TPropertyEditorKind Kind() const { return FKind; }
    bool IsCategory() const { return FKind == TPropertyEditorKind::Category; }
    bool IsEditable() const { return FKind != TPropertyEditorKind::Category && FKind != TPropertyEditorKind::ReadOnly; }
    bool PostsAtOnce() const { return FOptions.PostAtOnce || FKind == TPropertyEditorKind::CheckBox; }
    bool SelectsTextOnEntry() const { return FOptions.SelectTextOnEntry; }

    // Empty, a text, a number or a flag.
    const TGridValue& Value() const { return FValue; }
    void SetValue(const TGridValue& value) { FValue = value; }

    const QStringList& Items() const { return FOptions.Items; }
    void AddItem(const QString& text) { FOptions.Items.append(text); }
    // An empty text when the position is out of range.
    QString Item(int index) const { return FOptions.Items.value(index); }
    // -1 when absent.
    int IndexOfItem(const QString& text) const { return FOptions.Items.indexOf(text); }

    TPropertyGridRow* Parent() const { return FParent; }
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    TPropertyGridRow* Child(int index) const;
    int IndexInParent() const;
    TPropertyGridRow* AppendChild(std::unique_ptr<TPropertyGridRow> child);

private:
    TPropertyGridRow* FParent;
    QString FName;
    QString FCaption;
    TPropertyEditorKind FKind;
    TGridValue FValue;
    TPropertyEditorOptions FOptions;
    std::vector<std::unique_ptr<TPropertyGridRow>> FChildren;
};
