/*
 * Ties the columns of a table file to the fields of a row type by name, so a file may order its
 * columns freely. bindRows matches the header once, then checks the width of each record before
 * indexing its cells with the result.
 */
#include "core/tables/RowBinder.h"

#include "core/tables/Cells.h"

#include <algorithm>

namespace kelvora {

std::vector<size_t> matchHeader(const CsvRecord& header, std::span<const std::string_view> fields,
                                std::string_view fileName) {
    constexpr size_t unset = static_cast<size_t>(-1);
    std::vector<size_t> columns(fields.size(), unset);
    for (size_t c = 0; c < header.cells.size(); ++c) {
        const std::string& name = header.cells[c];
        const auto it = std::find(fields.begin(), fields.end(), name);
        if (it == fields.end()) {
            throw TableError(fmt::format("{}:{}: unknown column {} {}", fileName, header.line,
                                         c + 1, quotedCell(name)));
        }
        // Indexed by field, holding a column: fields a, b, c under the header c, a, b give {1, 2,
        // 0}. Messages add 1 to count columns from one.
        size_t& column = columns[static_cast<size_t>(it - fields.begin())];
        if (column != unset) {
            throw TableError(fmt::format("{}:{}: column {} {} repeats column {}", fileName,
                                         header.line, c + 1, name, column + 1));
        }
        column = c;
    }
    for (size_t f = 0; f < fields.size(); ++f) {
        if (columns[f] == unset) {
            throw TableError(
                fmt::format("{}:{}: missing column {}", fileName, header.line, fields[f]));
        }
    }
    return columns;
}

void requireWidth(const CsvRecord& record, size_t width, std::string_view fileName) {
    if (record.cells.size() == width) {
        return;
    }
    // A blank line arrives as a single empty cell. In a one-column table it has the right width,
    // so it returns above and parseCell judges the cell.
    if (record.cells.size() == 1 && record.cells.front().empty()) {
        throw TableError(fmt::format("{}:{}: blank line", fileName, record.line));
    }
    const size_t cells = record.cells.size();
    throw TableError(fmt::format("{}:{}: {} {}, the header has {}", fileName, record.line, cells,
                                 cells == 1 ? "cell" : "cells", width));
}

}  // namespace kelvora
