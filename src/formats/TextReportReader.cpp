/*
 * Parses each non-blank line as exactly three numbers using NextWord and ParseFileNumber, and
 * feeds them to TCurveBuilder, which can refuse a point with its own reason. The first refused
 * line stops reading, and its number leads the error.
 */
#include "formats/TextReportReader.h"

#include "formats/CurveBuilder.h"
#include "formats/FileNumber.h"
#include "formats/TextLines.h"

namespace Vo::Formats {

bool ReadTextReport(std::string_view text, Analysis::TResponseCurve& curve, std::string& error)
{
    TCurveBuilder points;
    TTextLines lines(text);
    std::string_view line;
    std::string reason;
    while (lines.Next(line)) {
        if (TrimBlanks(line).empty())
            continue;
        double values[3] = {};
        std::size_t count = 0;
        std::size_t at = 0;
        for (std::string_view token; NextWord(line, at, token);) {
            // A fourth word is refused before it is parsed, so "1 2 3 x" reports too many values,
            // not a bad number.
            if (count == 3) {
                error = LineError(lines.Number(), "more than three values (frequency, level, phase)");
                return false;
            }
            if (!ParseFileNumber(token, values[count])) {
                error = LineError(lines.Number(), "'" + std::string(token) + "' is not a number");
                return false;
            }
            ++count;
        }
        if (count < 3) {
            error = LineError(lines.Number(), "fewer than three values (frequency, level, phase)");
            return false;
        }
        // The builder's reason is prefixed with the line number, as for the reader's own refusals.
        if (!points.Add(values[0], values[1], values[2], reason)) {
            error = LineError(lines.Number(), reason);
            return false;
        }
    }
    // A file of only blank lines reaches here with no points.
    if (points.Size() == 0) {
        error = "the file holds no points";
        return false;
    }
    curve = points.Take({});
    return true;
}

} // namespace Vo::Formats
