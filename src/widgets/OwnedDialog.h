#pragma once

#include <QDialog>
#include <QPointer>

#include <utility>

// A modal dialog whose owner may be destroyed while it is open: when the device goes, the layout
// is rebuilt and the panels with it. The owner then takes the dialog with it, which a dialog on
// the stack would not survive (it would be deleted twice); this one lives on the heap, and Exec
// reads as cancelled.
template <class TDialog>
class TOwnedDialog {
public:
    template <class... TArgs>
    explicit TOwnedDialog(TArgs&&... args) : FDialog(new TDialog(std::forward<TArgs>(args)...))
    {
    }
    ~TOwnedDialog() { delete FDialog.data(); }
    TOwnedDialog(const TOwnedDialog&) = delete;
    TOwnedDialog& operator=(const TOwnedDialog&) = delete;

    // Only while the dialog exists (IsGone() false).
    TDialog* operator->() const { return FDialog.data(); }
    bool IsGone() const { return FDialog.isNull(); }
    // The dialog's result, QDialog::Rejected when it went with its owner.
    int Exec() { return FDialog->exec(); }

private:
    QPointer<TDialog> FDialog;
};
