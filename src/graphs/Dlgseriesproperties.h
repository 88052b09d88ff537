#pragma once

#include <functional>

#include <QColor>
#include <QDialog>

#include "graphs/StoredCurve.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// "Свойства кривой": name, colour, line width and "Показывать" of one curve. The dialog only shows
// and returns a look; the curve list applies it.
class TfrmSerPropsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSerPropsDlg(QWidget* owner);
    ~TfrmSerPropsDlg() override;

    void ShowLook(const TCurveLook& look);
    TCurveLook Look() const;

    // Asks for a colour (the current one given); an invalid colour means the choice was
    // cancelled. Qt's colour dialog unless replaced.
    using TColourChooser = std::function<QColor(const QColor& current, QWidget* owner)>;
    void SetColourChooser(TColourChooser choose) { FChooseColour = std::move(choose); }

    QWidget* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QLineEdit* edName = nullptr;
    QPushButton* btnColour = nullptr;
    QSpinBox* spinWidth = nullptr;
    QCheckBox* chkVisible = nullptr;

private:
    void btnColourClick();
    void ShowColour(const QColor& colour);

    QColor FColour;
    TColourChooser FChooseColour;
};

// The dialog of the curve list; set when the list creates it.
extern TfrmSerPropsDlg* frmSerPropsDlg;
