#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Store.h"

namespace kelvora::server::testing {

std::filesystem::path MakeTempDir(const std::string& prefix);

// scripts/make-local-ca into dir: ca.pem, server.pem, server.key.
void MakeLocalCa(const std::filesystem::path& dir);

// A child process (no shell); its output goes to files. Killed with SIGKILL
// when it is dropped still running.
class Process {
  public:
    Process(const std::vector<std::string>& argv, const std::filesystem::path& out,
            const std::filesystem::path& err);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int pid() const { return pid_; }
    void signal(int sig) const;
    // The exit status, or none when it still runs after `limit`; a signal's
    // end is 128 + the signal.
    std::optional<int> wait(std::chrono::milliseconds limit);

  private:
    int pid_ = -1;
    std::optional<int> status_;
};

// Runs to the end (at most `limit`) and returns the exit status and stdout.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};
Ran Run(const std::vector<std::string>& argv, const std::filesystem::path& dir,
        std::chrono::milliseconds limit = std::chrono::seconds(60));

std::string ReadFile(const std::filesystem::path& file);

// Waits (at most 10 s, or until it exits) for the service's "listening" log
// line in `log` and returns its port; 0 when none came.
int ListeningPort(const std::filesystem::path& log, Process& server);

// One round of a kill test: the service on `db` (its TLS files in dir/tls,
// the throttle off), `clients` threads each running `client(index, port,
// successes)` until the service is gone; it is killed with SIGKILL once
// `killAfter` successes were counted or every client finished. True when
// requests were still in flight at the kill.
using KillClient = std::function<void(int client, int port, std::atomic<int>& successes)>;
bool KillRound(const std::filesystem::path& dir, const std::string& db, int clients, int killAfter,
               const KillClient& client);

// A private PostgreSQL in a temporary folder, reached only on a unix socket
// there; as root it runs as `nobody`. None when the binaries are absent.
class PrivatePostgres {
  public:
    static PrivatePostgres* shared();  // started once per test binary
    ~PrivatePostgres();
    // The address of a new, empty database.
    std::string freshDatabase();

  private:
    PrivatePostgres() = default;
    bool start();
    std::filesystem::path dir_;
    std::unique_ptr<Process> server_;
    int databases_ = 0;
};

// What a raw exchange over TLS (or plain TCP) gave back.
struct Exchange {
    bool connected = false;    // the TLS handshake (or TCP connect) succeeded
    bool closedEarly = false;  // the peer closed before all bytes were sent
    int status = 0;            // 0: no HTTP answer
    std::string headers;
    std::string body;
    std::string raw;
};

struct SendOptions {
    bool tls = true;
    std::chrono::milliseconds pause{0};  // between single bytes, when set
    size_t pausedBytes = 0;              // how many bytes go one at a time
};

// One request to 127.0.0.1:port, the CA verified (host 127.0.0.1); reads
// the answer until the peer closes or a full response arrived.
Exchange Send(int port, const std::string& caFile, const std::string& bytes,
              SendOptions options = {});

// A POST of `body` to the redemption path.
std::string PostRequest(const std::string& body);

}  // namespace kelvora::server::testing
