#pragma once

#include <QString>

// The two pictures that "Оба графика..." writes for one chosen name.
struct TGraphFileNames {
    QString Level; // the name with "A" before the extension
    QString Phase; // the name with "P" before the extension
};

// Folder and extension stay; the mark goes before the last "." of the file-name part, or at the
// end when it has none.
TGraphFileNames BothGraphFileNames(const QString& chosen);
