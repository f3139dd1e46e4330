#include "progression/SaveBackup.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/save/PlayerSaveProgress.h"
#include "core/save/SaveFile.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"

namespace kelvora {
namespace {

constexpr std::string_view kCopySuffix = ".prestige";

// The copy number of a file name next to the save, or -1 for any other file.
long long CopyNumber(const std::string& name, const std::string& prefix) {
    // A name that is just the prefix has no digits to parse and is rejected too.
    if (name.size() <= prefix.size() || !name.starts_with(prefix)) {
        return -1;
    }
    long long n = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(first, last, n);
    // The whole tail must be the number: "…prestige12" gives 12, while "…prestige12.tmp", a
    // negative number or one too large for long long gives -1.
    return ec == std::errc() && ptr == last && n >= 0 ? n : -1;
}

std::string CopyPrefix(const std::filesystem::path& save) {
    return save.filename().string() + std::string(kCopySuffix);
}

// Pairs sort by number first, so copy 10 follows copy 9, where sorting by name would put it
// before. A directory error ends the scan and returns what was found so far.
std::vector<std::pair<long long, std::filesystem::path>> Numbered(
    const std::filesystem::path& save) {
    std::vector<std::pair<long long, std::filesystem::path>> found;
    const std::string prefix = CopyPrefix(save);
    std::error_code error;
    const std::filesystem::path dir = save.parent_path();
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        const long long n = CopyNumber(it->path().filename().string(), prefix);
        std::error_code typeError;
        if (n >= 0 && it->is_regular_file(typeError)) {
            found.emplace_back(n, it->path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool IsFile(const std::filesystem::path& path, std::error_code& error) {
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing file may also set the error code, so it is cleared: absence is a plain "no", and
    // callers can tell it from a real failure.
    if (status.type() == std::filesystem::file_type::not_found) {
        error.clear();
        return false;
    }
    return !error && status.type() == std::filesystem::file_type::regular;
}

// Whether a kept copy holds a whole save. Copies of older builds were plain
// copies and may be cut short; one that cannot be read now is given the
// benefit of the doubt.
bool Whole(const std::filesystem::path& copy) {
    try {
        openSavePayload(readWholeFile(copy));
        return true;
    } catch (const NewerSaveFormatError&) {
        return true;
    } catch (const SaveFormatError&) {
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

// A cut copy stops counting as one of the kept: renamed "<name>.bad" (the
// first free), never removed.
void SetAside(const std::filesystem::path& copy) {
    for (int n = 1; n <= 100; ++n) {
        const std::filesystem::path target =
            copy.string() + ".bad" + (n == 1 ? std::string() : "-" + std::to_string(n));
        std::error_code error;
        if (std::filesystem::symlink_status(target, error).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(copy, target, error);
        return;
    }
}

}  // namespace

std::vector<std::filesystem::path> SaveBackup::List(const std::filesystem::path& save) {
    std::vector<std::filesystem::path> paths;
    for (auto& [n, path] : Numbered(save)) {
        paths.push_back(std::move(path));
    }
    return paths;
}

bool SaveBackup::Keep(const std::filesystem::path& save, std::error_code& error) {
    error.clear();
    std::filesystem::path source = save;
    if (!IsFile(source, error)) {
        if (error) {
            return false;
        }
        source = save.string() + ".bak";
        if (!IsFile(source, error)) {
            return false;  // nothing saved yet
        }
    }
    auto existing = Numbered(save);
    const long long next = existing.empty() ? 1 : existing.back().first + 1;
    const std::filesystem::path target =
        save.parent_path() / (CopyPrefix(save) + std::to_string(next));
    // The save writer renames finished files into place, so a copy made at
    // any moment reads one whole save. The copy is written as a save is
    // (temporary file, flush, rename) and read back before it counts: on a
    // full disk a cut copy must not push out a whole older one.
    try {
        const std::vector<char> bytes = readWholeFile(source);
        SaveFiles(target).replace(bytes);
        if (readWholeFile(target) != bytes) {
            std::error_code ignored;
            std::filesystem::remove(target, ignored);
            error = std::make_error_code(std::errc::io_error);
            return false;
        }
    } catch (const std::system_error& e) {
        error = e.code();
        return false;
    } catch (const std::exception&) {
        error = std::make_error_code(std::errc::io_error);
        return false;
    }
    std::erase_if(existing, [](const auto& copy) {
        if (Whole(copy.second)) {
            return false;
        }
        SetAside(copy.second);
        return true;
    });
    existing.emplace_back(next, target);
    const size_t kept = kKept;
    const size_t surplus = existing.size() > kept ? existing.size() - kept : 0;
    for (size_t i = 0; i < surplus; ++i) {
        std::error_code ignored;
        std::filesystem::remove(existing[i].second, ignored);
    }
    return true;
}

bool SaveBackup::Keep(Scene& scene) {
    const PlayerSaveProgress* saves = scene.find<PlayerSaveProgress>();
    const std::filesystem::path save =
        saves != nullptr ? saves->files().main : scene.host().dataDir() / "myData.kelvora";
    std::error_code error;
    const bool kept = Keep(save, error);
    if (error) {
        scene.error("存档备份失败:" + error.message());
        // The rebirth goes on (the save and its backup are untouched), but
        // the player learns that this one has no copy.
        GameTip(scene, "转生前的存档备份失败，已保留之前的备份");
    }
    return kept;
}

}  // namespace kelvora
