// kelvora-sim saving after every frame is killed with SIGKILL at random
// moments; after each kill the game's own reader must find a save that is
// at least as new as the last write the killed process reported done.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/ManualHost.h"
#include "engine/Random.h"
#include "support/Scenes.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

using Clock = std::chrono::steady_clock;

// Prints whole seconds only; a fraction is lost. The launches below therefore add a full second: a
// save at 08:00:05.7 leads to 08:00:06.7, passed on as 08:00:06, which is still later than the
// save.
std::string clockText(DateTime t) {
    const CalendarFields f = t.fields();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", f.year, f.month, f.day, f.hour,
                       f.minute, f.second);
}

// A process and the read end of its output pipe. Nothing here cleans up by itself: the caller has
// to close the descriptor and wait for the process.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child spawnSim(const std::filesystem::path& dataDir, DateTime start, uint64_t seed) {
    int fds[2];
    // Both pipe ends close on exec, but the dup2 copies do not inherit that flag, so only stdout
    // and stderr stay open in the simulator.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The strings are built before the fork, so the child allocates nothing between fork and exec.
    // The argument array only points into them.
    const std::string dir = dataDir.string();
    const std::string clock = clockText(start);
    const std::string seedText = std::to_string(seed);
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        const char* argv[] = {KELVORA_SIM,    "--data-dir", dir.c_str(),      "--clock",
                              clock.c_str(),  "--seed",     seedText.c_str(), "--continuous-save",
                              "--auto-climb", "on",         "--frame",        "0.5",
                              nullptr};
        ::execv(KELVORA_SIM, const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Collects whole lines from the child until the deadline.
void readUntil(int fd, Clock::time_point deadline, std::string& buffer) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The cast drops fractions, so less than a millisecond left counts as time up.
        if (left <= 0) {
            return;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) {
            return;
        }
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // Zero means end of file, which comes once no process holds the write end. That is why the
        // parent closes its own copy after the fork.
        if (n <= 0) {
            return;
        }
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

// The newest logoutTime among the "save completed N TICKS" lines.
std::optional<int64_t> lastReported(const std::string& output) {
    std::optional<int64_t> last;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        int n = 0;
        long long ticks = 0;
        // Both numbers must parse, so other output is skipped. Later lines overwrite earlier ones,
        // and no match at all leaves the result empty.
        if (std::sscanf(line.c_str(), "save completed %d %lld", &n, &ticks) == 2) {
            last = ticks;
        }
    }
    return last;
}

TEST(CrashSafety, SigkillAtRandomMomentsNeverLosesACompletedSave) {
    constexpr int kKills = 200;
    // A guard against a hung loop, not a speed target: a run takes 2-3 min.
    const auto budget = std::chrono::minutes(8);
    // One directory serves all the runs, so each launch starts from whatever files the previous
    // kill left behind.
    testing::TempDir dir;
    // The fixed seed repeats the drawn delays, not the exact point at which a kill lands.
    Pcg32Random draws(20260101);

    DateTime clock = testing::kStart;
    // Kept across runs: a run killed before it reports anything must still not lose what an
    // earlier run reported.
    std::optional<int64_t> lastDone;
    int64_t createTicks = -1;
    int kills = 0, exitedEarly = 0, fromTemp = 0, fromBackup = 0, killedBeforeASave = 0;
    const auto started = Clock::now();

    while (kills < kKills) {
        ASSERT_LT(Clock::now() - started, budget) << "only " << kills << " kills in the budget";
        const Child child = spawnSim(dir.path(), clock, static_cast<uint64_t>(kills + 1));
        // Most kills land within 150 ms after the run's first reported write,
        // among encoding, the temporary file and the renames; every tenth
        // lands anywhere from the launch on, loading included.
        std::string output;
        if (kills % 10 == 9) {
            readUntil(child.out, Clock::now() + std::chrono::milliseconds(draws.rangeInt(0, 600)),
                      output);
        } else {
            const auto launchDeadline = Clock::now() + std::chrono::seconds(10);
            // The short slices notice the first report within about 5 ms, so the random delay that
            // follows starts close to it.
            while (output.find("save completed") == std::string::npos &&
                   Clock::now() < launchDeadline) {
                readUntil(child.out, Clock::now() + std::chrono::milliseconds(5), output);
            }
            readUntil(child.out, Clock::now() + std::chrono::milliseconds(draws.rangeInt(0, 150)),
                      output);
        }
        // Signalling a process that has exited but has not been waited for also succeeds, so the
        // wait status decides whether this round counts as a kill.
        const bool killed = ::kill(child.pid, SIGKILL) == 0;
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        // Reports already in the pipe outlive the process. Without this last read, a completed
        // save could be missed and the check below would ask for too little.
        readUntil(child.out, Clock::now() + std::chrono::milliseconds(200), output);
        ::close(child.out);
        if (killed && WIFSIGNALED(status)) {
            ++kills;
        } else {
            ++exitedEarly;
            // Only a clean exit is tolerated. A failed exec ends with 127 and stops the test here.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "kelvora-sim failed on its own (status " << status << "):\n"
                << output;
        }
        const auto reported = lastReported(output);
        if (reported) {
            lastDone = reported;
        } else {
            ++killedBeforeASave;
        }

        // The next launch, one second after the newest possible save.
        clock = DateTime::fromTicks(std::max(clock.ticks(), lastDone.value_or(0))).addSeconds(1.0);
        const auto loaded = testing::LoadAsTheGame(dir.path(), clock);
        ASSERT_FALSE(testing::mentions(loaded.log, "Failed to deserialize player data."))
            << "after kill " << kills;
        ASSERT_FALSE(testing::mentions(loaded.log, "moved aside")) << "after kill " << kills;
        fromTemp += testing::mentions(loaded.log, "recovered from the temporary file") ? 1 : 0;
        fromBackup += testing::mentions(loaded.log, "recovered from the backup") ? 1 : 0;
        // Until a first write has been reported, a new blank game is a legitimate result.
        if (lastDone) {
            ASSERT_FALSE(testing::mentions(loaded.log, "New save data created"))
                << "a blank game replaced the save after kill " << kills;
            // Newer is allowed, because a save can be in place before its line is printed.
            ASSERT_GE(loaded.player.logoutTime.ticks(), *lastDone)
                << "the loaded save is older than the last completed write, kill " << kills;
        }
        // The first load fixes the creation time. Any later difference means that another game
        // took the save's place.
        if (createTicks < 0) {
            createTicks = loaded.player.createTime.ticks();
        }
        ASSERT_EQ(loaded.player.createTime.ticks(), createTicks)
            << "a different game after kill " << kills;
        // The clock never runs back between launches.
        clock = DateTime::fromTicks(std::max(clock.ticks(), loaded.player.logoutTime.ticks()))
                    .addSeconds(1.0);
    }
    // Without a single reported write, the age check above would never have run.
    EXPECT_TRUE(lastDone.has_value());
    const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const std::string summary = fmt::format(
        "kills {} (before any write of that run {}), runs that ended before the kill {}, "
        "recovered from the temporary file {}, from the backup {}, {:.0f} s",
        kills, killedBeforeASave, exitedEarly, fromTemp, fromBackup, seconds);
    std::cout << summary << '\n';
    ::testing::Test::RecordProperty("summary", summary);
}

}  // namespace
}  // namespace kelvora
