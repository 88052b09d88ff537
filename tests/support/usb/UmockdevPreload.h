#pragma once

#include <string>

namespace Vo::Usb {

// The LD_PRELOAD list under which a program sees the testbed: umockdev's preload library
// before what the list held already, and the sanitizer runtime first when this program carries
// one, since it insists on coming first.
std::string UmockdevPreloadList(const char* existing);

// Runs this program again under that list, unless it already runs under it. Returns only when
// it already does; a failed exec ends the process.
void RerunUnderUmockdevPreload(char** argv);

} // namespace Vo::Usb
