#pragma once

#include <filesystem>
#include <optional>

namespace kelvora {

// Where a host finds the game's read-only data (the design tables): beside
// its own binary, as installed (<bin>/../share/kelvora). A build tree holds
// the same layout, so a developer's build and an installed game find their
// data by one rule, and neither looks at the working directory.
inline constexpr const char* kDataFromBinary = "../share/kelvora";

// The folder of the running program, from /proc/self/exe (links resolved);
// empty when the system does not say.
std::filesystem::path executableDir();

// <binaryDir>/<relative> when it holds a tables folder, else nothing.
std::optional<std::filesystem::path> findDataDir(
    const std::filesystem::path& binaryDir,
    const std::filesystem::path& relative = kDataFromBinary);

// The design tables beside the binary in binaryDir; empty when none is found,
// so the host asks for --tables.
std::filesystem::path defaultTablesDir(const std::filesystem::path& binaryDir);

}  // namespace kelvora
