/*
 * Implements the curve properties dialog. ShowLook fills the name, colour, width and visibility
 * controls, Look reads them back, and the colour button goes through a replaceable chooser that
 * defaults to Qt's colour dialog. The chosen colour is kept in FColour and shown as a swatch, and
 * that stored value, not the button, is what Look returns.
 */
#include "graphs/Dlgseriesproperties.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include "widgets/OwnedDialog.h"

// Cleared by the destructor only while it still points at this dialog, so a newer instance is not
// cleared.
TfrmSerPropsDlg* frmSerPropsDlg = nullptr;

namespace {
constexpr int kClientWidth = 424;
constexpr int kClientHeight = 293;
// The form takes the top 252 pixels, and the button panel takes the bottom 41.
constexpr int kPanelHeight = 41;
const QSize kButtonSize(75, 25);
const QSize kSwatchSize(40, 12);

QColor ChooseWithQtDialog(const QColor& current, QWidget* owner)
{
    // An invalid colour comes back when the dialog is cancelled or has gone, and the caller then
    // keeps the current colour.
    TOwnedDialog<QColorDialog> dialog(current, owner);
    dialog->setWindowTitle(QStringLiteral("Цвет кривой"));
    if (dialog.Exec() != QDialog::Accepted || dialog.IsGone())
        return QColor();
    return dialog->selectedColor();
}
} // namespace

TfrmSerPropsDlg::TfrmSerPropsDlg(QWidget* owner) : QDialog(owner), FChooseColour(ChooseWithQtDialog)
{
    setObjectName(QStringLiteral("frmSerPropsDlg"));
    setWindowTitle(QStringLiteral("Свойства кривой"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFixedSize(kClientWidth, kClientHeight);

    auto* fields = new QWidget(this);
    fields->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(16, 16, 16, 8);
    edName = new QLineEdit(fields);
    edName->setObjectName(QStringLiteral("edName"));
    form->addRow(QStringLiteral("Название"), edName);
    btnColour = new QPushButton(fields);
    btnColour->setObjectName(QStringLiteral("btnColour"));
    btnColour->setIconSize(kSwatchSize);
    // Without auto-default, Enter pressed in the fields goes to the OK button, which is the
    // default.
    btnColour->setAutoDefault(false);
    connect(btnColour, &QPushButton::clicked, this, [this] { btnColourClick(); });
    form->addRow(QStringLiteral("Цвет"), btnColour);
    spinWidth = new QSpinBox(fields);
    spinWidth->setObjectName(QStringLiteral("spinWidth"));
    spinWidth->setRange(kMinCurveWidth, kMaxCurveWidth);
    spinWidth->setSuffix(QStringLiteral(" пикс."));
    form->addRow(QStringLiteral("Толщина линии"), spinWidth);
    chkVisible = new QCheckBox(QStringLiteral("Показывать"), fields);
    chkVisible->setObjectName(QStringLiteral("chkVisible"));
    form->addRow(QString(), chkVisible);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);

    btnOk = new QPushButton(QStringLiteral("OK"), Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // OK spans 259 to 334 and Cancel 339 to 414, leaving 10 pixels to the right edge at 424.
    btnOk->setGeometry(QRect(QPoint(259, 8), kButtonSize));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    btnCancel = new QPushButton(QStringLiteral("Отмена"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(QRect(QPoint(339, 8), kButtonSize));
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects too

    // The dialog starts with an empty name, blue, the minimum width and visible, until a caller
    // shows a curve's own look.
    ShowLook({QString(), QColor(Qt::blue), kMinCurveWidth, true});
}

TfrmSerPropsDlg::~TfrmSerPropsDlg()
{
    if (frmSerPropsDlg == this)
        frmSerPropsDlg = nullptr;
}

void TfrmSerPropsDlg::ShowLook(const TCurveLook& look)
{
    edName->setText(look.Name);
    ShowColour(look.Colour);
    spinWidth->setValue(look.Width);
    chkVisible->setChecked(look.Visible);
}

TCurveLook TfrmSerPropsDlg::Look() const
{
    // The name is trimmed, so a name of only spaces comes back empty.
    return {edName->text().trimmed(), FColour, spinWidth->value(), chkVisible->isChecked()};
}

void TfrmSerPropsDlg::ShowColour(const QColor& colour)
{
    FColour = colour;
    QPixmap swatch(kSwatchSize);
    swatch.fill(colour);
    btnColour->setIcon(QIcon(swatch));
    // The colour is shown as upper-case hex, for example "#0000FF".
    btnColour->setText(colour.name(QColor::HexRgb).toUpper());
}

void TfrmSerPropsDlg::btnColourClick()
{
    // the curve list, and this dialog with it, may have gone while the colour was chosen
    const QPointer<TfrmSerPropsDlg> alive(this);
    // A missing chooser or an invalid result leaves the shown colour as it was.
    const QColor chosen = FChooseColour ? FChooseColour(FColour, this) : QColor();
    if (alive && chosen.isValid())
        ShowColour(chosen);
}
