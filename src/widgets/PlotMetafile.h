#pragma once

#include <QString>

class QwtPlot;

enum class TMetafileKind { Wmf, Emf };

// Renders the plot as it is on screen (its on-screen size) into a metafile, written by the rule of
// every output (formats/OutputFile.h). Returns false and sets *reason (when given) to why, in
// English, if the picture cannot be drawn or written.
bool WritePlotMetafile(const QwtPlot& plot, const QString& path, TMetafileKind kind, QString* reason = nullptr);
