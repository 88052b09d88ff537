// Any bytes as a curve file: the program's report, its CSV, a one- or two-port Touchstone file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/ResponseAnalysis.h"
#include "formats/CsvFile.h"
#include "formats/CurveBuilder.h"
#include "formats/CurveImport.h"

using Vo::Formats::TCurveBuilder;

namespace {

// What every imported curve must be, whatever the file held.
bool WithinLimits(const Vo::Analysis::TResponseCurve& curve)
{
    if (curve.IsEmpty() || curve.Name.empty() || !Vo::Analysis::IsWellFormed(curve))
        return false;
    for (std::size_t i = 0; i < curve.Size(); ++i)
        if (curve.Frequencies[i] > TCurveBuilder::kMaxHz || std::fabs(curve.Levels[i]) > TCurveBuilder::kMaxAbsDb ||
            std::fabs(curve.Phases[i]) > TCurveBuilder::kMaxAbsDegrees)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // the first byte chooses the kind of file, by its name as the program would be given it
    static const char* const kNames[] = {"report.txt", "curves.csv", "dut.s1p", "dut.s2p"};
    const std::string name = kNames[data[0] % 4];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const Vo::Formats::TCurveImport imported = Vo::Formats::ImportCurveText(text, name);
    if (imported.Ok() == imported.Curves.empty() || imported.Ok() == !imported.Error.empty())
        std::abort(); // curves, or a reason, never both nor neither
    for (const Vo::Analysis::TResponseCurve& curve : imported.Curves) {
        if (!WithinLimits(curve))
            std::abort();
        (void)Vo::Analysis::AnalyzeResponse(curve);
    }
    // what was read can be written and read again
    if (imported.Ok()) {
        const Vo::Formats::TCurveImport again =
            Vo::Formats::ImportCurveText(Vo::Formats::CsvText(imported.Curves), "again.csv");
        if (!again.Ok() || again.Curves.size() != imported.Curves.size())
            std::abort();
    }
    return 0;
}
