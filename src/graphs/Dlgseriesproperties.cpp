#include "graphs/Dlgseriesproperties.h"

#include <QPushButton>

TfrmSerPropsDlg* frmSerPropsDlg = nullptr;

namespace {
constexpr int kClientWidth = 424;
constexpr int kClientHeight = 293;
constexpr int kPanelHeight = 41;
const QSize kButtonSize(75, 25);
}

TfrmSerPropsDlg::TfrmSerPropsDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSerPropsDlg"));
    setWindowTitle(QStringLiteral("Свойства кривой"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFixedSize(kClientWidth, kClientHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);

    btnOk = new QPushButton(QStringLiteral("OK"), Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(QRect(QPoint(259, 8), kButtonSize));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    btnCancel = new QPushButton(QStringLiteral("Отмена"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(QRect(QPoint(339, 8), kButtonSize));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects too
}

TfrmSerPropsDlg::~TfrmSerPropsDlg()
{
    if (frmSerPropsDlg == this)
        frmSerPropsDlg = nullptr;
}
