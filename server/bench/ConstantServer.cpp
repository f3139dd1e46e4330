// The reference for the service's rate: the same HTTPS layer, options and
// pool answering a constant, so the difference is the redemption's own work.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <thread>

#include "HttpServer.h"

using namespace kelvora::server;

int main(int argc, char** argv) {
    TakeStopSignals();
    CLI::App app("kelvora-server-constant: answers every redemption with one constant");
    HttpOptions http;
    http.port = 0;
    app.add_option("--cert", http.certFile)->required();
    app.add_option("--key", http.keyFile)->required();
    app.add_option("--threads", http.threads);
    CLI11_PARSE(app, argc, argv);
    Log log([](const std::string& line) {
        if (line.find("\"listening\"") != std::string::npos) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    });
    HttpServer server(http, log, [] { return nlohmann::json{{"status", "ok"}}; });
    server.post(kRedeemPath, [](const auto&) {
        return Reply{200, {{"activity_id", "constant"}}, 0};
    });
    server.bind();
    ServeUntilStopped(server, log);
    return 0;
}
