#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Vo::Cli {

class TMeasureRun;

// The whole of tarven-measure: arguments in, exit code (TExitCode) out. configure, when given,
// adjusts the run before it starts (a test's clock and driver, a picture step).
int MeasureMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in,
                const std::function<void(TMeasureRun&)>& configure = {});

} // namespace Vo::Cli
