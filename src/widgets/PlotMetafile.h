#pragma once

#include <QString>

class QwtPlot;

enum class TMetafileKind { Wmf, Emf };

// Renders the plot as it is on screen (its on-screen size) into a metafile. Returns false and sets *error
// (when given) if the file cannot be written.
bool WritePlotMetafile(const QwtPlot& plot, const QString& path, TMetafileKind kind, QString* error = nullptr);
