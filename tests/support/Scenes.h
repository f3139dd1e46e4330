#pragma once

// Scenes for tests, each built from the controller groups the game uses
// (the same functions, in the main scene's order), on a scripted host.

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/PlayerAllAttribute.h"
#include "buffs/BuffManager.h"
#include "combat/Fight.h"
#include "combat/Maps.h"
#include "core/save/AutoSaveManager.h"
#include "core/save/ExitGame.h"
#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/save/SaveFile.h"
#include "core/upgrade/GengXin.h"
#include "engine/Scene.h"
#include "feedback/panels/ShellControllers.h"
#include "fighters/AllMonsterData.h"
#include "fighters/Fighters.h"
#include "items/BeiBao.h"
#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/Equi.h"
#include "items/Items.h"
#include "progression/Progression.h"
#include "shell/MainScene.h"
#include "support/Host.h"
#include "support/Tables.h"
#include "support/TempDir.h"

namespace kelvora::testing {

// A started scene with the player holder, `tables` and the controller groups
// a subclass adds, in a scratch data directory. Built on first use, so a
// test changes `tables` and `withSaves` first.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.emplace();
        dataDir_ = dir_->path();
        auto random = std::make_unique<RecordingRandom>();
        random_ = random.get();
        host_ =
            std::make_unique<ManualHost>(dataDir_, std::move(random), At("2026-03-01T08:00:00"));
    }
    void TearDown() override {
        scene_.reset();
        host_.reset();
        dir_.reset();
    }
    virtual void addControllers(Scene& scene) = 0;

    Scene& scene() {
        if (!scene_) {
            scene_ = std::make_unique<Scene>(*host_);
            scene_->provide(std::make_shared<const Tables>(tables));
            scene_->add<PlayerManager>();
            if (withSaves) {
                scene_->add<PlayerSaveProgress>();
            }
            addControllers(*scene_);
            scene_->start();
        }
        return *scene_;
    }
    // The next scene() builds a new scene (a new player record).
    void resetScene() { scene_.reset(); }
    // Saves the runner wrote since the scene was built, once all are served.
    int savesWritten() {
        auto& saves = scene().get<PlayerSaveProgress>();
        while (saves.isProcessing()) {
            scene().finishBackgroundWork();
        }
        return saves.stats().written;
    }

    PlayerSaveData& player() { return scene().get<PlayerManager>().player; }
    std::vector<std::string> tips() { return scene().presentation().takeTips(); }
    void press(const std::string& action, const ActionArgs& args = {}) {
        scene().actions().press(action, args);
    }
    nlohmann::json panel(const std::string& name) { return scene().actions().panel(name); }
    // Every row of a list, as the window's recycling view reads them.
    nlohmann::json rows(const std::string& list) {
        nlohmann::json out = nlohmann::json::array();
        for (int32_t i = 0; i < scene().actions().listCount(list); ++i) {
            out.push_back(scene().actions().listRow(list, i));
        }
        return out;
    }
    ScriptedRandom& random() { return random_->script; }
    std::vector<std::pair<float, float>>& ranges() { return random_->ranges; }

    Tables tables;
    // Builds the scene with the real save runner (a new save file is made).
    bool withSaves = false;
    RecordingRandom* random_ = nullptr;  // owned by the host
    std::unique_ptr<ManualHost> host_;
    std::filesystem::path dataDir_;

  private:
    std::optional<TempDir> dir_;
    std::unique_ptr<Scene> scene_;
};

// The item controllers over the small item tables.
class ItemsTest : public SceneTest {
  protected:
    ItemsTest() { tables = ItemTables(); }
    void addControllers(Scene& scene) override { AddItemControllers(scene); }

    std::vector<ZhuangBeiPtr>& bag() { return player().playerZhuangBeiBeiBaoLanData; }
    std::vector<ZhuangBeiPtr>& worn() { return player().playerZhuangBeiLanData; }
    std::vector<CaiLiaoData>& materials() { return player().playerCaiLiaoBeiBaoLanData; }
    Equi& equi() { return scene().get<Equi>(); }
    CaiLiao& caiLiao() { return scene().get<CaiLiao>(); }
    DaZao& daZao() { return scene().get<DaZao>(); }
    BeiBao& beiBao() { return scene().get<BeiBao>(); }
};

// The materials controller and the progression controllers over the twelve
// materials.
class ProgressionTest : public SceneTest {
  protected:
    ProgressionTest() {
        for (int32_t id = 40001; id <= 40012; ++id) {
            tables.caiLiaoExcelData.push_back(MaterialRow(id));
        }
    }
    void addControllers(Scene& scene) override {
        scene.add<CaiLiao>();
        AddProgressionControllers(scene);
    }
};

// A scene with the player holder and the economy tables, not started; each
// test adds the controllers it needs.
struct World {
    explicit World(DateTime now = At("2026-03-10T12:00:00"),
                   std::shared_ptr<Tables> t = EconomyTables())
        : scripted(now), random(&scripted.random->script), tables(std::move(t)), scene(host) {
        scene.add<PlayerManager>();
        scene.provide<const Tables>(tables);
    }
    PlayerSaveData& player() { return scene.get<PlayerManager>().player; }
    std::vector<std::string> tips() { return scene.presentation().takeTips(); }

    ScriptedHost scripted;
    ScriptedRandom* random;
    ManualHost& host = scripted.host;
    std::shared_ptr<Tables> tables;
    Scene scene;
};

// The player holder and the shell's controllers, not started, so a test can
// set up the record before Start runs.
struct ShellScene {
    ScriptedHost scripted{At("2026-03-01T08:00:00")};
    ManualHost& host = scripted.host;
    Scene scene{host};
    PlayerSaveData& player;

    ShellScene() : player(scene.add<PlayerManager>().player) {
        addShellControllers(scene, ShellOptions{.cosmeticSeed = 1});
    }

    // Frames of `dt` scaled seconds until `seconds` have passed.
    void play(double seconds, double dt = 0.02) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            scene.frame(dt);
        }
    }
    template <class T>
    T& get() {
        return scene.get<T>();
    }
};

// Only the buff registry. The fixed step is 0.05 s and frames last 0.1 s: two
// exact fixed steps and exactly one buff tick per frame, so counts are exact.
struct BuffScene {
    explicit BuffScene(double fixedStep = 0.05)
        : scene(host, SceneSettings{fixedStep, 1.0}), buffs(scene.add<BuffManager>()) {}

    void start() { scene.start(); }
    void frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) {
            scene.frame(dt);
        }
    }

    ScriptedHost scripted{At("2026-03-01T08:00:00")};
    ManualHost& host = scripted.host;
    Scene scene;
    BuffManager& buffs;
};

inline PlayerPtr MakeHero(float maxHP = 1000) {
    auto hero = std::make_shared<Player>("勇者");
    PlayerData data;
    data.HP = maxHP;
    data.maxHP = maxHP;
    data.attack = 100;
    data.Def = 50;
    data.pDef = 40;
    data.attackInterval = 1;
    data.hitRate = 1;
    data.dodgeRate = 0.5F;
    hero->rebuild(data);
    return hero;
}

inline MonsterPtr MakeMonster(std::string name, std::vector<int32_t> talents = {}) {
    auto monster = std::make_shared<Monster>(std::move(name));
    monster->monsterData.name = monster->name();
    monster->monsterData.maxHP = 500;
    monster->monsterData.HP = 500;
    monster->monsterData.attack = 30;
    monster->monsterData.talent = std::move(talents);
    return monster;
}

// The fight's part of the main scene, in its order: the player holder, the
// attribute calculator, the monster generator, the buff registry, the fight
// and the navigator, over the tables given.
class FightScene {
  public:
    explicit FightScene(Tables tables, const char* clock = "2026-03-01T08:09:07",
                        float sleepTime = 0.5F)
        : scripted_(At(clock)), scene_(scripted_.host) {
        scene_.provide(std::make_shared<const Tables>(std::move(tables)));
        scene_.add<PlayerManager>();
        scene_.add<PlayerAllAttribute>();
        scene_.add<AllMonsterData>();
        scene_.add<BuffManager>();
        scene_.add<Fight>(sleepTime);
        scene_.add<Maps>();
    }

    void start() { scene_.start(); }
    PlayerSaveData& player() { return scene_.get<PlayerManager>().player; }
    Fight& fight() { return scene_.get<Fight>(); }
    Maps& maps() { return scene_.get<Maps>(); }
    PlayerData& hero() { return fight().player->playerData; }
    RecordingRandom& random() { return *scripted_.random; }
    ManualHost& host() { return scripted_.host; }
    Scene& scene() { return scene_; }

    // Every combat-log line appended since the last call.
    std::vector<std::string> newLines() { return fight().combatLog().linesSince(cursor_); }

  private:
    ScriptedHost scripted_;
    Scene scene_;
    uint64_t cursor_ = 0;
};

// The save components of the main scene on a scratch data directory and an
// exact clock.
struct SaveGame {
    TempDir dir;
    ManualHost host{dir.path(), std::make_unique<ScriptedRandom>(), kStart};
    std::shared_ptr<Tables> tables = SaveTables(6, 4);
    std::unique_ptr<Scene> scene;

    std::filesystem::path mainFile() const { return dir.path() / "myData.kelvora"; }
    std::filesystem::path tempFile() const { return dir.path() / "myData.kelvora.tmp"; }
    std::filesystem::path backupFile() const { return dir.path() / "myData.kelvora.bak"; }

    // Creates the components (the start-up read happens here) and starts them.
    void open() {
        scene = std::make_unique<Scene>(host);
        scene->provide(std::shared_ptr<const Tables>(tables));
        scene->add<PlayerManager>();
        scene->add<PlayerSaveProgress>();
        scene->add<AutoSaveManager>();
        scene->add<ExitGame>();
        scene->add<GengXin>();
        scene->start();
    }
    void close() {
        if (scene) {
            scene->finishBackgroundWork();
            scene.reset();
        }
    }
    PlayerSaveData& player() const { return scene->get<PlayerManager>().player; }
    PlayerSaveProgress& saver() const { return scene->get<PlayerSaveProgress>(); }
    SystemData onDisk() const { return decodeSaveFile(readWholeFile(mainFile())); }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) {
            scene->frame(dt);
        }
    }
};

// Holds the worker until released (and at the latest when it goes away), so
// a test can act while a save is "running".
class WorkerGate {
  public:
    explicit WorkerGate(Scene& scene) : state_(std::make_shared<State>()) {
        scene.tasks().run(
            [state = state_] {
                std::unique_lock lock(state->mutex);
                state->cv.wait(lock, [&] { return state->open; });
            },
            nullptr);
    }
    ~WorkerGate() { release(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;
    void release() {
        {
            std::lock_guard lock(state_->mutex);
            state_->open = true;
        }
        state_->cv.notify_all();
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
    };
    std::shared_ptr<State> state_;
};

struct Launch {
    PlayerSaveData player;
    std::vector<LogLine> log;
};

// What a new launch of the whole game installs, taken before the scene
// starts (the start of play would move logoutTime on). Queued work is
// finished before it returns.
inline Launch LoadAsTheGame(const std::filesystem::path& dataDir, DateTime now) {
    ManualHost host(dataDir, std::make_unique<Pcg32Random>(7), now);
    Launch out;
    {
        Scene scene(host);
        buildMainScene(scene, ShippedTables());
        out.player = scene.get<PlayerManager>().player;
        scene.finishBackgroundWork();
    }
    out.log = host.logLines();
    return out;
}

inline bool mentions(const std::vector<LogLine>& log, std::string_view text) {
    for (const LogLine& l : log) {
        if (l.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace kelvora::testing
