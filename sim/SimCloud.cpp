/*
 * Carries out one cloud-save request from the command line and reports the result as JSON and as
 * an exit code. The request starts a transfer on a CloudSaveClient, which is then polled until it
 * is no longer busy, and the client's view tells how it ended. A restore has a second half: the
 * downloaded save is imported locally and the session restarted.
 */
#include "SimCloud.h"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/save/PlayerSaveProgress.h"
#include "economy/cloud/CloudSave.h"
#include "economy/platform/BuildSettings.h"

namespace kelvora {
namespace {

nlohmann::json VersionJson(const CloudVersionInfo& v) {
    return {{"id", v.id},
            {"device", v.device},
            {"restored_from", v.restoredFrom},
            {"name", v.summary.name},
            {"level", v.summary.level},
            {"rebirths", v.summary.rebirths},
            {"samsara", v.summary.samsara},
            {"summary", CloudSummaryText(v.summary)}};
}

nlohmann::json ViewJson(const CloudView& view) {
    nlohmann::json versions = nlohmann::json::array();
    for (const CloudVersionInfo& v : view.versions) {
        versions.push_back(VersionJson(v));
    }
    nlohmann::json out = {
        {"linked", view.linked}, {"account", view.account},      {"device", view.device},
        {"base", view.base},     {"message", view.message},      {"link_code", view.linkCode},
        {"versions", versions},  {"used_bytes", view.usedBytes}, {"quota_bytes", view.quotaBytes}};
    // The key is present only when there is a conflict, so a reader must test for it.
    if (view.conflict) {
        out["conflict"] = {{"newest", VersionJson(view.conflict->newest)},
                           {"uploaded", VersionJson(view.conflict->uploaded)}};
    }
    return out;
}

}  // namespace

int RunSimCloud(GameSession& session, const SimCloudRequest& request, std::ostream& out,
                std::ostream& err) {
    Scene& scene = session.scene();
    const auto* settings = scene.find<const BuildSettings>();
    CloudEndpoint endpoint;
    // Without build settings the endpoint keeps its default values, and the client is still
    // created.
    if (settings != nullptr) {
        endpoint = {settings->cloudUrl, settings->cloudCaFile};
    }
    // Declared before the client, which is given a reference to it, so that it is destroyed after
    // the client.
    const std::unique_ptr<HttpTransport> transport = MakeCurlTransport();
    CloudSaveClient client(*transport, scene.host().preferences(), endpoint);
    auto& saver = scene.get<PlayerSaveProgress>();

    // Stays false when the client declines to start or the request names no operation; both skip
    // the wait and end in exit code 1. If several operations are set, only the first in the order
    // of this chain runs.
    bool started = false;
    if (request.link) {
        started =
            request.link->empty() ? client.linkThisDevice() : client.linkWithCode(*request.link);
    } else if (request.linkCode) {
        started = client.showLinkCode();
    } else if (request.upload) {
        // What the game wrote last: a fresh write first, then its bytes.
        session.saveAndWait();
        try {
            const std::vector<char> file = readWholeFile(saver.files().main);
            started = client.upload(file);
        } catch (const std::exception& e) {
            err << "the save cannot be read for the upload: " << e.what() << '\n';
            return 1;
        }
    } else if (request.list) {
        started = client.list();
    } else if (request.restore) {
        started = client.restore(*request.restore);
    }
    // The transfer's own timeouts end it; this bound only guards a fault.
    for (int waited = 0; started && client.view().busy && waited < 60'000; waited += 5) {
        // Sleeps are counted, not clock time: 60,000 in steps of 5 makes 12,000 rounds, a minute
        // at the least.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client.poll();
    }
    const CloudView& view = client.view();
    const bool done = started && view.outcome == CloudOutcome::Done;
    if (done && request.restore) {
        std::optional<ImportedSave> restored = client.takeRestored();
        // Printed before the import, so a restore puts this text ahead of the JSON on the same
        // stream.
        out << SaveCodeSummaryText(restored->root.playerSaveDataList.front()) << '\n';
        // A value here is the reason the import was refused. The function then ends with 1 before
        // the restart and without printing the view.
        if (const auto refused = saver.ImportSave(*restored, "before-cloud")) {
            err << *refused << '\n';
            return 1;
        }
        session.restart();
    }
    // Printed for failures as well, so a caller can read the state from it whatever the exit code.
    out << ViewJson(view).dump() << '\n';
    err << view.message << '\n';
    return done ? 0 : 1;
}

}  // namespace kelvora
