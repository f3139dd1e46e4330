#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/records/PlayerSaveData.h"
#include "core/save/DecodeError.h"

namespace kelvora {

// Layout of a save file, numbers little-endian:
//    0  magic (8 bytes)
//    8  format version (u32)
//   12  reserved, 0 (u32)
//   16  payload length in bytes (u64)
//   24  payload length once decompressed (u64)
//   32  xxHash64 of bytes 0 … 31 followed by the payload (u64)
//   40  payload: one zstd frame holding the MessagePack map form of SystemData
// Everything up to the payload is checked before a byte reaches a decoder.
struct SaveFormat {
    static constexpr std::array<unsigned char, 8> kMagic = {0x89, 'K', 'L', 'V',
                                                            'S',  'A', 'V', '\n'};
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 40;
    // Far above any real save (a maximal record is well under 1 MiB).
    static constexpr uint64_t kMaxPayload = uint64_t{64} << 20;
    static constexpr uint64_t kMaxDecoded = uint64_t{64} << 20;
};

// A whole file around MessagePack bytes.
std::vector<char> sealSavePayload(std::span<const char> msgpack);
// The MessagePack bytes inside a whole file. Throws SaveFormatError for a file
// that is short, damaged, not a save, or from a newer build.
std::vector<char> openSavePayload(std::span<const char> file);

std::vector<char> encodeSaveFile(const SystemData& root);
// Throws SaveFormatError (the container) or DecodeError (the record tree).
SystemData decodeSaveFile(std::span<const char> file);

// Reads a whole regular file, refusing one larger than any save; never waits
// on a FIFO or device. Throws std::system_error when it cannot be read,
// SaveFormatError when too large or not a regular file.
std::vector<char> readWholeFile(const std::filesystem::path& path);

// The system calls a save write goes through. Tests swap in failing ones;
// swap only while no write is running.
struct SaveFileSystem {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    // The reader's calls: examining a path without following a link, and
    // opening a file to read it.
    int (*lstat)(const char* path, struct stat* out);
    int (*openRead)(const char* path, int flags);
};
SaveFileSystem& saveFileSystem();
// The real calls.
SaveFileSystem posixSaveFileSystem();

// The files of the one save slot: the save, the temporary file a write goes
// through, and the predecessor kept when a write replaces the save.
struct SaveFiles {
    std::filesystem::path main;
    std::filesystem::path temp;
    std::filesystem::path backup;

    explicit SaveFiles(const std::filesystem::path& mainPath);

    // Writes the temporary file and flushes it to the disk, then moves the
    // save to the backup and the temporary file to the save, and flushes the
    // directory. A failure at any step leaves the previous save readable (as
    // the save or as the backup). Only a regular file is ever rotated into the
    // backup, and the temporary file is never written through a link.
    // Throws std::system_error, or std::runtime_error when the save path
    // holds something other than a regular file.
    void replace(std::span<const char> bytes) const;
};

}  // namespace kelvora
