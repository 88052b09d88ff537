/*
 * Turns response curves into a comma-separated table and reads such a table back into curves.
 * CsvText writes a header of four columns per curve, then one row per point index, with empty
 * cells where a curve has already ended. ReadCsv splits the header into column sets, one per
 * curve, and passes each later row to every set. Each set's TCurveBuilder keeps the point or gives
 * the reason it is refused. The caller's curves are replaced only when the whole file has been
 * read.
 */
#include "formats/CsvFile.h"

#include <algorithm>
#include <array>

#include "formats/CurveBuilder.h"
#include "formats/FileNumber.h"
#include "formats/TextLines.h"

namespace Vo::Formats {

namespace {

using Analysis::TResponseCurve;

// These are the digits given to FileNumber for level, phase and group delay; frequencies go
// through ExactFileNumber instead.
constexpr int kDigits = 10;
constexpr std::size_t kColumnsPerCurve = 4;
const std::array<std::string_view, kColumnsPerCurve> kColumns = {"frequency_Hz", "level_dB", "phase_deg",
                                                                 "group_delay_ns"};
constexpr std::string_view kNameSeparator = ": ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"; // spreadsheets put it before UTF-8

// A cell as CSV needs it: quoted when it holds a comma, a quote or blanks at its ends; line
// breaks and other control characters of a curve's name become spaces.
std::string CsvCell(const std::string& text)
{
    std::string cell;
    bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            cell += ' ';
            continue;
        }
        if (c == ',' || c == '"')
            quote = true;
        // A quote is doubled and the cell quoted, so a"b becomes "a""b".
        if (c == '"')
            cell += '"';
        cell += c;
    }
    return quote ? '"' + cell + '"' : cell;
}

// The cells of one line; false when a quoted cell is not closed or text follows its closing quote.
bool SplitCells(std::string_view line, std::vector<std::string>& cells)
{
    // Unquoted cells are trimmed of blanks and quoted ones kept as written. A trailing comma gives
    // a last empty cell and an empty line gives one empty cell, so "a," splits into "a" and "".
    cells.clear();
    std::size_t at = 0;
    for (;;) {
        std::string cell;
        if (at < line.size() && line[at] == '"') {
            for (++at;; ++at) {
                if (at >= line.size())
                    return false;
                if (line[at] == '"') {
                    // Two quotes inside a quoted cell stand for one.
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        cell += '"';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                cell += line[at];
            }
            // After the closing quote only a comma or the line's end may follow; even a blank is
            // refused.
            if (at < line.size() && line[at] != ',')
                return false;
        } else {
            const std::size_t comma = line.find(',', at);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            cell = std::string(TrimBlanks(line.substr(at, end - at)));
            at = end;
        }
        cells.push_back(std::move(cell));
        if (at >= line.size())
            return true;
        ++at; // the comma
    }
}

// One curve's columns in a table read back.
struct TColumnSet {
    std::string Name;
    std::size_t First = 0;      // its frequency column
    // Whether the header gave this curve a group_delay_ns column; if so, the curve takes four
    // cells of each row instead of three.
    bool HasDelay = false;
    // Set by the first row where all of the curve's cells are empty; any later row with a value
    // for it is refused.
    bool Ended = false;
    TCurveBuilder Points;
};

// Splits a header cell into the curve's name and the column it names; false when it names none.
bool ColumnOf(const std::string& cell, std::string& name, std::size_t& column)
{
    for (column = 0; column < kColumnsPerCurve; ++column) {
        const std::string_view wanted = kColumns[column];
        if (cell == wanted) {
            name.clear();
            return true;
        }
        // A named column is "NAME: column" with a non-empty name: "Кривая 1: level_dB" gives the
        // name "Кривая 1" and column 1.
        const std::size_t tail = wanted.size() + kNameSeparator.size();
        if (cell.size() > tail && cell.compare(cell.size() - wanted.size(), wanted.size(), wanted) == 0 &&
            cell.compare(cell.size() - tail, kNameSeparator.size(), kNameSeparator) == 0) {
            name = cell.substr(0, cell.size() - tail);
            return true;
        }
    }
    return false;
}

// Walks the cells with expected cycling 0, 1, 2, 3. Each set opens with frequency_Hz, and every
// later column must carry the same name. After phase_deg, a new frequency_Hz may start the next
// curve in place of group_delay_ns.
bool ReadHeader(const std::vector<std::string>& cells, std::vector<TColumnSet>& sets, std::string& reason)
{
    std::size_t expected = 0; // the column the next cell must name
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string name;
        std::size_t column = 0;
        const std::string where = "column " + std::to_string(i + 1) + " ('" + cells[i] + "')";
        if (!ColumnOf(cells[i], name, column)) {
            reason = where + " is none of frequency_Hz, level_dB, phase_deg, group_delay_ns";
            return false;
        }
        if (expected == kColumnsPerCurve - 1 && column == 0)
            expected = 0; // a curve without its group delay column
        if (column != expected) {
            reason = where + " should be " + std::string(kColumns[expected]);
            return false;
        }
        if (column == 0) {
            sets.emplace_back();
            sets.back().Name = name;
            sets.back().First = i;
        } else if (name != sets.back().Name) {
            reason = where + " belongs to another curve than the columns before it";
            return false;
        }
        // Overwritten at each column of the set, so it ends true only when the set reached
        // group_delay_ns.
        sets.back().HasDelay = column == kColumnsPerCurve - 1;
        expected = (column + 1) % kColumnsPerCurve;
    }
    // An expected of 1 or 2 means the last set stopped before its level or phase. A 0 or 3 means
    // the set is complete, with or without the delay.
    if (sets.empty() || expected == 1 || expected == 2) {
        reason = "the header names no frequency_Hz, level_dB and phase_deg columns";
        return false;
    }
    return true;
}

// ReadCsv has checked that the row has the header's width, so every index from First stays within
// cells. A present delay cell must be a number, though only frequency, level and phase go to the
// builder.
bool ReadRow(const std::vector<std::string>& cells, TColumnSet& set, std::string& reason)
{
    const std::size_t width = set.HasDelay ? kColumnsPerCurve : kColumnsPerCurve - 1;
    bool empty = true;
    for (std::size_t k = 0; k < width; ++k)
        empty = empty && cells[set.First + k].empty();
    if (empty) {
        set.Ended = true;
        return true;
    }
    const std::string curve = set.Name.empty() ? "the curve" : "curve '" + set.Name + "'";
    if (set.Ended) {
        reason = curve + " goes on after a row where it was empty";
        return false;
    }
    double values[kColumnsPerCurve] = {};
    for (std::size_t k = 0; k < width; ++k) {
        const std::string& cell = cells[set.First + k];
        const bool optional = k == kColumnsPerCurve - 1;
        if ((optional && cell.empty()) || ParseFileNumber(cell, values[k]))
            continue;
        reason = "column " + std::to_string(set.First + k + 1) + " ('" + cell + "') is not a number";
        return false;
    }
    return set.Points.Add(values[0], values[1], values[2], reason);
}

} // namespace

// Names are prefixed only when there is more than one curve. An unnamed curve is called "curve N",
// with N counting its place from 1.
std::string CsvText(const std::vector<TResponseCurve>& curves, int aperture)
{
    const bool named = curves.size() > 1;
    std::string text;
    std::vector<std::vector<double>> delays;
    std::size_t rows = 0;
    for (const TResponseCurve& curve : curves) {
        const std::string name =
            curve.Name.empty() ? "curve " + std::to_string(delays.size() + 1) : curve.Name;
        const std::string prefix = named ? name + std::string(kNameSeparator) : std::string();
        for (const std::string_view column : kColumns) {
            if (!text.empty())
                text += ',';
            text += CsvCell(prefix + std::string(column));
        }
        // Group delay is computed per curve with the given aperture and may be shorter than the
        // curve; its cells are then left empty.
        delays.push_back(Analysis::GroupDelayNs(curve, aperture));
        rows = std::max(rows, curve.Size());
    }
    text += '\n';
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t c = 0; c < curves.size(); ++c) {
            const TResponseCurve& curve = curves[c];
            if (c > 0)
                text += ',';
            if (row >= curve.Size() || curve.Levels.size() <= row || curve.Phases.size() <= row) {
                // With the separator before it, ",,," leaves all four cells of this curve empty,
                // which ReadRow reads as an ended curve.
                text += ",,,";
                continue;
            }
            // frequencies exactly: two close ones cut to ten digits would no longer rise
            text += ExactFileNumber(curve.Frequencies[row]) + ',' + FileNumber(curve.Levels[row], kDigits) + ',' +
                    FileNumber(curve.Phases[row], kDigits) + ',';
            if (row < delays[c].size())
                text += FileNumber(delays[c][row], kDigits);
        }
        text += '\n';
    }
    return text;
}

TOutputResult WriteCsvFile(const std::string& path, const std::vector<TResponseCurve>& curves, int aperture)
{
    return WriteOutputFile(path, CsvText(curves, aperture));
}

bool ReadCsv(std::string_view text, std::vector<TResponseCurve>& curves, std::string& error)
{
    // A UTF-8 byte order mark is dropped so that the first header name compares equal.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    TTextLines lines(text);
    std::string_view line;
    std::vector<std::string> cells;
    std::vector<TColumnSet> sets;
    std::string reason;
    // Skips leading blank lines. If no other line follows, line stays blank and the file counts as
    // empty.
    while (lines.Next(line) && TrimBlanks(line).empty()) {
    }
    if (TrimBlanks(line).empty()) {
        error = "the file is empty";
        return false;
    }
    if (!SplitCells(line, cells) || !ReadHeader(cells, sets, reason)) {
        // ReadHeader always sets reason when it fails, so an empty reason means SplitCells refused
        // the line.
        error = LineError(lines.Number(), reason.empty() ? "a quoted cell is not closed" : reason);
        return false;
    }
    const std::size_t width = cells.size();
    while (lines.Next(line)) {
        // Blank lines between rows are skipped rather than read as empty cells, so they end no
        // curve.
        if (TrimBlanks(line).empty())
            continue;
        if (!SplitCells(line, cells)) {
            error = LineError(lines.Number(), "a quoted cell is not closed");
            return false;
        }
        if (cells.size() != width) {
            error = LineError(lines.Number(), std::to_string(cells.size()) + " cells where the header names " +
                                                  std::to_string(width));
            return false;
        }
        for (TColumnSet& set : sets)
            if (!ReadRow(cells, set, reason)) {
                error = LineError(lines.Number(), reason);
                return false;
            }
    }
    // Reached only after every row was accepted; a file with no points still leaves curves
    // cleared.
    curves.clear();
    for (TColumnSet& set : sets)
        if (set.Points.Size() > 0) // a curve that was still empty when written
            curves.push_back(set.Points.Take(set.Name));
    if (curves.empty()) {
        error = "the file holds no points";
        return false;
    }
    return true;
}

} // namespace Vo::Formats
