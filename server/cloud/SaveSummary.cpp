/*
 * Turns the raw bytes of a save into the summary shown for it and writes that summary as JSON. The
 * bytes go through decodeSaveFile, and the three kinds of decoding error caught here leave as
 * UnloadableSave with a short code: newer_format for a save from a later build, damaged_save for
 * the rest.
 */
#include "cloud/SaveSummary.h"

#include "core/save/SaveFile.h"

namespace kelvora::server {

SaveSummary SummariseSave(std::span<const char> file) {
    SystemData root;
    try {
        root = decodeSaveFile(file);
    } catch (const NewerSaveFormatError&) {
        throw UnloadableSave("newer_format", "the save comes from a newer build of the game");
    } catch (const SaveFormatError& e) {
        throw UnloadableSave("damaged_save", std::string("the save cannot be read: ") + e.what());
    } catch (const DecodeError& e) {
        throw UnloadableSave("damaged_save", std::string("the save cannot be read: ") + e.what());
    }
    // A file can decode cleanly and still hold no player; front() on an empty list is undefined,
    // so this check must come first.
    if (root.playerSaveDataList.empty()) {
        throw UnloadableSave("damaged_save", "the save holds no player");
    }
    return SummarisePlayer(root.playerSaveDataList.front());
}

nlohmann::json SummaryJson(const SaveSummary& s) {
    return {{"name", s.name},
            {"level", s.level},
            {"rebirths", s.rebirths},
            {"samsara", s.samsara},
            {"tower", s.tower},
            {"floor", s.floor},
            {"difficulty", s.difficulty},
            {"highest_step", s.highestStep},
            {"saved_at", s.savedAt},
            {"saved_at_utc", s.savedAtUtc},
            {"created_at", s.createdAt}};
}

}  // namespace kelvora::server
