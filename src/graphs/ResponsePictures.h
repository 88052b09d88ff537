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
bool WriteResponsePictures(Vo::TKelvoAPFVar& apfVar, const QString& fileName, QString* error = nullptr);

