#pragma once

#include <string>

namespace Vo::Usb {

// The LD_PRELOAD list under which a program sees the testbed: umockdev's preload library
// before what the list held already.
std::string UmockdevPreloadList(const char* existing);

// Runs this program again under that list, unless it already runs under it; the address
// sanitizer's runtime, when this program carries it, stays first, as it insists. Returns only
// when it already runs under it; a failed exec ends the process.
void RerunUnderUmockdevPreload(char** argv);

} // namespace Vo::Usb
