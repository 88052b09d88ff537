#pragma once

#include <qwt_scale_draw.h>

// Axis labels in the engineering notation the panels use ("20 Meg", "500 K").
class TEngScaleDraw : public QwtScaleDraw {
public:
    QwtText label(double value) const override;
};
