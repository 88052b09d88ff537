#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/FTDriver.h"

namespace Vo {
class ITickSource;
namespace Sim {
class TSimInstrument;
}
} // namespace Vo

#include "shell/MainDialogs.h"
#include "shell/Settings.h"

// What the program start (or a test) chooses for the main window; everything else has its
// fixed default.
struct TMainOptions {
    // The USB bridge driver; null means libftdi1 (real hardware).
    std::unique_ptr<Vo::Link::IFTDriver> Driver;
    // The simulated instrument behind Driver, when it is one: adds its menu and the caption mark.
    Vo::Sim::TSimInstrument* SimInstrument = nullptr;
    std::string LogFileNamePattern = "debug\\log-%y-%m-%d.txt";
    // Where the generator's waits read the time; null means the steady clock.
    Vo::ITickSource* Ticks = nullptr;
    // Runs after pending events on every wait tick; null sleeps in the event loop until the next
    // event or the wait's due time (TEventWait).
    std::function<void()> Idle;
    // Save dialog and error boxes; null means the real ones.
    std::unique_ptr<IMainDialogs> Dialogs;
    // Where remembered values live; null remembers nothing (every start shows the defaults).
    std::unique_ptr<TSettings> Settings;
    // --generator: the generator layout may be chosen in this run, whatever is remembered.
    bool AllowGenerator = false;
};
