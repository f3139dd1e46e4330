// kelvora-sim: the game without a window, for QA, balance runs and servers.
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "SimCloud.h"
#include "SimReport.h"
#include "SimTimeZone.h"
#include "combat/Fight.h"
#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/save/SaveCode.h"
#include "core/tables/Loader.h"
#include "economy/giftcode/LiBao.h"
#include "economy/platform/BuildSettings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/DataLocation.h"
#include "engine/ManualHost.h"
#include "lab/LabCli.h"
#include "shell/console/QaConsole.h"
#include "shell/session/GameSession.h"
#include "shell/start/StartOfPlay.h"

namespace {

// Written by the signal handler and polled between frames by the open-ended loops in main. It is
// atomic because the handler can interrupt the program at any instruction.
std::atomic<bool> g_stop{false};

// Does no more than set the flag, since little else is allowed inside a signal handler. The saving
// happens in main, after the loop has seen the flag and ended.
extern "C" void onSignal(int /*signal*/) {
    g_stop.store(true);
}

// Takes XDG_DATA_HOME, then HOME, then the working directory. A variable that is set but empty
// counts as unset, so it cannot yield a relative path. With HOME=/home/qa and no XDG_DATA_HOME the
// result is /home/qa/.local/share/kelvora. The folder is not created here; main does that once the
// options have been checked.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "kelvora";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "kelvora";
    }
    return std::filesystem::current_path() / "kelvora-data";
}

// Wall-clock time in the zone the process has when this is called, cut to whole seconds. Fields
// that fromFields does not accept give a default DateTime instead of an error.
kelvora::DateTime systemLocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    kelvora::CalendarFields f;
    // std::tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2 and leaves
    // as 2024 and 3.
    f.year = local.tm_year + 1900;
    f.month = local.tm_mon + 1;
    f.day = local.tm_mday;
    f.hour = local.tm_hour;
    f.minute = local.tm_min;
    f.second = local.tm_sec;
    return kelvora::DateTime::fromFields(f).value_or(kelvora::DateTime());
}

// Presses the redeem button and plays frames (a few milliseconds of wall
// time apart) until the answer came, bounded by the transfer's own timeout.
void RedeemGiftCode(kelvora::GameSession& session, const std::string& code, double frame) {
    kelvora::Scene& scene = session.scene();
    scene.actions().press("LiBao.DuiHuan", {code});
    auto& panel = scene.get<kelvora::LiBao>();
    // Build settings may be absent; the limit is then 15000 + 2000 = 17000 ms. The two extra
    // seconds let the transfer run into its own timeout first, so the panel can show that outcome
    // before this loop gives up.
    const auto* settings = scene.find<const kelvora::BuildSettings>();
    const int64_t limitMs =
        (settings != nullptr ? settings->giftCodeTotalTimeoutMs : 15'000) + 2'000;
    // Counts the sleeps and not the time spent in frames, so the real wait can be longer than
    // limitMs. At 17000 ms the loop plays at most 3400 frames, which at the default 0.05 s is 170
    // seconds of game time.
    for (int64_t waited = 0; panel.view().busy && waited < limitMs; waited += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        session.frame(frame);
    }
    // Printed after a timeout as well; the panel JSON then holds whatever state was reached.
    std::cout << panel.PanelJson().dump() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before the options are parsed, so the wall-clock figures include loading the tables
    // and building the session.
    const auto wallStart = std::chrono::steady_clock::now();
    CLI::App app{"Kelvora without a window: plays the game headless, runs QA console scripts."};
    std::string dataDir = defaultDataDir().string();
    std::string tablesDir = kelvora::defaultTablesDir(kelvora::executableDir()).string();
    // Optional because absent and 0 differ: 0 plays no frames, saves and exits, while absent, with
    // no lab or script, plays until a signal comes.
    std::optional<double> gameSeconds;
    double frame = 0.05;
    uint64_t seed = 1;
    std::string clock;
    std::string report;
    std::string script;
    bool printLog = false;
    bool timing = false;
    std::string autoClimb = "off";
    bool continuousSave = false;
    std::string buildSettingsFile;
    std::string storeAccount;
    std::string redeemCode;
    std::optional<double> saveIntervalWall;
    app.add_option("--data-dir", dataDir, "Where the save file lives");
    app.add_option("--tables", tablesDir,
                   "Folder of the design tables (default: share/kelvora/tables beside the "
                   "program)");
    app.add_option("--game-seconds", gameSeconds,
                   "Play this many game seconds as fast as possible, then save and exit")
        ->check(CLI::Range(0.0, kelvora::GameSession::kMaxPlaySeconds));
    app.add_option("--frame", frame, "Frame length in seconds")
        ->check(CLI::Range(kelvora::GameSession::kMinFrame, kelvora::GameSession::kMaxFrame));
    // Without the check "-1" would wrap round to 2^64 - 1.
    app.add_option("--seed", seed, "Seed of the game's random source")
        ->check(CLI::Validator(
            [](std::string& text) {
                // A CLI validator answers with the error text; an empty string accepts the value.
                if (text.find('-') != std::string::npos) {
                    return std::string("must be 0 or more");
                }
                // A number past 2^64 - 1 would be clamped without a word.
                uint64_t n = 0;
                const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
                // Judges overflow alone: 18446744073709551616 is refused here, while text that is
                // no number at all passes on to the conversion to uint64_t that CLI11 does itself.
                return result.ec == std::errc::result_out_of_range
                           ? std::string("must be a whole number from 0 to 2^64 - 1")
                           : std::string();
            },
            "0 or more"));
    std::string timeZone;
    app.add_option("--time-zone", timeZone,
                   "Zone of the clock (Europe/Berlin; default TZ): offline time is real time "
                   "across a daylight-saving change, as on a device")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The C library runs an unknown name as UTC without a word.
                return kelvora::KnownTimeZone(text) ? std::string()
                                                    : "unknown time zone \"" + text + "\"";
            },
            "ZONE"));
    app.add_option("--clock", clock, "Local clock at start, YYYY-MM-DDTHH:MM:SS (default now)");
    app.add_option("--report", report, "Print a report at the end")->check(CLI::IsMember({"json"}));
    app.add_option("--script", script, "Run a QA console script (- for standard input)");
    app.add_option("--auto-climb", autoClimb, "Climb automatically after victories (on|off)")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--save-interval-wall", saveIntervalWall,
                   "Long balance runs: write the save at most once per this many wall-clock "
                   "seconds; requests in between fold into the next write, the last save is "
                   "always written")
        ->check(CLI::PositiveNumber);
    app.add_flag("--continuous-save", continuousSave,
                 "Save after every frame, as fast as possible, until killed or --game-seconds; "
                 "prints \"save completed N TICKS\" once each write is on disk");
    std::string exportSave;
    std::string importSave;
    // The pointer is kept so that --import-save can exclude this option; giving both is then a
    // parse error.
    auto* exportOption =
        app.add_option("--export-save", exportSave,
                       "Write the save (after a fresh write) as a save code to FILE, then exit");
    app.add_option("--import-save", importSave,
                   "Check the save code in FILE, show what it holds and make it the save (the "
                   "current one is kept as myData.kelvora.before-import-<date>-<time>), then exit")
        ->excludes(exportOption);
    app.add_flag("--log", printLog, "Print the combat log (rich-text tags stripped)");
    app.add_flag("--timing", timing,
                 "Add wall-clock figures to the report (they differ from run to run)");
    app.add_option("--build-settings", buildSettingsFile,
                   "The build settings file (store client id, gift-code service, …)");
    app.add_option("--store-account", storeAccount,
                   "Play logged in with this store account (its open id and union id)");
    app.add_option("--redeem", redeemCode,
                   "Redeem this gift code first: waits for the service's answer and prints the "
                   "gift-code panel as JSON");
    kelvora::SimCloudRequest cloud;
    auto* cloudGroup = app.add_option_group("cloud saves", "One cloud-save operation, then exit");
    // The value is optional: --cloud-link is accepted bare or followed by a code.
    cloudGroup
        ->add_option("--cloud-link", cloud.link,
                     "Link this data folder to a cloud account: a new one, or with the code "
                     "another device shows")
        ->expected(0, 1)
        ->default_str("");
    cloudGroup->add_flag("--cloud-link-code", cloud.linkCode,
                         "Show a one-time code that links a second device to this account");
    cloudGroup->add_flag("--cloud-upload", cloud.upload, "Upload the save as a new version");
    cloudGroup->add_flag("--cloud-list", cloud.list, "List the account's versions");
    cloudGroup->add_option("--cloud-restore", cloud.restore,
                           "Make this version the save (checked as an import; the current save "
                           "is kept as myData.kelvora.before-cloud-<date>-<time>)");
    // At most one cloud operation per run. The lower bound of 0 keeps ordinary runs, which name
    // none, valid.
    cloudGroup->require_option(0, 1);
    kelvora::lab::LabCli lab;
    // The lab registers its options on the same app, so this has to come before parse; otherwise
    // they would be refused as unknown.
    lab.addOptions(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help answers 0; every bad option is 1, as the README says.
        return app.exit(e) == 0 ? 0 : 1;
    }
    // NaN compares false with both ends of a range, so a range check can let it through. The
    // values are therefore tested again here. frame is wrapped in an optional to share the loop
    // with the two that may be absent, and absent ones are skipped.
    for (const auto& [name, value] :
         {std::pair{"--game-seconds", gameSeconds}, std::pair{"--frame", std::optional(frame)},
          std::pair{"--save-interval-wall", saveIntervalWall}}) {
        if (value && !std::isfinite(*value)) {
            std::cerr << name << " must be a finite number\n";
            return 1;
        }
    }

    try {
        // Needs the parsed options, and comes before main creates the data folder, so a refused
        // lab setup ends the run early. The clash with the other ways of playing is thrown as
        // LabError too, so both reach the same handler.
        lab.resolve();
        if (lab.active() && (!script.empty() || gameSeconds || continuousSave)) {
            throw kelvora::lab::LabError(
                "--model plays a lab run; it does not go with --script, --game-seconds or "
                "--continuous-save");
        }
    } catch (const kelvora::lab::LabError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    // An explicit --clock wins over the lab's own. The lab's clock is text as well and goes
    // through the same parsing further down.
    if (clock.empty() && lab.clock()) {
        clock = *lab.clock();
    }

    // A code is checked whole before anything in the data folder is touched.
    std::optional<kelvora::ImportedSave> imported;
    if (!importSave.empty()) {
        std::ifstream in(importSave, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string code((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // A file that cannot be opened sets failbit without eofbit. The iterators then give an
        // empty string, so the stream state is what tells a missing file from an empty one.
        if (!in && !in.eof()) {
            std::cerr << "cannot read the save code " << importSave << '\n';
            return 1;
        }
        try {
            imported = kelvora::DecodeSaveCode(code);
        } catch (const kelvora::SaveCodeError& e) {
            std::cerr << "the save code is refused: " << e.what() << '\n';
            return 1;
        }
    }

    kelvora::DateTime start = systemLocalNow();
    if (!clock.empty()) {
        const auto parsed = kelvora::DateTime::parse(clock);
        if (!parsed) {
            std::cerr << "--clock \"" << clock << "\" is not YYYY-MM-DDTHH:MM:SS\n";
            return 1;
        }
        start = *parsed;
    }

    std::error_code ec;
    // The return value is false for a folder that already exists, which is fine here, so the error
    // code is tested instead.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "cannot create the data directory " << dataDir << ": " << ec.message() << '\n';
        return 1;
    }

    if (tablesDir.empty()) {
        std::cerr << "no design tables beside this program (" << kelvora::kDataFromBinary
                  << "/tables); name them with --tables DIR\n";
        return 1;
    }
    std::shared_ptr<const kelvora::Tables> tables;
    try {
        tables = kelvora::loadTables(tablesDir);
    } catch (const std::exception& e) {
        std::cerr << "cannot load the design tables: " << e.what() << '\n';
        return 1;
    }

    // The seed and the start time enter the game through the host, so both have to be settled by
    // now. The preferences live in the data folder, which was created above.
    kelvora::ManualHost host(
        dataDir, std::make_unique<kelvora::Pcg32Random>(seed), start,
        std::make_unique<kelvora::FilePreferences>(std::filesystem::path(dataDir) / "prefs.json"));
    host.setEcho([](kelvora::LogLevel level, std::string_view text) {
        // Errors go to standard error and lower levels are dropped, so log text does not mix with
        // the JSON that standard output may carry.
        if (level == kelvora::LogLevel::Error) {
            std::cerr << text << '\n';
        }
    });

    kelvora::MainSceneOptions options;
    // The option check lets through "on" and "off" alone, so comparing with one of them is enough.
    options.autoClimb = autoClimb == "on";
    // Needs the host, and its result travels in the options, so it has to sit between building the
    // host and building the session.
    options.timeZone = kelvora::UseTimeZone(timeZone, host);
    if (!buildSettingsFile.empty()) {
        options.buildSettings =
            std::make_shared<const kelvora::BuildSettings>(kelvora::loadBuildSettings(
                buildSettingsFile, [](std::string_view w) { std::cerr << w << '\n'; }));
    }
    if (!storeAccount.empty()) {
        // The single option value fills both ids of the account.
        options.account = std::make_shared<const kelvora::LoggedInAccount>(
            kelvora::LoggedInAccount{kelvora::StoreAccount{storeAccount, storeAccount, "QA"}});
    }
    kelvora::GameSession session(host, tables, options);
    kelvora::SimLogPrinter logPrinter(session, printLog, std::cout);
    // The cards the window shows at start (a fall-back, the clock), each
    // printed once: those of a resume come at the end.
    size_t noticesPrinted = 0;
    // Prints from the first notice not yet shown. With two notices at start the counter stands at
    // 2, and if the list holds three at the end, just the third is printed. This relies on notices
    // being appended and never removed or reordered.
    const auto printNotices = [&] {
        const auto* play = session.scene().find<kelvora::StartOfPlay>();
        const auto lines =
            play ? kelvora::NoticeLines(play->notices()) : std::vector<std::string>{};
        for (; noticesPrinted < lines.size(); ++noticesPrinted) {
            std::cerr << "notice: " << lines[noticesPrinted] << '\n';
        }
    };
    printNotices();
    if (saveIntervalWall) {
        // The pacing reads a steady real clock and not the game's, because game time can run far
        // faster than wall time here. It is set before any play begins.
        session.setSavePacing(
            kelvora::SavePacing{[] {
                                    return std::chrono::duration<double>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                        .count();
                                },
                                *saveIntervalWall});
    }
    // A cloud operation is the whole run: its result becomes the exit code, and import, export,
    // play and report are not reached.
    if (cloud.link || cloud.linkCode || cloud.upload || cloud.list || cloud.restore) {
        return kelvora::RunSimCloud(session, cloud, std::cout, std::cerr);
    }
    if (!exportSave.empty() || imported) {
        auto& saver = session.scene().get<kelvora::PlayerSaveProgress>();
        if (imported) {
            // Printed before the import is tried, so the summary appears even if ImportSave then
            // refuses. ImportSave answers with the reason for a refusal, or with nothing when the
            // save was taken.
            std::cout << kelvora::SaveCodeSummaryText(imported->root.playerSaveDataList.front())
                      << '\n';
            if (const auto refused = saver.ImportSave(*imported)) {
                std::cerr << *refused << '\n';
                return 1;
            }
            session.restart();
            std::cout << "存档已导入\n";
            return 0;
        }
        const std::string code = saver.ExportSaveCode();
        // Waits for the write to finish, so that lastFailure below speaks of a completed save.
        session.saveAndWait();
        std::ofstream out(exportSave, std::ios::binary | std::ios::trunc);
        out << code << '\n';
        // The text may still sit in the stream's buffer, so a full disk can show up as late as
        // this flush. A failed open is caught here too, as its error state persists.
        if (!out.flush()) {
            std::cerr << "cannot write the save code to " << exportSave << '\n';
            return 1;
        }
        // The code file is already complete at this point; the exit code still reports the failed
        // save.
        if (saver.lastFailure()) {
            std::cerr << "the save code is written, but the save failed: " << *saver.lastFailure()
                      << '\n';
            return 1;
        }
        return 0;
    }
    // A logic step ran in a frame that began in a fight and left the step
    // timer at zero.
    std::optional<double> startSeconds;
    const auto* fight = session.scene().find<kelvora::Fight>();
    const auto playFrame = [&] {
        // Read before the frame, because the frame itself can start or end a fight. It also guards
        // the pointer: when fight is null, inFight is false and the test below stops before using
        // it.
        const bool inFight = fight != nullptr && fight->fighting;
        session.frame(frame);
        // Set once, at the first such step. Only the --game-seconds loop plays through playFrame,
        // so other runs leave startSeconds empty.
        if (inFight && fight->logicUpdateTimer == 0 && !startSeconds) {
            startSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        }
    };

    std::optional<nlohmann::json> labReport;
    try {
        if (!redeemCode.empty()) {
            RedeemGiftCode(session, redeemCode, frame);
        }
        if (lab.active()) {
            labReport = lab.run(session);
        }
        if (!script.empty()) {
            kelvora::QaConsole console(session, std::cout, frame);
            if (script == "-") {
                console.run(std::cin);
            } else {
                std::ifstream in(script);
                if (!in) {
                    std::cerr << "cannot read the script " << script << '\n';
                    return 1;
                }
                console.run(in);
            }
        }
        // A script with --game-seconds sets the scene up for the play below.
        if (lab.active() || (!script.empty() && !gameSeconds)) {
            // The lab or the script was the whole run.
        } else if (continuousSave) {
            // Crash tests kill this loop at random moments: a line is printed
            // only once the write it names has replaced the save file.
            std::signal(SIGINT, onSignal);
            std::signal(SIGTERM, onSignal);
            // The small addition makes up for divisions that land just under a whole number: 0.3 /
            // 0.1 gives 2.9999999999999996, which the cast would cut to 2. A partial frame is
            // dropped, so 1.02 s at 0.05 plays 20 frames. -1 means no limit.
            const long long frames =
                gameSeconds ? static_cast<long long>(*gameSeconds / frame + 1e-9) : -1;
            // Writes made before the loop are the baseline, so they are not announced as results
            // of it.
            int written = session.scene().get<kelvora::PlayerSaveProgress>().stats().written;
            for (long long i = 0; !g_stop.load() && (frames < 0 || i < frames); ++i) {
                session.frame(frame);
                logPrinter.flush();
                session.saveAndWait();
                const auto& saver = session.scene().get<kelvora::PlayerSaveProgress>();
                // A round in which the count did not move prints nothing, which keeps one line to
                // a new count.
                if (saver.stats().written != written) {
                    written = saver.stats().written;
                    const auto& player = session.scene().get<kelvora::PlayerManager>().player;
                    // std::endl flushes, so the line has left the process before the next frame;
                    // text left in the buffer would be lost when the process is killed.
                    std::cout << "save completed " << written << ' ' << player.logoutTime.ticks()
                              << std::endl;
                }
            }
        } else if (gameSeconds) {
            // Rounds as in the continuous-save branch: 10 s at 0.05 plays 200 frames.
            const auto frames = static_cast<long long>(*gameSeconds / frame + 1e-9);
            for (long long i = 0; i < frames; ++i) {
                playFrame();
                logPrinter.flush();
            }
        } else {
            std::signal(SIGINT, onSignal);
            std::signal(SIGTERM, onSignal);
            // Deadlines are added up from one starting point instead of sleeping a fixed time
            // after each frame, so the cost of a frame does not slow the game. With a 50 ms step,
            // a frame that takes 80 ms is 30 ms late; the next begins at once and later ones catch
            // up.
            auto next = std::chrono::steady_clock::now();
            const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(frame));
            // The flag is looked at between frames, so a signal lets the current frame finish
            // before the save.
            while (!g_stop.load()) {
                session.frame(frame);
                logPrinter.flush();
                next += step;
                std::this_thread::sleep_until(next);
            }
            std::cerr << "Saving and quitting.\n";
        }
        // Lab, script and loops all meet here. The wait matters because the exit code below
        // depends on how the last write ended.
        session.saveAndWait();
    } catch (const kelvora::ConsoleError& e) {
        std::cerr << "script " << (script == "-" ? "<stdin>" : script) << ": " << e.what() << '\n';
        return 1;
    } catch (const kelvora::lab::LabError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    // Log lines from the last frames and notices raised since the start would otherwise not be
    // shown.
    logPrinter.flush();
    printNotices();

    if (report == "json") {
        // Measured after the final save, so the wait for the disk is part of the figure.
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // Stays empty without --timing, which keeps figures that vary from run to run out of the
        // report.
        std::optional<kelvora::SimTiming> wallFigures;
        if (timing) {
            kelvora::SimTiming figures;
            figures.wallSeconds = wall;
            figures.startSeconds = startSeconds;
            wallFigures = kelvora::residentMemory(figures);
        }
        auto json = kelvora::simReport(session, wallFigures);
        if (labReport) {
            json["lab"] = std::move(*labReport);
        }
        // Comes before the save checks, so a run that could not save still delivers its report and
        // then exits with 1.
        std::cout << json.dump() << '\n';
    }
    // A run whose progress did not reach the disk is no success.
    const auto& saver = session.scene().get<kelvora::PlayerSaveProgress>();
    if (saver.savingStopped()) {
        std::cerr << "nothing was saved in this run: " << saver.stopNotice() << '\n';
        return 1;
    }
    if (saver.lastFailure()) {
        std::cerr << "the last save failed: " << *saver.lastFailure() << '\n';
        return 1;
    }
    return 0;
}
