#pragma once

#include <QDialog>

class QPushButton;
class QWidget;

// "Свойства кривой": a dialog with only OK and Cancel; it edits nothing.
class TfrmSerPropsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSerPropsDlg(QWidget* owner);
    ~TfrmSerPropsDlg() override;

    QWidget* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

// The dialog of the curve list; set when the list creates it.
extern TfrmSerPropsDlg* frmSerPropsDlg;
