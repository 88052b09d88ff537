#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLineEdit;
class TPropertyGrid;
class TPropertyGridRow;
enum class TPropertyEditorKind;

// The in-place editor the grid opens over a row's value: a line editor or a drop-down.
// The grid owns it while it is open; ask the grid for it, never keep it.
class TPropertyGridEditor : public QWidget {
    Q_OBJECT
public:
    TPropertyGridEditor(TPropertyGrid* grid, TPropertyGridRow* row, QWidget* parent);

    TPropertyEditorKind Kind() const;
    TPropertyGridRow* Row() const { return FRow; }
    // True for the editors that hold a text (line editor and both drop-downs).
    bool IsTextEditor() const;

    // What the editor holds now: a text, whether typed or chosen.
    QVariant EditingValue() const;
    QString EditingText() const;
    // Sets the edited text from code: raises no change signal.
    void SetEditingText(const QString& text);
    // Whether the operator changed the text since the editor opened or last took the row's value.
    bool IsModified() const { return FModified; }

    // Takes the row's value again, as unmodified.
    void LoadFromRow();
    // Makes the grid take the edited value into the row (commit signal included).
    void Post();

    QLineEdit* LineEdit() const;
    QComboBox* ComboBox() const { return FCombo; }

signals:
    // The operator changed the text (every keystroke or choice).
    void Edited();
    // The operator chose an item of a drop-down.
    void ItemChosen();

private:
    void SetText(const QString& text);

    TPropertyGrid* FGrid;
    TPropertyGridRow* FRow;
    QLineEdit* FLine = nullptr;
    QComboBox* FCombo = nullptr;
    bool FModified = false;
    bool FLoading = false;
};
