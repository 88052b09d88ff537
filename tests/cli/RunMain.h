#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeTickSource.h"
#include "cli/MeasureMain.h"
#include "cli/MeasureRun.h"
#include "sim/SimDriver.h"

namespace Vo::Cli::Testing {

struct Outcome {
    int exit;
    std::string out;
    std::string err;
};

// tarven-measure as the shell runs it, on a fake clock and, for "hardware", a driver that finds
// nothing.
inline Outcome RunMain(const std::vector<std::string>& args)
{
    FakeTickSource ticks;
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    const int exit = MeasureMain(args, out, err, in, [&](TMeasureRun& run) {
        run.SetTickSource(&ticks);
        run.SetIdle([] {});
        run.SetHardwareDriverFactory([] {
            auto driver = std::make_unique<Sim::TSimDriver>();
            driver->SetPresent(false);
            return driver;
        });
    });
    return {exit, out.str(), err.str()};
}

} // namespace Vo::Cli::Testing
