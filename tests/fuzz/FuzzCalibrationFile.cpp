// Any bytes as a calibration file: read and given to the engine, or refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/CalibrationFile.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Vo::TKelvoAPFCalibration calibration;
    std::string error;
    if (!Vo::Formats::ReadCalibration(text, calibration, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    // a calibration that was read is one the engine takes for its own sweep, and keeps it as read
    Vo::TKelvo gen;
    Vo::TKelvoAPFVar& engine = *gen.APF();
    engine.SetFreqRange(calibration.FreqBeg, calibration.FreqEnd);
    engine.SetOutputLevel(calibration.OutLevel);
    engine.SetStartPhase(calibration.StartPhase);
    if (!Vo::Formats::CalibrationFits(calibration, engine, error) || !engine.RestoreCalibration(calibration))
        std::abort();
    if (Vo::Formats::CalibrationFileText(*engine.GetCalibration()) != Vo::Formats::CalibrationFileText(calibration))
        std::abort();
    return 0;
}
