/*
 * Sizes the label to the widest of its texts in the current font, plus margins, and never below
 * the design width. The fixed horizontal policy keeps layouts from resizing it, and font or style
 * changes ask the layout again.
 */
#include "widgets/StatusPanel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

TStatusPanel::TStatusPanel(QStringList texts, int designWidth, QWidget* parent)
    : QLabel(parent), FTexts(std::move(texts)), FDesignWidth(designWidth)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

int TStatusPanel::PanelWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString& text : FTexts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const QMargins margins = contentsMargins();
    // For example, design width 80, widest text 120 px, contents margins 2 and 2 and margin 1 give
    // max(80, 120+4+2) = 126.
    return std::max(FDesignWidth, widest + margins.left() + margins.right() + 2 * margin());
}

QSize TStatusPanel::sizeHint() const
{
    return {PanelWidth(), QLabel::sizeHint().height()};
}

QSize TStatusPanel::minimumSizeHint() const
{
    return {PanelWidth(), QLabel::minimumSizeHint().height()};
}

void TStatusPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QLabel::changeEvent(event);
}
