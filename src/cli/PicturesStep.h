#pragma once

#include <string>

#include "cli/MeasureRun.h"

namespace Vo::Cli {

// The step that draws both graphs of the last sweep into fileName (see --plot). It needs no
// display: the charts are drawn on Qt's offscreen platform unless another one is asked for.
TMeasureRun::TFinishingStep MakePicturesStep(const std::string& fileName);

} // namespace Vo::Cli
