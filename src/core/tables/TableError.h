#pragma once

#include <stdexcept>
#include <string>

namespace kelvora {

// Bad design-table data: the message names the file, the line and the reason,
// so a designer can fix the row without a debugger.
class TableError : public std::runtime_error {
  public:
    explicit TableError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelvora
