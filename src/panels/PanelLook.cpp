#include "panels/PanelLook.h"

#include <QApplication>
#include <QVBoxLayout>

#include "widgets/PropertyGrid.h"

void SetUpPanelForm(QWidget& form, TPropertyGrid& grid, int width, int height)
{
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&grid);
    // the forms were drawn for an 8-point UI font; the desktop's own font at its own size reads best
    form.setFont(QApplication::font());
    form.resize(width, height);
}
