/*
 * Plays a game session for a set number of days and answers a JSON report on it. Online stretches
 * run as ticks, in which frames pass and then the player models act; between stretches the clock
 * jumps ahead while the game is paused. The replay script gets a line for a frame, pause or clock
 * move just before it happens. Stock changes are booked before the next cause can act, since the
 * ledger sees differences between readings and not their origin. Sessions are compared start to
 * end to count how many brought something new.
 */
#include "lab/LabRun.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

#include <fmt/format.h>

#include "lab/Models.h"
#include "lab/Progress.h"

namespace kelvora::lab {
namespace {

// What a player sees as new at the end of a session: counted at its start and end.
struct Novelty {
    // The totals below are compared as sums, and since() looks for a rise alone, so a total that
    // went down is not reported as new.
    int cleared = 0;
    int64_t rebirths = 0;
    int32_t samsara = 0;
    int64_t artifactLevels = 0;
    int64_t codexLevels = 0;
    // Bare addresses to compare by, with null for an empty slot; they keep no piece alive.
    std::vector<const ZhuangBeiData*> worn;  // sorted

    static Novelty of(const PlayerSaveData& record) {
        Novelty n;
        for (const uint8_t cell : record.diTuData.mapJiLu.cells()) {
            n.cleared += cell;
        }
        n.rebirths = record.zhuanShengData.reincarnationCnt;
        n.samsara = record.zhuanShengData.lunHuiCnt;
        for (const ShenQiData& a : record.playerShenQiData) {
            n.artifactLevels += a.shenQiLv;
        }
        for (const auto& [id, e] : record.playerTuJianData) {
            n.codexLevels += e.shuLianDuLv;
        }
        for (const ZhuangBeiPtr& piece : record.playerZhuangBeiLanData) {
            n.worn.push_back(piece.get());
        }
        // since() finds pieces by binary search, which needs this order.
        std::sort(n.worn.begin(), n.worn.end());
        return n;
    }

    // The kinds of new thing since `before`, by name.
    std::vector<std::string> since(const Novelty& before) const {
        std::vector<std::string> what;
        if (cleared > before.cleared) {
            what.emplace_back("floor");
        }
        if (rebirths > before.rebirths) {
            what.emplace_back("rebirth");
        }
        if (samsara > before.samsara) {
            what.emplace_back("samsara");
        }
        if (artifactLevels > before.artifactLevels) {
            what.emplace_back("artifact");
        }
        if (codexLevels > before.codexLevels) {
            what.emplace_back("codex");
        }
        // One unknown piece is enough, so the kind is named once however many were swapped. A
        // piece moved to another slot is not new, as the lookup ignores slots.
        for (const ZhuangBeiData* piece : worn) {
            if (piece != nullptr &&
                !std::binary_search(before.worn.begin(), before.worn.end(), piece)) {
                what.emplace_back("piece");
                break;
            }
        }
        return what;
    }
};

// Goals the player can take at once when a session ends, beyond the next
// floor: a rebirth the level allows, a codex level, an artifact the gold buys.
std::vector<std::string> GoalsInReach(const LabPlayer& player) {
    const PlayerSaveData& record = player.record();
    std::vector<std::string> goals;
    // The level asked for grows by 100 with each rebirth: 100 with none done, 400 after three.
    if (record.playerData.level >=
        static_cast<float>(record.zhuanShengData.reincarnationCnt * 100 + 100)) {
        goals.emplace_back("rebirth");
    }
    for (const auto& [id, e] : record.playerTuJianData) {
        if (codexLevelReady(e)) {
            goals.emplace_back("codex");
            break;
        }
    }
    // The price matters while fewer artifacts are owned than the table lists; with as many as
    // that, gold is no goal.
    if (record.playerShenQiData.size() < player.tables().shenQiExcelData.size()) {
        for (const ShangPinData& row : player.tables().shangPinExcelData) {
            if (row.shangPinId == 50204 && record.yongJiuZiYuanData.jinBi >= row.shangPinMoney) {
                goals.emplace_back("artifact");
            }
        }
    }
    return goals;
}

// Sessions are online stretches, cut into hours when longer.
constexpr double kSessionSeconds = 3600;
// Length of a report window; a session belongs to the window it began in.
constexpr double kWindowDays = 30;

// Drives the session and writes down what it does, so the replay script
// holds every frame, press, pause and clock move in order.
class Run {
  public:
    // Members are built in the order they are declared, and player_ takes a reference to replay_,
    // so replay_ has to stay declared above it. A bad model name throws here, before the first
    // frame.
    Run(GameSession& session, const LabOptions& options)
        : session_(session),
          options_(options),
          replay_(options.replay),
          player_(session, replay_, static_cast<double>(session.host().localNow().ticks())),
          models_(makeModels(options.model)),
          progress_(options.seriesEvery),
          end_(options.days * 86400) {
        // Sets the baseline. Without it the first booking would count the whole starting stock as
        // income.
        ledger_.start(player_.record());
        // The player is handed the address of a member, so a Run must not be copied or moved while
        // it plays.
        player_.keepLedger(&ledger_);
    }

    // Alternates stretch and pause until the end time. A schedule without offline time plays as
    // one stretch over the whole run.
    nlohmann::json play() {
        if (options_.csv != nullptr) {
            *options_.csv << csvHeader() << '\n';
        }
        launched();
        const Schedule& schedule = options_.schedule;
        while (player_.now() < end_) {
            const double stretchEnd = schedule.offlineSeconds > 0
                                          ? std::min(end_, player_.now() + schedule.onlineSeconds)
                                          : end_;
            openSession();
            // The small slack absorbs rounding in the clock, which could otherwise ask for one
            // more tick of almost no length. The last tick is cut to fit: 25 seconds play as 10,
            // 10 and 5.
            while (player_.now() < stretchEnd - 1e-9) {
                tick(std::min(kModelTick, stretchEnd - player_.now()));
                // Splits a long stretch by the hour, but not at its very end: a stretch of 7200
                // seconds closes one session here at 3600 and the second after the loop, so no
                // empty third session is counted.
                if (player_.now() - sessionFrom_ >= kSessionSeconds - 1e-9 &&
                    player_.now() < stretchEnd - 1e-9) {
                    closeSession();
                    openSession();
                }
            }
            closeSession();
            if (schedule.offlineSeconds > 0 && player_.now() < end_) {
                away(std::min(schedule.offlineSeconds, end_ - player_.now()));
            }
        }
        // The order matters: observe may still open a new stall, finish closes the open one, and
        // the report reads just the closed ones.
        progress_.observe(player_);
        writeRows();
        progress_.finish(player_);
        replay_.flush();
        return report();
    }

  private:
    void openSession() {
        sessionFrom_ = player_.now();
        sessionStart_ = Novelty::of(player_.record());
    }

    void closeSession() {
        // A session that began on day 45 gives 45 / 30 = 1.5, so window 1. Windows skipped on the
        // way are added with zero counts.
        const auto window = static_cast<size_t>(sessionFrom_ / 86400 / kWindowDays);
        if (windows_.size() <= window) {
            windows_.resize(window + 1);
        }
        Window& w = windows_[window];
        ++w.sessions;
        const std::vector<std::string> what = Novelty::of(player_.record()).since(sessionStart_);
        // Counts the session once, while the map below counts each kind: a session with a new
        // floor and a new piece adds one here and one to both kinds.
        if (!what.empty()) {
            ++w.withNew;
        }
        for (const std::string& kind : what) {
            ++w.what[kind];
        }
        const std::vector<std::string> goals = GoalsInReach(player_);
        if (!goals.empty()) {
            ++w.goalInReach;
        }
        for (const std::string& kind : goals) {
            ++w.goals[kind];
        }
    }

    // The share keeps three decimals, so 2 sessions of 3 give 0.667. A window without sessions
    // answers 0 instead of dividing by zero.
    nlohmann::json sessions() const {
        nlohmann::json out = nlohmann::json::array();
        for (size_t i = 0; i < windows_.size(); ++i) {
            const Window& w = windows_[i];
            out.push_back(
                {{"fromDay", static_cast<double>(i) * kWindowDays},
                 {"sessions", w.sessions},
                 {"withNew", w.withNew},
                 {"share",
                  w.sessions > 0 ? std::round(1000.0 * w.withNew / w.sessions) / 1000 : 0.0},
                 {"new", w.what},
                 {"goalInReach", w.goalInReach},
                 {"goals", w.goals}});
        }
        return out;
    }

    // A launch, or the next one after a restart: the engine's first pause
    // notification, then the offline toggle the player keeps on.
    void launched() {
        // After a restart, this books what loading changed to the time away, before the toggle
        // press and the models can change stock themselves.
        ledger_.book(player_.record(), "away");
        // Looked up again at each launch; tick uses this pointer until the next one.
        fight_ = session_.scene().find<Fight>();
        player_.launched();
        replay_.line("pause off");
        session_.scene().notifyPause(false);
        player_.press("Fight.liXianToggle", {"on"});
        progress_.observe(player_);
        writeRows();
        for (const auto& model : models_) {
            model->act(player_);
        }
        progress_.rememberPieces(player_);
    }

    // Time moves in whole frames: 10 seconds at 0.05 are 200 frames. A remainder shorter than half
    // a frame still plays one, so the clock moves on and the loop in play can end.
    void tick(double seconds) {
        const auto frames = std::max<long long>(1, std::llround(seconds / options_.frame));
        const DiTuData& place = player_.record().diTuData;
        for (long long i = 0; i < frames; ++i) {
            // The place must be handed over before the frame, which may move the hero; after it
            // the floor just fought on could be lost.
            progress_.beforeFrame(fight_, place);
            replay_.frame(options_.frame);
            session_.frame(options_.frame);
            progress_.afterFrame(player_, fight_, options_.frame);
        }
        // Books the frames' gains before the models act, or their presses would be mixed with what
        // play earned. Rows due now likewise show the state before the models' turn.
        ledger_.book(player_.record(), "play");
        progress_.observe(player_);
        writeRows();
        const int64_t presses = player_.presses();
        for (const auto& model : models_) {
            model->act(player_);
        }
        // What the models did (a rebirth, a bought piece) is placed at this tick.
        if (player_.presses() != presses) {
            progress_.observe(player_);
        }
        // Comes last, so the next tick compares against what is held after the models acted.
        progress_.rememberPieces(player_);
    }

    // The phone is put away: pause (which saves), time passes, and the game
    // resumes, or is launched anew on another day.
    void away(double seconds) {
        // The number of the local calendar day, not a span of 24 hours: two hours away from 23:00
        // lead to a restart, two hours from 10:00 to a plain resume.
        const int64_t dayBefore = session_.host().localNow().ticks() / DateTime::kTicksPerDay;
        replay_.line("pause on");
        session_.scene().notifyPause(true);
        replay_.line("save");
        session_.saveAndWait();
        replay_.line(fmt::format("wait {}", seconds));
        session_.host().advance(seconds);
        // Books what the clock move itself changed, so that rows that fell due during the pause
        // include it. What the resume brings is booked separately below.
        ledger_.book(player_.record(), "away");
        writeRows();
        if (session_.host().localNow().ticks() / DateTime::kTicksPerDay != dayBefore) {
            replay_.line("restart");
            session_.restart();
            launched();
        } else {
            replay_.line("pause off");
            session_.scene().notifyPause(false);
            ledger_.book(player_.record(), "away");
        }
    }

    // Several rows can be due at once: eight hours away with hourly rows write eight. They show
    // the same state under their own due times, and the first takes all pending flows and drops,
    // leaving zeros for the rest. The loop runs even without output streams, because the report
    // needs the last row.
    void writeRows() {
        while (progress_.seriesDue(player_)) {
            SeriesRow row = progress_.row(player_);
            row.ledger = ledger_.takeRow();
            if (options_.series != nullptr) {
                *options_.series << toJson(row).dump() << '\n';
            }
            if (options_.csv != nullptr) {
                *options_.csv << csvLine(row) << '\n';
            }
            last_ = row;
            // Must follow the use of the row, as row() labels it with the due time that this call
            // moves on.
            progress_.rowWritten();
        }
    }

    nlohmann::json report() {
        nlohmann::json milestones = nlohmann::json::array();
        for (const Milestone& m : progress_.milestones()) {
            nlohmann::json entry = {
                {"key", m.key}, {"seconds", m.seconds}, {"onlineSeconds", m.onlineSeconds}};
            // Merges the detail's fields into the entry itself. The detail has to be an object,
            // since update throws on null; reach fills in a place where none was given.
            entry.update(m.detail);
            milestones.push_back(std::move(entry));
        }
        nlohmann::json stalls = nlohmann::json::array();
        for (const Stall& s : progress_.longestStalls(kStalls)) {
            stalls.push_back({{"from", s.from},
                              {"to", s.to},
                              {"seconds", s.to - s.from},
                              {"onlineSeconds", std::round(s.onlineSeconds * 1000) / 1000},
                              {"map", s.map},
                              {"area", s.area},
                              {"nanDu", s.nanDu},
                              {"level", s.level}});
        }
        // The last row is null in the report when the run ended before any row was due.
        return {{"model", options_.model},
                {"schedule", options_.schedule.text},
                {"days", options_.days},
                {"presses", player_.presses()},
                {"milestones", std::move(milestones)},
                {"stalls", std::move(stalls)},
                {"ledger", ledger_.channels()},
                {"sessions", sessions()},
                {"last", last_ ? toJson(*last_) : nlohmann::json()}};
    }

    static constexpr size_t kStalls = 5;

    GameSession& session_;
    // Held by reference, as is the session, so both must outlive the Run.
    const LabOptions& options_;
    ReplayScript replay_;
    LabPlayer player_;
    std::vector<std::unique_ptr<PlayerModel>> models_;
    Progress progress_;
    Ledger ledger_;
    struct Window {
        int sessions = 0;
        int withNew = 0;
        int goalInReach = 0;
        std::map<std::string, int> what;
        std::map<std::string, int> goals;
    };
    std::vector<Window> windows_;
    double sessionFrom_ = 0;
    Novelty sessionStart_;
    double end_;
    // Null until the first launched().
    const Fight* fight_ = nullptr;
    std::optional<SeriesRow> last_;
};

}  // namespace

// The Run is a temporary that lives until play() has answered, well within the lifetime of both
// arguments.
nlohmann::json runLab(GameSession& session, const LabOptions& options) {
    return Run(session, options).play();
}

}  // namespace kelvora::lab
