#pragma once

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <string_view>

#include "core/save/SaveFile.h"

namespace kelvora::testing {

// While armed, opening the save's temporary file for writing fails with the
// given error, as on a disk that refuses writes; arm and disarm freely, the
// calls themselves are swapped only at construction and destruction.
class TempFileRefused {
  public:
    explicit TempFileRefused(int error) {
        armed().store(error);
        saveFileSystem().open = [](const char* path, int flags, mode_t mode) {
            const int refused = armed().load();
            if (refused != 0 && (flags & O_DIRECTORY) == 0 &&
                std::string_view(path).ends_with(".tmp")) {
                errno = refused;
                return -1;
            }
            return ::open(path, flags, mode);
        };
    }
    ~TempFileRefused() {
        saveFileSystem() = posixSaveFileSystem();
        armed().store(0);
    }
    TempFileRefused(const TempFileRefused&) = delete;
    TempFileRefused& operator=(const TempFileRefused&) = delete;
    void disarm() { armed().store(0); }

  private:
    static std::atomic<int>& armed() {
        static std::atomic<int> error{0};
        return error;
    }
};

}  // namespace kelvora::testing
