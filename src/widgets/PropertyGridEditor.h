#pragma once

#include <QObject>
#include <QString>

#include "common/GridValue.h"

class QComboBox;
class QLineEdit;
class QWidget;
class TPropertyGridRow;
enum class TPropertyEditorKind;

// The in-place editor the grid opens over a row's value: a line editor or a drop-down. It lives
// as long as its editor widget; ask the grid for it (InplaceEditor), never keep it.
class TPropertyGridEditor : public QObject {
    Q_OBJECT
public:
    // The editor widget for the row's kind, with this object as its child.
    static TPropertyGridEditor* Create(TPropertyGridRow* row, QWidget* parent);

    TPropertyEditorKind Kind() const;
    TPropertyGridRow* Row() const { return FRow; }
    QWidget* Widget() const { return FWidget; }
    // True for the editors that hold a text (line editor and both drop-downs).
    bool IsTextEditor() const;

    // What the editor holds now, as a text, whether typed or chosen.
    TGridValue EditingValue() const;
    QString EditingText() const;
    // Sets the edited text from code and raises no change signal. The editor counts as modified
    // when the text differs from the row's.
    void SetEditingText(const QString& text);
    // Whether the editor holds something the row does not have yet.
    bool IsModified() const { return FModified; }

    // Shows the row's value, as unmodified.
    void LoadFromRow();

    // The widgets inside: the line editor (also a drop-down's, when it is editable) and the drop-down.
    QLineEdit* LineEdit() const { return FLine; }
    QComboBox* ComboBox() const { return FCombo; }

signals:
    // The operator changed the text (every keystroke).
    void Edited();
    // The operator chose an item of a drop-down.
    void ItemChosen();

private:
    TPropertyGridEditor(TPropertyGridRow* row, QWidget* widget);
    void SetText(const QString& text);

    TPropertyGridRow* FRow;
    QWidget* FWidget;
    QLineEdit* FLine = nullptr;
    QComboBox* FCombo = nullptr;
    bool FModified = false;
};
