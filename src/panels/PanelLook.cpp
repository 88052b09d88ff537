#include "panels/PanelLook.h"

#include <QApplication>
#include <QVBoxLayout>

#include "widgets/PropertyGrid.h"

namespace {

constexpr int kFontPixelSize = 11;

} // namespace

void SetUpPanelForm(QWidget& form, TPropertyGrid& grid, int width, int height)
{
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&grid);
    // The forms were laid out for an 11-pixel UI font: the desktop's own family at that size keeps
    // the captions within the designed caption column, like the program's other panels.
    QFont font = QApplication::font();
    font.setPixelSize(kFontPixelSize);
    form.setFont(font);
    form.resize(width, height);
}
