/*
 * Checks how a view struct turns into JSON through its fields() list, which pairs each JSON name
 * with a member pointer. Slot nested in Panel covers arrays of views, strings, numbers and lists,
 * and the last test sets viewToJson against recordToJson for an empty optional.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/json/RecordJson.h"
#include "core/json/ViewJson.h"

namespace kelvora {
namespace {

struct Slot {
    bool shown = false;
    std::string count;
    static constexpr auto fields() {
        return std::make_tuple(field("shown", &Slot::shown), field("count", &Slot::count));
    }
};

struct Panel {
    std::string iconPath;
    float fill = 0;
    size_t steps = 0;
    std::array<Slot, 2> slots{};
    std::vector<std::string> lines;
    std::optional<std::string> level;
    // The JSON name may differ from the member: iconPath is written as icon. The order of this
    // list does not show in the output, which sorts by name.
    static constexpr auto fields() {
        return std::make_tuple(field("icon", &Panel::iconPath), field("fill", &Panel::fill),
                               field("steps", &Panel::steps), field("slots", &Panel::slots),
                               field("lines", &Panel::lines), field("level", &Panel::level));
    }
};

TEST(ViewJson, APanelReadsAsItsFieldListNamesItInNameOrder) {
    // level is empty, so it must be absent from the text below; 0.25 is exact in binary and prints
    // without stray digits.
    Panel p{"icon/7", 0.25F, 3, {Slot{true, "5"}, Slot{}}, {"a", "b"}, std::nullopt};
    EXPECT_EQ(viewToJson(p).dump(),
              R"({"fill":0.25,"icon":"icon/7","lines":["a","b"],)"
              R"("slots":[{"count":"5","shown":true},{"count":"","shown":false}],"steps":3})");
    p.level = "Lv.2";
    EXPECT_EQ(viewToJson(p)["level"], "Lv.2");
}

// A record keeps an empty optional as a null, where a view leaves it out.
TEST(ViewJson, AnEmptyOptionalIsLeftOutOfAViewButNotOutOfARecord) {
    struct Record {
        std::optional<std::string> level;
        static constexpr auto fields() { return std::make_tuple(field("level", &Record::level)); }
    };
    EXPECT_EQ(viewToJson(Record{}).dump(), "{}");
    EXPECT_EQ(recordToJson(Record{}).dump(), R"({"level":null})");
}

}  // namespace
}  // namespace kelvora
