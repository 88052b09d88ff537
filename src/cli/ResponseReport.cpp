/*
 * Writes one tab-separated line per sweep point, holding frequency, level and phase, in the C
 * locale so that decimals use a point. The lines go to fileName plus '.part', which is renamed to
 * fileName only once every write, the flush and the close have succeeded. On a failure the part
 * file is removed and any existing fileName is left as it was.
 */
#include "cli/ResponseReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/CLocaleScope.h"
#include "model/KelvoAPFVar.h"

namespace Vo::Cli {

namespace {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool WriteResponseReport(const TKelvoAPFVar& engine, const std::string& fileName, std::string& error)
{
    const TCLocaleScope cLocale;
    const std::string partName = fileName + ".part";
    auto fail = [&](int code) {
        error = "cannot write " + fileName + ": " + std::strerror(code);
        std::remove(partName.c_str());
        return false;
    };
    // The 'e' in the mode asks for close-on-exec, a glibc extension to fopen.
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(partName.c_str(), "we"));
    if (!file) {
        error = "cannot write " + fileName + ": " + std::strerror(errno);
        return false;
    }
    const auto grid = engine.GetFrequencyGrid();
    for (int i = 0; i < TKelvoAPFVar::kPointCount; ++i) {
        double level = 0.0;
        double phase = 0.0;
        engine.GetResultPoint(i, level, phase);
        if (std::fprintf(file.get(), "%g\t%g\t%g\n", grid[static_cast<std::size_t>(i)], level, phase) < 0) {
            const int code = errno;
            // errno is saved first because closing may change it, and the file is closed before
            // fail removes the part file.
            file.reset();
            return fail(code);
        }
    }
    // a full disk shows only when the buffer goes out
    if (std::fflush(file.get()) != 0) {
        const int code = errno;
        file.reset();
        return fail(code);
    }
    // release hands the pointer over, so the closer does not close the file a second time.
    if (std::fclose(file.release()) != 0)
        return fail(errno);
    if (std::rename(partName.c_str(), fileName.c_str()) != 0)
        return fail(errno);
    return true;
}

} // namespace Vo::Cli
