#pragma once

#include <string>
#include <vector>

#include "cli/MeasureRun.h"

namespace Vo::Cli {

// The step that draws both graphs of the last sweep into fileName (see --plot). It needs no
// display: the charts are drawn on Qt's offscreen platform unless another one is asked for.
// quiet also keeps Qt's own warnings (no runtime folder, a platform without window hints) off the
// terminal: the user can do nothing about them.
TMeasureRun::TFinishingStep MakePicturesStep(const std::string& fileName, bool quiet);

// The files the step writes: 'x.pdf' gives 'xA.pdf' and 'xP.pdf'.
std::vector<std::string> PictureFileNames(const std::string& fileName);

} // namespace Vo::Cli
