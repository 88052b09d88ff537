/*
 * Runs tarven-measure from arguments to exit code. Help and argument errors return before any run
 * exists. Otherwise a TMeasureRun is built and given the stop request, then the picture and export
 * steps with their output names, then the caller's adjustments, and it is then executed.
 */
#include "cli/MeasureMain.h"

#include <ostream>

#include "cli/ExitCodes.h"
#include "cli/ExportStep.h"
#include "cli/MeasureOptions.h"
#include "cli/MeasureRun.h"
#include "cli/PicturesStep.h"
#include "cli/StopSignals.h"

namespace Vo::Cli {

int MeasureMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in,
                const std::function<void(TMeasureRun&)>& configure)
{
    // Lives until MeasureMain returns, so it spans the parse and the whole run.
    const TStopSignals stopSignals;
    TMeasureOptions options;
    std::string error;
    switch (ParseMeasureOptions(args, options, error)) {
    case TParseOutcome::Help:
        out << MeasureUsage();
        return exOk;
    case TParseOutcome::Error:
        err << "tarven-measure: " << error << "\n(tarven-measure --help lists the options)\n";
        return exBadArguments;
    case TParseOutcome::Run:
        break;
    }
    TMeasureRun run(options, out, err, in);
    run.SetStopRequest(&TStopSignals::Requested, TStopSignals::WakeFd());
    if (!options.PlotFile.empty()) {
        run.AddFinishingStep(MakePicturesStep(options.PlotFile, options.Quiet));
        for (const std::string& name : PictureFileNames(options.PlotFile))
            run.AddOutput("--plot", name);
    }
    for (const std::string& file : options.ExportFiles) {
        run.AddFinishingStep(MakeExportStep(file));
        run.AddOutput("--export", file);
    }
    // Runs after the standard steps are added, so any steps a test adds come after them.
    if (configure)
        configure(run);
    return run.Execute();
}

} // namespace Vo::Cli
