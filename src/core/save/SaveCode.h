#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/PlayerSaveData.h"

namespace kelvora {

// A save as text a player can copy between devices or keep: a prefix naming
// the game and the code's format, then the save file's bytes in base64.
inline constexpr std::string_view kSaveCodePrefix = "KELVORA-SAVE-1:";

// Why a code cannot be imported, in words for the player.
class SaveCodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A code that passed every check the start-up read makes: the header, the
// checksum, the format, the decoder and its limits, one player at least.
struct ImportedSave {
    std::vector<char> file;
    SystemData root;
};

std::string EncodeSaveCode(std::span<const char> file);
// Throws SaveCodeError. Spaces and line breaks (a code pasted across lines)
// are ignored, and so are no-break spaces and a byte-order mark at either
// end; inside, those and a NUL byte are named as the fault.
ImportedSave DecodeSaveCode(std::string_view code);

// What a code holds, shown before the player confirms: name, level,
// rebirths and the time it was saved, one line each.
std::string SaveCodeSummaryText(const PlayerSaveData& player);

}  // namespace kelvora
