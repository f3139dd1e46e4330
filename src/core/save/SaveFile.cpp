#include "core/save/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>
#include <zstd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/save/Codec.h"

namespace kelvora {
namespace {

// Shifting writes the lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
void putU32(char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>(v >> (8 * i));
    }
}

void putU64(char* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<char>(v >> (8 * i));
    }
}

// Goes from the highest byte down, undoing putU32(). The cast to unsigned char matters where char
// is signed: a byte 0xFF would otherwise extend to all ones and swamp the bytes above it.
uint32_t getU32(const char* at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(at[i]);
    }
    return v;
}

uint64_t getU64(const char* at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(at[i]);
    }
    return v;
}

constexpr size_t kChecksumAt = 32;

// Takes only the first kChecksumAt bytes of header, so callers may pass the whole file and the
// stored checksum stays out of its own sum. The header span must hold at least that many bytes.
uint64_t checksum(std::span<const char> header, std::span<const char> payload) {
    XXH64_state_t* state = XXH64_createState();
    if (state == nullptr) {
        throw std::bad_alloc();
    }
    XXH64_reset(state, 0);
    XXH64_update(state, header.data(), kChecksumAt);
    XXH64_update(state, payload.data(), payload.size());
    const uint64_t digest = XXH64_digest(state);
    XXH64_freeState(state);
    return digest;
}

[[noreturn]] void fail(const std::string& what) {
    throw SaveFormatError("save file: " + what);
}

// The error number is passed by value, so closing a descriptor while the exception unwinds can't
// change what is reported.
[[noreturn]] void systemFail(const std::string& what, int error) {
    throw std::system_error(error, std::generic_category(), what);
}

// Sole owner of a descriptor. The destructor covers early exits and ignores the result of close; a
// writer that has to know the result calls release().
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Close reports late write errors on some file systems.
    int release() {
        const int result = saveFileSystem().close(fd_);
        // Cleared even when close failed, so the destructor doesn't close the number again after
        // it may have been reused.
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// write() may accept only part: if 60 of 100 bytes are taken, the next call starts at offset 60
// with 40 left. An interrupted call is repeated from the same offset.
void writeAll(int fd, std::span<const char> bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = saveFileSystem().write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            systemFail("write " + path, errno);
        }
        done += static_cast<size_t>(n);
    }
}

}  // namespace

// Applies the same size limits as openSavePayload(), so a record too large to be read back is
// refused before a file is made.
std::vector<char> sealSavePayload(std::span<const char> msgpack) {
    if (msgpack.size() > SaveFormat::kMaxDecoded) {
        fail("record too large to store");
    }
    // Sized for the worst case of compression, with the header's room left in front; the resize
    // below trims it to the real length.
    std::vector<char> out(SaveFormat::kHeaderSize + ZSTD_compressBound(msgpack.size()));
    const size_t packed =
        ZSTD_compress(out.data() + SaveFormat::kHeaderSize, out.size() - SaveFormat::kHeaderSize,
                      msgpack.data(), msgpack.size(), 1);
    if (ZSTD_isError(packed) != 0) {
        fail(std::string("compression failed: ") + ZSTD_getErrorName(packed));
    }
    if (packed > SaveFormat::kMaxPayload) {
        fail("record too large to store");
    }
    out.resize(SaveFormat::kHeaderSize + packed);
    std::memcpy(out.data(), SaveFormat::kMagic.data(), SaveFormat::kMagic.size());
    putU32(out.data() + 8, SaveFormat::kVersion);
    putU32(out.data() + 12, 0);
    putU64(out.data() + 16, packed);
    putU64(out.data() + 24, msgpack.size());
    const std::span<const char> all(out);
    // Has to come last, because the checksum covers the header fields written above.
    putU64(out.data() + kChecksumAt, checksum(all, all.subspan(SaveFormat::kHeaderSize)));
    return out;
}

std::vector<char> openSavePayload(std::span<const char> file) {
    // Comes first, since the fixed offsets read below lie within these 40 bytes.
    if (file.size() < SaveFormat::kHeaderSize) {
        fail("too short (" + std::to_string(file.size()) + " bytes)");
    }
    if (std::memcmp(file.data(), SaveFormat::kMagic.data(), SaveFormat::kMagic.size()) != 0) {
        fail("not a save file");
    }
    const uint64_t packed = getU64(file.data() + 16);
    const uint64_t decoded = getU64(file.data() + 24);
    const size_t present = file.size() - SaveFormat::kHeaderSize;
    // The payload must fill the rest of the file exactly. In a 140-byte file 100 are present, so a
    // header saying 120 means truncated and one saying 90 means 10 bytes too many.
    if (packed > present) {
        fail("truncated (" + std::to_string(present) + " of " + std::to_string(packed) +
             " payload bytes)");
    }
    if (packed < present) {
        fail(std::to_string(present - packed) + " bytes after the payload");
    }
    // The checksum comes before the version, so a flipped bit in the version
    // reads as damage, not as a save of some newer build.
    const std::span<const char> payload = file.subspan(SaveFormat::kHeaderSize);
    if (checksum(file, payload) != getU64(file.data() + kChecksumAt)) {
        fail("checksum mismatch");
    }
    const uint32_t version = getU32(file.data() + 8);
    if (version == 0) {
        fail("format version 0");
    }
    if (version > SaveFormat::kVersion) {
        throw NewerSaveFormatError(
            "save file: written by a newer build (format " + std::to_string(version) + ")",
            version);
    }
    // Bounds the length taken from the header before it is used to allocate the output.
    if (decoded > SaveFormat::kMaxDecoded) {
        fail("payload too large");
    }
    // zstd reports an unknown size or a bad frame as values near the top of the 64-bit range. They
    // can't equal a length that passed the limit above, so this one comparison catches them too.
    const unsigned long long frameSize = ZSTD_getFrameContentSize(payload.data(), payload.size());
    if (frameSize != decoded) {
        fail("payload length does not match its header");
    }
    std::vector<char> out(static_cast<size_t>(decoded));
    const size_t got = ZSTD_decompress(out.data(), out.size(), payload.data(), payload.size());
    if (ZSTD_isError(got) != 0) {
        fail(std::string("payload damaged: ") + ZSTD_getErrorName(got));
    }
    if (got != decoded) {
        fail("payload length does not match its header");
    }
    return out;
}

std::vector<char> encodeSaveFile(const SystemData& root) {
    const std::vector<char> msgpack = encodeMsgpack(root, 64 * 1024);
    // Never write what the reader would refuse.
    try {
        CountMsgpackValues(msgpack, DecodeLimits::kValues);
    } catch (const DecodeError& e) {
        throw std::runtime_error(std::string("the record is too large to save: ") + e.what());
    }
    return sealSavePayload(msgpack);
}

SystemData decodeSaveFile(std::span<const char> file) {
    return decodeMsgpack<SystemData>(openSavePayload(file));
}

std::vector<char> readWholeFile(const std::filesystem::path& path) {
    // Without O_NONBLOCK a FIFO at the path would hold the start-up until
    // something writes to it.
    Fd fd(saveFileSystem().openRead(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        systemFail("open " + path.string(), errno);
    }
    struct stat info {};
    // Asks about the open descriptor and not the path, so the answer holds for the very file that
    // is read below.
    if (::fstat(fd.get(), &info) != 0) {
        systemFail("stat " + path.string(), errno);
    }
    if (!S_ISREG(info.st_mode)) {
        fail("not a regular file");
    }
    std::vector<char> bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            systemFail("read " + path.string(), errno);
        }
        if (n == 0) {
            break;
        }
        // The limit counts bytes actually read, not the size from fstat, so it also holds for a
        // file that grows meanwhile. It is tested before the append; a file of exactly the limit
        // is accepted.
        if (bytes.size() + static_cast<size_t>(n) >
            SaveFormat::kHeaderSize + SaveFormat::kMaxPayload) {
            fail("too large");
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

namespace {

// Anything but a file at the temporary path or the backup (a folder, a
// FIFO, a link) would make every write fail for good: it is renamed to
// "<path>.bad-<n>" (the first free n), never removed.
void moveAsideIfNoFile(const std::filesystem::path& path) {
    const SaveFileSystem& fs = saveFileSystem();
    struct stat info {};
    if (fs.lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return;
    }
    for (int n = 1; n <= 100; ++n) {
        const std::string target = path.string() + ".bad-" + std::to_string(n);
        struct stat taken {};
        if (fs.lstat(target.c_str(), &taken) == 0) {
            continue;
        }
        if (fs.rename(path.c_str(), target.c_str()) != 0) {
            systemFail("rename " + path.string(), errno);
        }
        return;
    }
    throw std::runtime_error(path.string() +
                             " is not a regular file and no name is free to move it aside");
}

}  // namespace

SaveFiles::SaveFiles(const std::filesystem::path& mainPath)
    : main(mainPath), temp(mainPath.string() + ".tmp"), backup(mainPath.string() + ".bak") {}

void SaveFiles::replace(std::span<const char> bytes) const {
    const SaveFileSystem& fs = saveFileSystem();
    // Something else at the save path (a link, a FIFO, a folder) would be
    // rotated over the good backup: nothing is written until it is gone.
    struct stat info {};
    if (fs.lstat(main.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        throw std::runtime_error(main.string() + " is not a regular file");
    }
    moveAsideIfNoFile(temp);
    moveAsideIfNoFile(backup);
    {
        // A link at the temporary path is not followed, nor a FIFO waited on.
        Fd fd(fs.open(temp.c_str(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644));
        if (fd.get() < 0) {
            systemFail("open " + temp.string(), errno);
        }
        writeAll(fd.get(), bytes, temp.string());
        if (fs.fsync(fd.get()) != 0) {
            systemFail("fsync " + temp.string(), errno);
        }
        if (fd.release() != 0) {
            systemFail("close " + temp.string(), errno);
        }
    }
    // Opened before the renames: a folder that cannot be read (mode 300)
    // fails the write here, with the save and the backup where they were.
    const std::filesystem::path dir = main.has_parent_path() ? main.parent_path() : ".";
    Fd dirFd(fs.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (dirFd.get() < 0) {
        systemFail("open " + dir.string(), errno);
    }
    if (fs.rename(main.c_str(), backup.c_str()) != 0 && errno != ENOENT) {
        systemFail("rename " + main.string(), errno);
    }
    if (fs.rename(temp.c_str(), main.c_str()) != 0) {
        systemFail("rename " + temp.string(), errno);
    }
    // Makes the renames themselves durable. The new save is in place either
    // way, but a write whose renames may not survive a power cut is not
    // reported as done. A file system that cannot sync a directory at all
    // (EINVAL) is no failure.
    if (fs.fsync(dirFd.get()) != 0 && errno != EINVAL) {
        systemFail("fsync " + dir.string(), errno);
    }
}

SaveFileSystem posixSaveFileSystem() {
    // Entries are matched to members by position. fsync and close have the same signature, so
    // swapping them would still compile. open is wrapped because it is variadic and doesn't fit
    // the table's pointer types.
    return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
            ::write,
            ::fsync,
            ::close,
            ::rename,
            [](const char* path, struct stat* out) { return ::lstat(path, out); },
            [](const char* path, int flags) { return ::open(path, flags); }};
}

SaveFileSystem& saveFileSystem() {
    // Built on the first call and returned by reference, so an assignment to it affects later
    // calls throughout the program.
    static SaveFileSystem calls = posixSaveFileSystem();
    return calls;
}

}  // namespace kelvora
