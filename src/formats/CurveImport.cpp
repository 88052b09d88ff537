/*
 * Turns a file's text into named response curves by choosing one of three readers. Touchstone is
 * used when the name's suffix gives a port count. The CSV reader is used when the first non-blank
 * line starts with anything but a digit or sign. Otherwise the text report reader is used. A
 * reader's error discards every curve and becomes a message led by the file's name. On success
 * each unnamed curve takes the file's stem. ImportCurveFile reads the file and then hands its text
 * and path to ImportCurveText.
 */
#include "formats/CurveImport.h"

#include <cctype>

#include "formats/CsvFile.h"
#include "formats/InputFile.h"
#include "formats/TextLines.h"
#include "formats/TextReportReader.h"
#include "formats/TouchstoneFile.h"

namespace Vo::Formats {

namespace {

// A dot at position 0 counts as no suffix: ".s2p" stays ".s2p", while "a.b.csv" gives "a.b".
std::string StemOf(const std::string& fileName)
{
    const std::size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// A CSV of ours begins with its header, whose first cell names a column; a report with a number.
bool LooksLikeCsv(std::string_view text)
{
    TTextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        line = TrimBlanks(line);
        if (line.empty())
            continue;
        const unsigned char first = static_cast<unsigned char>(line.front());
        return !(std::isdigit(first) || first == '-' || first == '+' || first == '.');
    }
    // A text of blank lines only is not taken for a CSV, so the report reader sees it and refuses
    // it as holding no points.
    return false;
}

} // namespace

TCurveImport ImportCurveText(std::string_view text, const std::string& fileName)
{
    const std::string name = FileNameOf(fileName);
    const std::string stem = StemOf(name);
    TCurveImport result;
    std::string error;
    // TouchstonePortsOf gives 0 for any suffix but .s1p or .s2p, so only those take this branch.
    if (const int ports = TouchstonePortsOf(name)) {
        Analysis::TResponseCurve curve;
        if (ReadTouchstone(text, ports, curve, error))
            result.Curves.push_back(std::move(curve));
    } else if (LooksLikeCsv(text)) {
        if (ReadCsv(text, result.Curves, error))
            for (Analysis::TResponseCurve& curve : result.Curves)
                curve.Name = curve.Name.empty() ? stem : stem + ": " + curve.Name;
    } else {
        Analysis::TResponseCurve curve;
        if (ReadTextReport(text, curve, error))
            result.Curves.push_back(std::move(curve));
    }
    // The error text decides, so whatever a failing reader left in the list is dropped here.
    if (!error.empty()) {
        result.Curves.clear();
        result.Error = name + ", " + error;
        return result;
    }
    for (Analysis::TResponseCurve& curve : result.Curves)
        if (curve.Name.empty())
            curve.Name = stem;
    return result;
}

TCurveImport ImportCurveFile(const std::string& path)
{
    std::string text;
    TCurveImport result;
    // ReadInputFile's message already names the path, so it is returned without the name prefix.
    if (!ReadInputFile(path, text, result.Error))
        return result;
    return ImportCurveText(text, path);
}

} // namespace Vo::Formats
