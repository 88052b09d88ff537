#include "shell/TextReport.h"

#include <QFile>

#include <cstdio>

#include "common/CLocaleScope.h"
#include "model/KelvoAPFVar.h"

TReportResult WriteAPFTextReport(const QString& fileName, const Vo::TKelvoAPFVar& engine)
{
    std::FILE* file = std::fopen(QFile::encodeName(fileName).constData(), "w");
    if (!file)
        return TReportResult::OpenFailed;

    const TCLocaleScope cLocale;
    const Vo::TKelvoAPFVar::TFrequencyGrid grid = engine.GetFrequencyGrid();
    bool failed = false;
    for (int i = 0; i < Vo::TKelvoAPFVar::kPointCount && !failed; ++i) {
        double level = 0.0;
        double phase = 0.0;
        engine.GetResultPoint(i, level, phase);
        // + 0.0 writes a level of exactly 0 dB as "0", never "-0"
        failed = std::fprintf(file, "%g\t%g\t%g\n", grid[static_cast<std::size_t>(i)], level + 0.0, phase + 0.0) < 0;
    }
    failed = std::ferror(file) != 0 || failed;
    // A full disk often shows only when the buffer goes out at the close.
    failed = std::fclose(file) != 0 || failed;
    return failed ? TReportResult::WriteFailed : TReportResult::Written;
}
