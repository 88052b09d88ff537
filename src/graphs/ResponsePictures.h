#pragma once

#include <QString>

namespace Vo {
class TKelvoAPFVar;
}

// Draws both graphs of the engine's last sweep with the window's own chart code and writes them
// beside each other as the "Оба графика..." command names them: 'x.pdf' gives 'xA.pdf' (level)
// and 'xP.pdf' (phase). The suffix picks the format: pdf, bmp, png, svg, emf or wmf.
// Needs a QApplication (the offscreen platform will do). Returns false with *error set when the
// suffix is unknown or a file cannot be written.
// The phase axis as the window starts (-90..90 degrees), or fitted to the data: a picture cannot be
// scrolled, so a report may want the whole response.
enum class TPhaseAxis { AsInTheWindow, FitToData };

bool WriteResponsePictures(Vo::TKelvoAPFVar& apfVar, const QString& fileName, QString* error = nullptr,
                           TPhaseAxis phaseAxis = TPhaseAxis::AsInTheWindow);

// How the pictures are drawn; the defaults draw them as the window starts.
struct TResponsePictureOptions {
    TPhaseAxis PhaseAxis = TPhaseAxis::AsInTheWindow;
    // Frequencies on a logarithmic scale with decade ticks.
    bool LogFreqAxis = false;
};

bool WriteResponsePictures(Vo::TKelvoAPFVar& apfVar, const QString& fileName, const TResponsePictureOptions& options,
                           QString* error = nullptr);

