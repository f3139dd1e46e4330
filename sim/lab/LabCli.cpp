/*
 * Turns command-line options, or one named run of a suite file, into the LabOptions that runLab
 * plays. The calls go in order: addOptions binds the members, the parser fills them, resolve
 * merges and checks them, and run opens the output files and plays. Values with a default stay
 * optional until resolve, so that "not given" can be told from a given value.
 */
#include "lab/LabCli.h"

#include <cmath>
#include <filesystem>

namespace kelvora::lab {
namespace {

// Creates the file or empties an existing one; binary mode keeps line ends the same on every
// platform.
std::ofstream openOut(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        throw LabError("cannot write " + path);
    }
    return out;
}

// A suite file: shared settings and named runs that may override them.
//   {"days": 90, "schedule": "1h/4h", "seeds": [1, 2, 3, 4],
//    "runs": {"climber": {"model": "climb+rebirth"}}}
nlohmann::json suiteRun(const std::string& path, const std::string& name) {
    std::ifstream in(path);
    if (!in) {
        throw LabError("cannot read the suite file " + path);
    }
    nlohmann::json suite;
    try {
        suite = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw LabError("suite file " + path + " is not JSON: " + e.what());
    }
    if (!suite.is_object() || !suite.contains("runs") || !suite["runs"].is_object()) {
        throw LabError("suite file " + path + " has no \"runs\" object");
    }
    if (name.empty()) {
        throw LabError("--suite needs --run NAME (one of the suite's runs)");
    }
    if (!suite["runs"].contains(name)) {
        std::string known;
        for (const auto& [key, value] : suite["runs"].items()) {
            known += (known.empty() ? "" : ", ") + key;
        }
        throw LabError("suite file " + path + " has no run \"" + name + "\" (runs: " + known + ")");
    }
    // The run starts as a copy of the shared settings, then its own keys replace theirs. The merge
    // is shallow: a run with its own "seeds" list gets that list alone, not both joined. With the
    // example above, "climber" ends up with days 90, schedule 1h/4h and its own model.
    nlohmann::json run = suite;
    run.erase("runs");
    const auto& own = suite["runs"][name];
    if (!own.is_object()) {
        throw LabError("run \"" + name + "\" of " + path + " is not an object");
    }
    run.update(own);
    return run;
}

// An absent key gives nullopt, so the caller's default applies; a key that is present with the
// wrong type, null included, is an error and not a default.
template <class T>
std::optional<T> setting(const nlohmann::json& run, const char* key, const std::string& path) {
    if (!run.contains(key)) {
        return std::nullopt;
    }
    try {
        return run.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw LabError(std::string("\"") + key + "\" in " + path +
                       " has the wrong type: " + run.at(key).dump());
    }
}

}  // namespace

// The parser writes into these members while parsing, so this object has to outlive the parse. The
// defaults named in the help texts are filled in by resolve.
void LabCli::addOptions(CLI::App& app) {
    app.add_option(
        "--model", model_,
        "Balance lab: play with these models, joined by + (park, climb, ladder, rebirth, "
        "gear, forge, copper, samsara, daily, artifacts, codex, shop; complete is every "
        "one but park, complete-codex all of them but codex)");
    app.add_option("--days", days_, "Balance lab: game days to play (default 1)");
    app.add_option("--schedule", schedule_,
                   "Balance lab: ONLINE/OFFLINE stretches such as 1h/4h, or always (default)");
    app.add_option("--series", series_,
                   "Balance lab: write the time series here as JSON Lines, and a CSV beside it");
    app.add_option("--series-every", seriesMinutes_,
                   "Balance lab: game minutes between two series rows (default 60)");
    app.add_option("--replay", replay_,
                   "Balance lab: write the run as a QA console script that plays it again");
    app.add_option("--suite", suite_, "Balance lab: a suite file; with --run, one of its runs");
    app.add_option("--run", runName_, "Balance lab: the run of --suite to play");
}

void LabCli::resolve() {
    if (!suite_.empty()) {
        // Only these three clash with a suite; the series and replay options may still come from
        // the command line.
        if (model_ || days_ || schedule_) {
            throw LabError(
                "--suite takes model, days and schedule from the file; drop --model, "
                "--days and --schedule");
        }
        const nlohmann::json run = suiteRun(suite_, runName_);
        model_ = setting<std::string>(run, "model", suite_);
        if (!model_) {
            throw LabError("run \"" + runName_ + "\" of " + suite_ + " names no model");
        }
        days_ = setting<double>(run, "days", suite_);
        schedule_ = setting<std::string>(run, "schedule", suite_);
        clock_ = setting<std::string>(run, "clock", suite_);
        // Here the command line wins: the file's interval counts only when --series-every was not
        // given.
        if (!seriesMinutes_) {
            seriesMinutes_ = setting<double>(run, "seriesEveryMinutes", suite_);
        }
    } else if (!runName_.empty()) {
        throw LabError("--run needs --suite FILE");
    }
    // A model is what makes a lab run. The suite branch has already insisted on one, so only a run
    // without --suite can be inactive.
    active_ = model_.has_value();
    if (!active_) {
        if (days_ || schedule_ || !series_.empty() || seriesMinutes_ || !replay_.empty()) {
            throw LabError(
                "--days, --schedule, --series, --series-every and --replay need --model");
        }
        return;
    }
    // The models built here are thrown away; the call is made for the LabError it throws on an
    // unknown name.
    makeModels(*model_);  // names checked before anything is played
    options_.model = *model_;
    options_.days = days_.value_or(1);
    // NaN would slip through the comparison with zero alone, since NaN <= 0 is false.
    if (!std::isfinite(options_.days) || options_.days <= 0) {
        throw LabError("--days must be a number of days greater than zero");
    }
    options_.schedule = parseSchedule(schedule_.value_or("always"));
    const double minutes = seriesMinutes_.value_or(60);
    if (!std::isfinite(minutes) || minutes <= 0) {
        throw LabError("--series-every must be game minutes greater than zero");
    }
    // Kept in game seconds: the default 60 minutes become 3600.
    options_.seriesEvery = minutes * 60;
    // Swapping the extension for ".csv" would give the same path again, and both streams would
    // write to one file.
    if (std::filesystem::path(series_).extension() == ".csv") {
        throw LabError("--series names the JSON Lines file; its CSV is written beside it");
    }
}

// The streams are declared outside the branches because options_ holds only their addresses, which
// must stay valid until runLab returns. An output file that cannot be opened throws before
// anything is played.
nlohmann::json LabCli::run(GameSession& session) {
    std::ofstream series;
    std::ofstream csv;
    std::ofstream replay;
    if (!series_.empty()) {
        series = openOut(series_);
        csv = openOut(std::filesystem::path(series_).replace_extension(".csv").string());
        options_.series = &series;
        options_.csv = &csv;
    }
    if (!replay_.empty()) {
        replay = openOut(replay_);
        options_.replay = &replay;
    }
    return runLab(session, options_);
}

}  // namespace kelvora::lab
