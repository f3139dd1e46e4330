#pragma once

#include <filesystem>
#include <memory>

#include "core/tables/Tables.h"

namespace kelvora {

// Reads the sixteen tables from <dir>/<HolderName>.csv and runs the
// cross-check. Throws TableError naming the file, line and reason of the
// first bad cell, or listing every cross-check problem.
std::shared_ptr<const Tables> loadTables(const std::filesystem::path& dir);

}  // namespace kelvora
