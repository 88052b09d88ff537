/*
 * Builds a finishing step that, after the run, turns the engine's last sweep into an unnamed
 * curve. It writes the curve as Touchstone when TouchstonePortsOf gives 2 for the name, and as CSV
 * otherwise.
 */
#include "cli/ExportStep.h"

#include "analysis/ResponseCurve.h"
#include "formats/CsvFile.h"
#include "formats/TouchstoneFile.h"
#include "model/KelvoAPFVar.h"

namespace Vo::Cli {

TMeasureRun::TFinishingStep MakeExportStep(const std::string& fileName)
{
    // The name is captured by copy, so the step outlives the caller's string.
    return [fileName](TKelvoAPFVar& engine, std::string& error) {
        const Analysis::TResponseCurve curve = Analysis::CurveFromEngine(engine);
        const Formats::TOutputResult written =
            Formats::TouchstonePortsOf(fileName) == 2
                ? Formats::WriteTouchstoneFile(fileName, curve,
                                               Formats::TouchstoneNotesNow("Tarven " TARVEN_VERSION " (tarven-measure)", engine))
                : Formats::WriteCsvFile(fileName, {curve});
        if (!written)
            error = "--export: " + written.Message();
        return written.Ok();
    };
}

} // namespace Vo::Cli
