/*
 * Puts umockdev's preload library into this program's own process. RerunUnderUmockdevPreload execs
 * the same executable with LD_PRELOAD extended, first checking the loaded libraries so the second
 * run returns instead of execing again.
 */
#include "UmockdevPreload.h"

#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Vo::Usb {

namespace {

constexpr char kPreloadLibrary[] = "libumockdev-preload.so.0";

struct TLibrarySearch {
    const char* NamePart;
    std::string Path;
};

// The path of a library loaded into this program whose name holds the given part; empty when
// none is.
std::string LoadedLibrary(const char* namePart)
{
    TLibrarySearch search{namePart, {}};
    // A nonzero return from the callback ends the walk, so the first library whose path contains
    // the part wins.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* search = static_cast<TLibrarySearch*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, search->NamePart)) {
                search->Path = info->dlpi_name;
                return 1;
            }
            return 0;
        },
        &search);
    return search.Path;
}

} // namespace

std::string UmockdevPreloadList(const char* existing)
{
    std::string list = kPreloadLibrary;
    // With no list or an empty one, the result is the library alone. With "a.so" it becomes the
    // library, a colon, then "a.so".
    if (existing && *existing)
        list += std::string(":") + existing;
    return list;
}

void RerunUnderUmockdevPreload(char** argv)
{
    if (!LoadedLibrary("/libumockdev-preload.so").empty())
        return;
    std::string list = UmockdevPreloadList(std::getenv("LD_PRELOAD"));
    const std::string sanitizer = LoadedLibrary("/libasan.so");
    if (!sanitizer.empty())
        list = sanitizer + ":" + list;
    setenv("LD_PRELOAD", list.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::perror("cannot run again under umockdev's preload library");
    std::exit(127);
}

} // namespace Vo::Usb
