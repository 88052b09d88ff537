#include "widgets/EngScaleDraw.h"

#include <algorithm>
#include <cmath>

#include <qwt_text.h>

#include "common/Cmnroutines.h"

QwtText TEngScaleDraw::label(double value) const
{
    // Ticks computed as sums come out as 1e-9 instead of 0; such values are zero on this axis.
    const QwtInterval span = scaleDiv().interval();
    if (std::fabs(value) < 1e-12 * std::max(std::fabs(span.minValue()), std::fabs(span.maxValue())))
        value = 0.0;
    return QwtText(QString::fromStdString(FormatEngText(value, "%g %s", "%g")));
}
