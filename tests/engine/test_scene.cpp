/*
 * Checks how a Scene builds, starts and drives its controllers, and how it shares services by
 * type. Controllers are created when added and started together by start(); from then on frame()
 * runs their fixed steps and updates and delivers finished background work. A shared Journal
 * records the order of events, so it has to be provided before a controller that writes to it is
 * added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ManualHost.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

// Writes its creation and start to the journal but only counts frame hooks, so a test can read
// order and number apart.
class Recorder : public Controller {
  public:
    Recorder(Scene& scene, std::string name) : Controller(scene), name_(std::move(name)) {
        scene.get<Journal>().lines.push_back(name_ + ".created");
    }
    void Start() override { scene().get<Journal>().lines.push_back(name_ + ".start"); }
    void FixedUpdate(float) override { ++fixedSteps; }
    void Update(float) override { ++updates; }
    int fixedSteps = 0;
    int updates = 0;

  private:
    std::string name_;
};

// A type of its own, because a scene takes one controller per type. It adds no hooks, which makes
// it a case of inherited ones.
class Second : public Recorder {
  public:
    explicit Second(Scene& scene) : Recorder(scene, "second") {}
};

ManualHost makeHost() {
    // The random source has nothing scripted, so an unexpected draw throws.
    return ManualHost("/tmp", std::make_unique<ScriptedRandom>(),
                      DateTime::parse("2026-01-01T00:00:00").value());
}

TEST(Scene, CreatesInOrderThenStartsInOrder) {
    auto host = makeHost();
    Scene scene(host);
    auto journal = std::make_shared<Journal>();
    scene.provide(journal);
    scene.add<Recorder>("first");
    scene.add<Second>();
    scene.start();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"first.created", "second.created",
                                                        "first.start", "second.start"}));
    EXPECT_EQ(&scene.get<Journal>(), journal.get());
    // An unknown type gives null from find, while adding the same type twice throws.
    EXPECT_EQ(scene.find<int>(), nullptr);
    EXPECT_THROW(scene.add<Second>(), std::logic_error);
}

TEST(Scene, FixedStepsFollowScaledTime) {
    auto host = makeHost();
    Scene scene(host);
    scene.provide(std::make_shared<Journal>());
    auto& r = scene.add<Recorder>("r");
    scene.start();
    for (int i = 0; i < 10; ++i) {
        scene.frame(0.05);  // 0.5 s at 0.02 s steps
    }
    // Ten frames of 0.05 s make 0.5 s, and 0.5 / 0.02 = 25 steps. At time scale 0 the next frame
    // adds neither steps nor time.
    EXPECT_EQ(r.fixedSteps, 25);
    EXPECT_EQ(r.updates, 10);
    scene.setTimeScale(0);
    scene.frame(0.05);
    EXPECT_EQ(r.fixedSteps, 25);
    EXPECT_NEAR(scene.time(), 0.5, 1e-9);
}

// Frames call only the controllers with hooks of their own, so a hook that
// comes from a base class must still count, in creation order.
TEST(Scene, FrameHooksReachInheritedOverridesInCreationOrder) {
    auto host = makeHost();
    Scene scene(host);
    auto journal = std::make_shared<Journal>();
    scene.provide(journal);
    struct Quiet : Controller {
        using Controller::Controller;
    };
    struct Updating : Controller {
        Updating(Scene& s, std::string name) : Controller(s), name_(std::move(name)) {}
        void Update(float) override { scene().get<Journal>().lines.push_back(name_); }
        std::string name_;
    };
    struct Inherited : Updating {
        explicit Inherited(Scene& s) : Updating(s, "inherited") {}
    };
    scene.add<Updating>("first");
    scene.add<Quiet>();
    auto& second = scene.add<Second>();
    scene.add<Inherited>();
    scene.start();
    // Drops the lines from creation and start, leaving only those of the frame.
    journal->lines.clear();
    scene.frame(0.05);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"first", "inherited"}));
    EXPECT_EQ(second.updates, 1);
    // 0.05 s holds two whole steps of 0.02 s; Second only counts its hooks, so it is missing from
    // the journal lines above.
    EXPECT_EQ(second.fixedSteps, 2);
}

TEST(Scene, WorkerCompletionResumesOnTheMainThreadAtTheNextFrame) {
    auto host = makeHost();
    Scene scene(host);
    scene.start();
    int finished = 0;
    scene.tasks().run([] {}, [&](std::exception_ptr) { ++finished; });
    // Waits for the worker without running its completion. That is left to the next frame, so
    // callbacks can touch scene state without locks.
    scene.tasks().waitIdle();
    EXPECT_EQ(finished, 0);
    scene.frame(0.02);
    EXPECT_EQ(finished, 1);
}

TEST(Scene, ConstServicesAreReachedAsConst) {
    auto host = makeHost();
    Scene scene(host);
    const auto tables = std::make_shared<const Journal>(Journal{{"row"}});
    // Provided through a pointer to const, the service is looked up under the const type as well.
    scene.provide(tables);
    EXPECT_EQ(scene.get<const Journal>().lines.front(), "row");
}

}  // namespace
}  // namespace kelvora
