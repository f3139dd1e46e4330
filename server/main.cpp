// kelvora-server: the game's gift-code service and its operator's commands.
#include <CLI/CLI.hpp>

#include <malloc.h>
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <thread>

#include "Admin.h"
#include "HttpServer.h"
#include "Redeem.h"
#include "Store.h"
#include "cloud/CloudService.h"

using namespace kelvora::server;

namespace {

constexpr const char* kDescription =
    "kelvora-server: the gift-code and cloud-save service of Kelvora over HTTPS, and its\n"
    "operator's commands.\n"
    "Options may also come from a config file (--config FILE, lines `key = value` named as the\n"
    "long options, e.g. `db = \"sqlite:/var/lib/kelvora/codes.db\"`; those of serve under\n"
    "[serve]). docs/SERVICE.md describes the endpoints, the checks and the schema.";

// The order of the locals matters: the services hold references to the stores and the log, and the
// server calls into the services. Being declared last, the server is destroyed first, while all it
// uses still exists.
int Serve(const std::string& db, HttpOptions http, RedeemOptions redeem, CloudOptions cloud) {
    Log log;
    std::unique_ptr<Store> store = OpenStore(db);
    // Both stores share one database address. The cloud side opens SQLite without the flag that
    // creates files, so a file still absent after OpenStore stops the start here.
    std::unique_ptr<CloudStore> cloudStore = OpenCloudStore(db);
    RedeemService service(*store, log, SystemSeconds, redeem);
    CloudService cloudService(*cloudStore, log, SystemSeconds, cloud);
    // The status is read from the store whenever the callback runs, not once at start.
    HttpServer server(std::move(http), log, [&store] {
        return nlohmann::json{{"status", "ok"}, {"schema", store->schemaVersion()}};
    });
    // Endpoints are added before the server binds, so no connection can find it without them.
    AddRedeemEndpoint(server, service);
    AddCloudEndpoints(server, cloudService, cloud);
    server.bind();
    ServeUntilStopped(server, log);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TakeStopSignals();
    // A worker a connection means hundreds of threads; glibc would give
    // each its own heap arena, and memory would follow the threads ever used.
    mallopt(M_ARENA_MAX, 4);

    CLI::App app(kDescription, "kelvora-server");
    app.set_config("--config", "", "Read options from this file");
    // The default file is relative to the working directory. Like the other option variables, this
    // one is written during parse and must outlive it.
    std::string db = "sqlite:kelvora-server.db";
    app.add_option("--db", db, "sqlite:FILE or postgresql://… (default sqlite:kelvora-server.db)")
        ->capture_default_str();
    // Exactly one of serve and admin must be named; anything else is a parse error.
    app.require_subcommand(1);

    auto* serve =
        app.add_subcommand("serve", "Serve gift-code redemptions and cloud saves over HTTPS");
    HttpOptions http;
    RedeemOptions redeem;
    // The timeouts are read as plain numbers so that the range checks apply to them, and become
    // milliseconds once parsing is done.
    int64_t readMs = 5000;
    int64_t writeMs = 5000;
    serve->add_option("--host", http.host, "Address to listen on")->capture_default_str();
    serve->add_option("--port", http.port, "Port (0: any free one)")->capture_default_str();
    serve->add_option("--cert", http.certFile, "TLS certificate chain (PEM)")->required();
    serve->add_option("--key", http.keyFile, "TLS private key (PEM)")->required();
    // An idle connection holds its worker until the keep-alive time ends, so this also caps how
    // many clients can be connected at once.
    serve->add_option("--threads", http.threads, "Worker threads; one per open connection")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    serve->add_option("--read-timeout-ms", readMs, "Longest wait for the next bytes of a request")
        ->check(CLI::Range(int64_t{1}, int64_t{600'000}))
        ->capture_default_str();
    serve->add_option("--write-timeout-ms", writeMs, "Longest wait to send an answer")
        ->check(CLI::Range(int64_t{1}, int64_t{600'000}))
        ->capture_default_str();
    serve->add_option("--keep-alive-s", http.keepAliveSeconds, "Idle seconds a connection is kept")
        ->check(CLI::Range(0, 3600))
        ->capture_default_str();
    // The upper bound, 1 << 24, is 16,777,216 bytes or 16 MiB, the same as the ceiling of
    // --cloud-max-save.
    serve->add_option("--max-body", http.maxBodyBytes, "Largest request body in bytes")
        ->check(CLI::Range(size_t{64}, size_t{1} << 24))
        ->capture_default_str();
    serve->add_option("--max-headers", http.maxHeaders, "Most header lines in a request")
        ->check(CLI::Range(size_t{8}, size_t{1000}))
        ->capture_default_str();
    serve
        ->add_option("--timestamp-window-s", redeem.timestampWindowSeconds,
                     "How far a request's timestamp may be from the clock")
        ->check(CLI::Range(int64_t{1}, int64_t{86'400}))
        ->capture_default_str();
    serve
        ->add_option("--throttle-failures", redeem.throttle.failures,
                     "Refused attempts allowed per address and per character in a window")
        ->check(CLI::Range(1, 1'000'000))
        ->capture_default_str();
    serve
        ->add_option("--throttle-window-s", redeem.throttle.windowSeconds,
                     "Length of the throttle's window")
        ->check(CLI::Range(int64_t{1}, int64_t{86'400}))
        ->capture_default_str();

    CloudOptions cloud;
    // From 1 MiB to 1 TiB. The shifts start from int64_t because 1 << 40 does not fit a 32-bit
    // int.
    serve
        ->add_option("--cloud-quota-bytes", cloud.limits.quotaBytes,
                     "Cloud space of one account, in bytes")
        ->check(CLI::Range(int64_t{1} << 20, int64_t{1} << 40))
        ->capture_default_str();
    serve->add_option("--cloud-max-save", cloud.maxSaveBytes, "Largest cloud save, in bytes")
        ->check(CLI::Range(size_t{4096}, size_t{16} << 20))
        ->capture_default_str();

    auto* admin = app.add_subcommand("admin", "The operator's commands on the store (--db)");
    // The store is opened when a command asks for it, not here, because --db has not been parsed
    // yet.
    AddAdminCommands(*admin, [&db] { return OpenStore(db); });

    try {
        // Inside the try so that an exception from an admin command reaches the handlers below.
        // After an admin command, serve has not been parsed and main returns 0.
        app.parse(argc, argv);  // the admin commands run in here
        if (serve->parsed()) {
            http.readTimeout = std::chrono::milliseconds(readMs);
            http.writeTimeout = std::chrono::milliseconds(writeMs);
            // The cloud service has no throttle options of its own and uses those of the
            // redemptions. Copied after the parse, as before it the values are only the defaults.
            cloud.throttle = redeem.throttle;
            return Serve(db, http, redeem, cloud);
        }
    } catch (const CLI::ParseError& e) {
        // Must precede the general handler, since ParseError is a std::exception too. A request
        // for help also arrives here, and exit prints it and returns 0.
        return app.exit(e);
    } catch (const std::exception& e) {
        std::cerr << "kelvora-server: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
