#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// One record of a CSV file and the 1-based line it starts on (a quoted cell
// may span lines, so this is not always the record's index + 1).
struct CsvRecord {
    int line = 0;
    std::vector<std::string> cells;
    bool operator==(const CsvRecord&) const = default;
};

// Splits RFC 4180 text into records: quoted cells with doubled quotes and
// line breaks inside, CRLF or LF line ends, a leading UTF-8 BOM skipped.
// A line break inside a quoted cell reads as "\n" whatever the file uses, so
// a table reads the same after an editor changed its line ends. Text that is
// not valid UTF-8 or not valid CSV throws TableError naming fileName and the
// line.
std::vector<CsvRecord> readCsv(std::string_view text, std::string_view fileName);

}  // namespace kelvora
