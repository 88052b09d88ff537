/*
 * Inserts A and P before the extension: "/data/sweep.png" gives "/data/sweepA.png" and
 * "/data/sweepP.png"; with no dot in the name, as in "/a.b/sweep", the result is "/a.b/sweepA",
 * because only the part after the last "/" is searched.
 */
#include "shell/GraphFileNames.h"

TGraphFileNames BothGraphFileNames(const QString& chosen)
{
    // With no "/", lastIndexOf returns -1, so nameStart is 0 and the path is empty.
    const int nameStart = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const QString path = chosen.left(nameStart);
    QString name = chosen.mid(nameStart);
    QString ext;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        ext = name.mid(dot);
        name.truncate(dot);
    }
    return {path + name + QLatin1Char('A') + ext, path + name + QLatin1Char('P') + ext};
}
