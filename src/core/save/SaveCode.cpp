/*
 * Turns the bytes of a save file into text a player can copy, and such text back into a checked
 * save. Encoding is base64 behind a fixed prefix. Decoding trims what surrounds the code, names
 * hidden characters inside it, drops ASCII whitespace, checks prefix, length and alphabet, and
 * only then decodes the base64 and parses the result as a save file. Each refusal written here is
 * a SaveCodeError whose text is meant for the player.
 */
#include "core/save/SaveCode.h"

#include <openssl/evp.h>

#include <cmath>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "core/save/SaveFile.h"

namespace kelvora {
namespace {

// A code longer than the largest file the reader takes is refused unread.
constexpr size_t kMaxCodeChars =
    (SaveFormat::kHeaderSize + SaveFormat::kMaxPayload) / 3 * 4 + 4 + kSaveCodePrefix.size();

// Accepts '=' in any position; DecodeSaveCode checks separately where the padding stands.
bool isBase64(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// What a text editor or chat app wraps around a copied code: ASCII spaces,
// no-break spaces and a byte-order mark, at either end.
std::string_view trimmed(std::string_view code) {
    // Repeats until a whole pass removes nothing, because the kinds can alternate: in space,
    // byte-order mark, space, the first pass takes the outer space and the mark, then the space
    // behind it.
    for (bool more = true; more;) {
        more = false;
        for (const std::string_view edge : {kBom, kNoBreakSpace}) {
            while (code.starts_with(edge)) {
                code.remove_prefix(edge.size());
                more = true;
            }
            while (code.ends_with(edge)) {
                code.remove_suffix(edge.size());
                more = true;
            }
        }
        while (!code.empty() &&
               std::string_view(" \t\r\n").find(code.front()) != std::string_view::npos) {
            code.remove_prefix(1);
            more = true;
        }
        while (!code.empty() &&
               std::string_view(" \t\r\n").find(code.back()) != std::string_view::npos) {
            code.remove_suffix(1);
            more = true;
        }
    }
    return code;
}

// The fault of a character that cannot be in a code, named for the player;
// nothing for an ordinary one.
std::optional<std::string> strayCharacter(std::string_view code) {
    // Runs on trimmed text, so a hit lies inside the code. The reported position is in bytes,
    // counted from 1 after trimming.
    for (size_t i = 0; i < code.size(); ++i) {
        const std::string_view rest = code.substr(i);
        if (code[i] == '\0') {
            return fmt::format("存档码第{}个字节是空字符，复制时可能出错", i + 1);
        }
        if (rest.starts_with(kNoBreakSpace) || rest.starts_with(kBom)) {
            return fmt::format("存档码第{}个字节处夹有不可见的空白字符，请删去后重试", i + 1);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string EncodeSaveCode(std::span<const char> file) {
    // Four characters for every started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 4 bytes need 8 + 1. The returned length leaves the NUL out, so the
    // resize drops it.
    std::string out(4 * ((file.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(file.data()),
                                        static_cast<int>(file.size()));
    out.resize(static_cast<size_t>(written));
    return std::string(kSaveCodePrefix) + out;
}

ImportedSave DecodeSaveCode(std::string_view code) {
    // Twice the limit leaves room for line breaks and spaces; the body is measured against the
    // limit itself once they are gone.
    if (code.size() > kMaxCodeChars * 2) {
        throw SaveCodeError("存档码过长，不是本游戏的存档");
    }
    // Trimming has to come first, or a no-break space at either end would be refused as a stray
    // character.
    code = trimmed(code);
    if (const auto stray = strayCharacter(code)) {
        throw SaveCodeError(*stray);
    }
    std::string text;
    text.reserve(code.size());
    for (const char c : code) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            text.push_back(c);
        }
    }
    if (!text.starts_with(kSaveCodePrefix)) {
        throw SaveCodeError("这不是本游戏的存档码");
    }
    const std::string_view body = std::string_view(text).substr(kSaveCodePrefix.size());
    if (body.empty() || body.size() % 4 != 0 || body.size() > kMaxCodeChars) {
        throw SaveCodeError("存档码不完整");
    }
    // Padding may stand only in the last two places: indexes 6 and 7 of an 8-character body.
    for (size_t i = 0; i < body.size(); ++i) {
        const bool tail = i + 2 >= body.size();
        if (!isBase64(body[i]) || (body[i] == '=' && !tail)) {
            throw SaveCodeError("存档码含有无效字符");
        }
    }
    // Refuses an ending such as "=A", which the loop above lets through.
    if (body[body.size() - 2] == '=' && body.back() != '=') {
        throw SaveCodeError("存档码含有无效字符");
    }
    ImportedSave imported;
    imported.file.resize(body.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(imported.file.data()),
                                        reinterpret_cast<const unsigned char*>(body.data()),
                                        static_cast<int>(body.size()));
    if (decoded < 0) {
        throw SaveCodeError("存档码含有无效字符");
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t padding = 0;
    for (size_t i = body.size(); i > 0 && body[i - 1] == '='; --i) {
        ++padding;
    }
    // An 8-character body ending in "==" decodes to 6 bytes, of which 4 belong to the file.
    imported.file.resize(static_cast<size_t>(decoded) - padding);
    try {
        imported.root = decodeSaveFile(imported.file);
    } catch (const NewerSaveFormatError&) {
        throw SaveCodeError("这个存档来自更新的版本，请先更新游戏");
    } catch (const std::exception& e) {
        throw SaveCodeError(std::string("存档码已损坏：") + e.what());
    }
    // A returned save therefore holds at least one player.
    if (imported.root.playerSaveDataList.empty()) {
        throw SaveCodeError("存档码已损坏：the save holds no player");
    }
    return imported;
}

// Truncates the level before printing because "{:.0f}" rounds: 9.7 shows as 9, not 10. The time
// text is split around its eleventh character and must have at least 11, since substr throws when
// it starts past the end.
std::string SaveCodeSummaryText(const PlayerSaveData& player) {
    const std::string when = player.logoutTime.toString();
    // Printed, not cast: a level from outside may be any float.
    return fmt::format("昵称：{}\n等级：{:.0f}\n转生：{}次\n存档时间：{} {}", player.name,
                       std::trunc(player.playerData.level), player.zhuanShengData.reincarnationCnt,
                       when.substr(0, 10), when.substr(11));
}

}  // namespace kelvora
