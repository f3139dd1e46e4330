#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/Tables.h"

namespace kelvora {

// The line each row of each table starts on, so cross-check messages point
// into the file. Tables built in code have none; their rows are then
// numbered as if each took one line after the header.
class TableLines {
  public:
    void set(std::string_view holder, std::vector<int> lines);
    int line(std::string_view holder, size_t index) const;

  private:
    std::map<std::string, std::vector<int>, std::less<>> lines_;
};

// Authoring errors that the loader cannot see row by row and that would
// silently break a rule (a repeated id, a dangling monster id, a chance list
// that falls). One message per problem, "<file>:<line>: <what is wrong>".
std::vector<std::string> findTableProblems(const Tables& tables, const TableLines& lines = {});

// Throws TableError listing every problem, one per line, if there is any.
void checkTables(const Tables& tables, const TableLines& lines = {});

}  // namespace kelvora
