#pragma once

#include <QString>

namespace Vo {
class TKelvoAPFVar;
}

enum class TReportResult { Written, OpenFailed, WriteFailed };

// Writes the engine's last sweep as 1024 lines "frequency\tlevel\tphase" (Hz, dB, degrees) in
// "%g" with "." whatever the user's locale, overwriting the file.
TReportResult WriteAPFTextReport(const QString& fileName, const Vo::TKelvoAPFVar& engine);
