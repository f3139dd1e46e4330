#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "shell/console/QaConsole.h"
#include "shell/session/GameSession.h"

namespace kelvora {
namespace {

TEST(EconomyScript, PlaysADay) {
    const auto dir = std::filesystem::temp_directory_path() / "kelvora-economy-day";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        ManualHost host(dir, std::make_unique<Pcg32Random>(1),
                        DateTime::parse("2026-03-10T08:00:00").value());
        GameSession session(host, loadTables(KELVORA_TABLES_DIR));
        std::ostringstream out;
        QaConsole console(session, out);
        std::ifstream script(std::filesystem::path(__FILE__).parent_path() / "play_a_day.qa");
        ASSERT_TRUE(script) << "script missing";
        try {
            console.run(script);
        } catch (const ConsoleError& e) {
            ADD_FAILURE() << e.what() << "\n" << out.str();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvora
