/*
 * Locates the data folder from the running binary's position, reporting a failed lookup as an
 * empty result.
 */
#include "engine/DataLocation.h"

#include <system_error>

namespace kelvora {

std::filesystem::path executableDir() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : program.parent_path();
}

std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& binaryDir,
                                                 const std::filesystem::path& relative) {
    if (binaryDir.empty() || !binaryDir.is_absolute()) {
        return std::nullopt;
    }
    std::error_code ec;
    // Dots are resolved as text: /opt/bin with the default relative path gives /opt/share/kelvora.
    const std::filesystem::path dir = (binaryDir / relative).lexically_normal();
    // With ec passed, a missing folder yields false instead of an exception.
    if (!std::filesystem::is_directory(dir / "tables", ec)) {
        return std::nullopt;
    }
    return dir;
}

std::filesystem::path defaultTablesDir(const std::filesystem::path& binaryDir) {
    const auto dir = findDataDir(binaryDir);
    return dir ? *dir / "tables" : std::filesystem::path{};
}

}  // namespace kelvora
