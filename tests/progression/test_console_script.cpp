#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "items/CaiLiao.h"
#include "progression/Progression.h"
#include "progression/Reincarnation.h"
#include "shell/console/QaConsole.h"
#include "shell/session/GameSession.h"

namespace kelvora {
namespace {

// Whatever the main scene does not compose yet, the script's session gets
// here, in the main scene's order: holder, save reader, materials, progression.
void CompleteScene(Scene& scene) {
    if (scene.find<PlayerManager>() == nullptr) {
        scene.add<PlayerManager>();
    }
    if (scene.find<PlayerSaveProgress>() == nullptr) {
        scene.add<PlayerSaveProgress>();
    }
    if (scene.find<CaiLiao>() == nullptr) {
        scene.add<CaiLiao>();
    }
    if (scene.find<Reincarnation>() == nullptr) {
        AddProgressionControllers(scene);
    }
}

TEST(FirstRebirthScript, AFreshSaveToItsFirstRebirthAndBeyond) {
    const auto dir = std::filesystem::temp_directory_path() / "kelvora-progression-script";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        ManualHost host(dir, std::make_unique<Pcg32Random>(1),
                        DateTime::parse("2026-03-01T08:00:00").value());
        GameSession session(host, loadTables(KELVORA_TABLES_DIR));
        CompleteScene(session.scene());
        std::ostringstream out;
        QaConsole console(session, out);
        std::ifstream script(std::filesystem::path(__FILE__).parent_path() / "first_rebirth.qa");
        ASSERT_TRUE(script) << "script missing";
        try {
            console.run(script);
        } catch (const ConsoleError& e) {
            ADD_FAILURE() << e.what() << "\n" << out.str();
        }
        // Rebirth and samsara each left a copy of the save behind.
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            copies += entry.path().filename().string().starts_with("myData.kelvora.prestige");
        }
        EXPECT_EQ(copies, 2);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvora
