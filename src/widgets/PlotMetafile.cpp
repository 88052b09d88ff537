#include "widgets/PlotMetafile.h"

#include <qwt_plot.h>

bool WritePlotMetafile(const QwtPlot& plot, const QString& path, TMetafileKind kind, QString* error)
{
    Q_UNUSED(plot);
    Q_UNUSED(path);
    Q_UNUSED(kind);
    if (error)
        *error = QStringLiteral("Metafile output is not available yet");
    return false;
}
