#include "panels/PanelLook.h"

#include <QApplication>
#include <QVBoxLayout>

#include "widgets/PropertyGrid.h"

namespace {

constexpr double kLargestPointSize = 9.0;

} // namespace

void SetUpPanelForm(QWidget& form, TPropertyGrid& grid, int width, int height)
{
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&grid);
    // The forms were laid out for an 8-point UI font: the desktop's own family, no larger than
    // 9 points, keeps the captions within the designed caption column.
    QFont font = QApplication::font();
    if (font.pointSizeF() > kLargestPointSize)
        font.setPointSizeF(kLargestPointSize);
    form.setFont(font);
    form.resize(width, height);
}
