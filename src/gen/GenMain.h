#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Vo::Gen {

class TGenRun;

// The whole of tarven-gen: arguments in, exit code (TExitCode) out. configure, when given,
// adjusts the run before it starts (a test's clock and driver).
int GenMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const std::function<void(TGenRun&)>& configure = {});

} // namespace Vo::Gen
