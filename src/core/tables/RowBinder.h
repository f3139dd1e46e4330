#pragma once

#include <array>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "core/Fields.h"
#include "core/tables/Cells.h"
#include "core/tables/Csv.h"
#include "core/tables/TableError.h"

namespace kelvora {

// For each field (in field order) the column that holds it. Throws TableError
// on a missing, unknown or repeated column name.
std::vector<size_t> matchHeader(const CsvRecord& header, std::span<const std::string_view> fields,
                                std::string_view fileName);
// Throws TableError when a data record is blank or has the wrong cell count.
void requireWidth(const CsvRecord& record, size_t width, std::string_view fileName);

template <class Row>
constexpr auto fieldNames() {
    return std::apply(
        [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; },
        Row::fields());
}

// Binds CSV records (header first) to rows through the row type's field
// list. The first bad cell stops loading with file, line, column and reason.
// `lines`, when given, receives the line each row starts on.
template <class Row>
std::vector<Row> bindRows(const std::vector<CsvRecord>& records, std::string_view fileName,
                          std::vector<int>* lines = nullptr) {
    if (records.empty()) {
        throw TableError(fmt::format("{}: the file is empty, expected a header row", fileName));
    }
    static constexpr auto names = fieldNames<Row>();
    const std::vector<size_t> columns = matchHeader(records.front(), names, fileName);
    const size_t width = records.front().cells.size();
    std::vector<Row> rows;
    rows.reserve(records.size() - 1);
    if (lines != nullptr) {
        lines->clear();
        lines->reserve(records.size() - 1);
    }
    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        requireWidth(record, width, fileName);
        Row& row = rows.emplace_back();
        size_t i = 0;
        forEachField(row, [&](std::string_view name, auto& member) {
            if (auto reason = parseCell(record.cells[columns[i]], member)) {
                throw TableError(fmt::format("{}:{}: column {} {}: {}", fileName, record.line,
                                             columns[i] + 1, name, *reason));
            }
            ++i;
        });
        if (lines != nullptr) {
            lines->push_back(record.line);
        }
    }
    return rows;
}

// Reads one table from CSV text; see readCsv and bindRows.
template <class Row>
std::vector<Row> readTable(std::string_view text, std::string_view fileName,
                           std::vector<int>* lines = nullptr) {
    return bindRows<Row>(readCsv(text, fileName), fileName, lines);
}

}  // namespace kelvora
