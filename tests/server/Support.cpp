/*
 * Starts child processes, a private PostgreSQL and raw TLS or TCP exchanges for the server tests.
 * Process is the base of it: Run wraps it for commands that end by themselves, while KillRound and
 * PrivatePostgres hold one for a long-running server. Children write to files, and the callers
 * learn a port or an error text by reading those files back. Setup failures throw, whereas a
 * failed exchange in Send comes back as an Exchange with its default values, so tests can assert
 * on it.
 */
#include "Support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kelvora::server::testing {

namespace fs = std::filesystem;

fs::path MakeTempDir(const std::string& prefix) {
    // mkdtemp replaces the six X in place, so the string must be writable, and afterwards it holds
    // the path of the new folder.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

void MakeLocalCa(const fs::path& dir) {
    // The callers pass a dir/tls that they have not created, so Run puts its output files in the
    // parent folder.
    const Ran r = Run({"/bin/bash", KELVORA_SOURCE_DIR "/scripts/make-local-ca", dir.string()},
                      dir.parent_path());
    if (r.status != 0) {
        throw std::runtime_error("make-local-ca failed: " + r.err);
    }
}

Process::Process(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Truncating matters to KillRound, which reuses one server.log for every round: ListeningPort
    // must not find the port of the round before.
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The pointers borrow the strings of argv, which outlives the spawn; the cast only meets
        // the signature, as posix_spawn does not write to them.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // The child starts with no signal blocked, whatever this thread blocks.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    // posix_spawn does not search PATH, so argv[0] has to be a path. It returns the error number
    // itself instead of setting errno.
    const int rc = posix_spawn(&pid_, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // Throwing from the constructor also means the destructor does not run, so a pid_ of -1 never
    // reaches kill, where it would address every process the user may signal.
    if (rc != 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

Process::~Process() {
    // A set status_ means the child was already reaped and its pid may belong to another process
    // by now, so it must not be signalled or waited for again.
    if (!status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

void Process::signal(int sig) const {
    if (!status_) {
        ::kill(pid_, sig);
    }
}

// Polls every 5 ms until the child ends or the limit passes. The result is kept in status_, so
// later calls return it at once without another waitpid, which would fail on a reaped child.
std::optional<int> Process::wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        int status = 0;
        const int r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // An exit code of 3 gives 3; an end by SIGKILL, which is 9, gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // The deadline is tested after waitpid, so even a limit of 0 notices a child that has
        // already ended.
        if (std::chrono::steady_clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int ListeningPort(const fs::path& log, Process& server) {
    // The wait doubles as the pause between reads: 2000 turns of up to 5 ms make the 10 seconds,
    // and an exit of the server ends the loop early.
    for (int i = 0; i < 2000 && !server.wait(std::chrono::milliseconds(5)); ++i) {
        const std::string text = ReadFile(log);
        const size_t line = text.find("\"event\":\"listening\"");
        // The search for the port starts at the listening event; without that event it starts at
        // the end of the text and finds nothing, so a port in another log line is not taken.
        const size_t port = text.find("\"port\":", line == std::string::npos ? text.size() : line);
        if (port != std::string::npos) {
            // 7 is the length of the key with its quotes and colon, and atoi stops at the first
            // character after the digits.
            return std::atoi(text.c_str() + port + 7);
        }
    }
    return 0;
}

bool KillRound(const fs::path& dir, const std::string& db, int clients, int killAfter,
               const KillClient& client) {
    const fs::path log = dir / "server.log";
    Process server(
        {KELVORA_SERVER, "--db", db, "serve", "--port", "0", "--cert",
         (dir / "tls" / "server.pem").string(), "--key", (dir / "tls" / "server.key").string(),
         "--throttle-failures", "1000000", "--threads", "16"},
        dir / "server.out", log);
    // The service was started with port 0, so the system picks a free port and only the log tells
    // which.
    const int port = ListeningPort(log, server);
    if (port <= 0) {
        throw std::runtime_error("the service did not start: " + ReadFile(log));
    }
    std::atomic<int> successes{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            client(c, port, successes);
            ++finished;
        });
    }
    // Polls about every millisecond for at most 5000 turns; if the clients are too slow to reach
    // killAfter by then, the kill goes ahead anyway.
    for (int i = 0; i < 5000 && successes < killAfter && finished < clients; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Must be read before the kill: once the service is gone every client runs to its end, and the
    // count would say nothing about the moment of the kill.
    const bool inFlight = finished < clients;
    server.signal(SIGKILL);
    server.wait(std::chrono::seconds(10));
    // The threads use locals of this function by reference, so they must all end before it
    // returns. Each client has to stop by itself when its requests fail.
    for (auto& t : threads) {
        t.join();
    }
    return inFlight;
}

Ran Run(const std::vector<std::string>& argv, const fs::path& dir,
        std::chrono::milliseconds limit) {
    static int counter = 0;
    // The process id and the counter keep the output files of different runs in one folder apart.
    const std::string stem = "run-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const fs::path out = dir / (stem + ".out");
    const fs::path err = dir / (stem + ".err");
    Ran ran;
    {
        // The block ends the Process before its files are read: a child still running at the limit
        // gives status -1 and is killed and reaped here, so it writes no more.
        Process p(argv, out, err);
        ran.status = p.wait(limit).value_or(-1);
    }
    ran.out = ReadFile(out);
    ran.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return ran;
}

// PostgreSQL refuses to run as root; the tests give it `nobody`.
namespace {

constexpr const char* kPgBin = "/usr/lib/postgresql/15/bin";

// As root, puts setpriv in front of the command to switch user and group and drop the extra
// groups; for any other user the command is returned unchanged.
std::vector<std::string> AsUnprivileged(std::vector<std::string> argv) {
    if (::geteuid() != 0) {
        return argv;
    }
    std::vector<std::string> out = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                    "--clear-groups"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

}  // namespace

PrivatePostgres* PrivatePostgres::shared() {
    // The instance is built on the first call and destroyed at program exit, which stops the
    // server. A start that returns false leaves a null pointer that later calls return without
    // another attempt; one that throws leaves the static unset, so the next call tries again.
    static std::unique_ptr<PrivatePostgres> instance = [] {
        std::unique_ptr<PrivatePostgres> p(new PrivatePostgres());
        if (!p->start()) {
            p.reset();
        }
        return p;
    }();
    return instance.get();
}

bool PrivatePostgres::start() {
    if (!fs::exists(fs::path(kPgBin) / "postgres")) {
        return false;
    }
    dir_ = MakeTempDir("kelvora-pg");
    // mkdtemp makes a folder only its owner can enter, and initdb and postgres will run as nobody,
    // so the folder has to change hands before either starts.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr || ::chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            throw std::runtime_error("cannot hand the PostgreSQL folder to nobody");
        }
    }
    const std::string data = (dir_ / "data").string();
    // The trust setting asks for no password, which fits a server reachable only through the
    // socket in its private folder. Skipping the sync here, and with -F below, gives up crash
    // durability that a throwaway database does not need.
    const Ran init = Run(AsUnprivileged({std::string(kPgBin) + "/initdb", "-D", data, "-A", "trust",
                                         "-U", "kelvora", "-E", "UTF8", "--no-sync"}),
                         fs::temp_directory_path());
    if (init.status != 0) {
        throw std::runtime_error("initdb failed: " + init.err);
    }
    // No TCP at all: the socket lives in the private folder.
    server_ = std::make_unique<Process>(
        AsUnprivileged({std::string(kPgBin) + "/postgres", "-D", data, "-k", dir_.string(), "-c",
                        "listen_addresses=", "-F"}),
        "/dev/null", (dir_ / "postgres.log").string());
    for (int i = 0; i < 400; ++i) {
        const Ran ready =
            Run({std::string(kPgBin) + "/pg_isready", "-h", dir_.string(), "-U", "kelvora"},
                fs::temp_directory_path(), std::chrono::seconds(5));
        if (ready.status == 0) {
            return true;
        }
        // Serves as the 25 ms pause between probes and also spots a server that has exited, so the
        // error with its log comes at once instead of after all 400 turns.
        if (server_->wait(std::chrono::milliseconds(25))) {
            break;
        }
    }
    throw std::runtime_error("the private PostgreSQL did not start: " +
                             ReadFile(dir_ / "postgres.log"));
}

PrivatePostgres::~PrivatePostgres() {
    if (server_) {
        server_->signal(SIGINT);  // fast shutdown
        server_->wait(std::chrono::seconds(10));
        // Dropping the Process kills a server that ignored the 10 seconds, so it is gone before
        // its folder is deleted.
        server_.reset();
    }
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string PrivatePostgres::freshDatabase() {
    const std::string name = "t" + std::to_string(++databases_);
    const Ran r =
        Run({std::string(kPgBin) + "/createdb", "-h", dir_.string(), "-U", "kelvora", name},
            fs::temp_directory_path());
    if (r.status != 0) {
        throw std::runtime_error("createdb failed: " + r.err);
    }
    // The URL names no host before the slash; the host parameter is a folder, which makes the
    // client library look for the unix socket there.
    return "postgresql:///" + name + "?host=" + dir_.string() + "&user=kelvora";
}

namespace {

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // A read or write that is stuck for 10 seconds fails instead of hanging the test.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    return fd;
}

// Leaves status at 0 and headers and body empty unless raw begins with an HTTP/1.1 status line and
// has the blank line that ends the headers. The headers text keeps the status line but not the
// blank line.
void Parse(Exchange& e) {
    const size_t end = e.raw.find("\r\n\r\n");
    if (e.raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) {
        return;
    }
    e.status = std::atoi(e.raw.c_str() + 9);
    e.headers = e.raw.substr(0, end);
    e.body = e.raw.substr(end + 4);
}

// A full answer: the headers and Content-Length bytes of body.
bool Complete(const std::string& raw) {
    const size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos) {
        return false;
    }
    const size_t at = raw.find("Content-Length: ");
    // A match beyond the headers belongs to the body and is ignored. With no length given, the
    // answer counts as complete at the blank line. With the blank line at offset 100 and a length
    // of 5, raw needs 109 bytes.
    const size_t length = at == std::string::npos || at > end ? 0 : std::stoul(raw.substr(at + 16));
    return raw.size() >= end + 4 + length;
}

}  // namespace

Exchange Send(int port, const std::string& caFile, const std::string& bytes, SendOptions options) {
    ::signal(SIGPIPE, SIG_IGN);
    Exchange e;
    const int fd = Connect(port);
    if (fd < 0) {
        return e;
    }
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    if (options.tls) {
        ctx = SSL_CTX_new(TLS_client_method());
        SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr);
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
        ssl = SSL_new(ctx);
        SSL_set1_host(ssl, "127.0.0.1");
        SSL_set_fd(ssl, fd);
        // A failed handshake, such as a certificate that the given CA did not sign, returns with
        // connected still false.
        if (SSL_connect(ssl) != 1) {
            SSL_free(ssl);
            SSL_CTX_free(ctx);
            ::close(fd);
            return e;
        }
    }
    e.connected = true;
    const auto write = [&](const char* data, size_t n) {
        return options.tls ? SSL_write(ssl, data, static_cast<int>(n)) == static_cast<int>(n)
                           : ::send(fd, data, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
    };
    // The peer gave up on us when it closed the socket (a read sees the end).
    const auto peerClosed = [&] {
        pollfd p{fd, POLLIN, 0};
        // With a timeout of 0 this only looks: nothing to read means that the peer has not closed.
        if (::poll(&p, 1, 0) <= 0) {
            return false;
        }
        char c = 0;
        if (!options.tls) {
            // Peeking leaves the byte in the socket, so an answer that came early is still there
            // for the read loop.
            return ::recv(fd, &c, 1, MSG_PEEK) <= 0;
        }
        // Readable may be only the session tickets TLS 1.3 sends after the
        // handshake: a blocking peek would wait for the server's timeout.
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        const int n = SSL_peek(ssl, &c, 1);
        const int error = n > 0 ? SSL_ERROR_NONE : SSL_get_error(ssl, n);
        ::fcntl(fd, F_SETFL, flags);
        // WANT_READ means that the waiting bytes held no application data, so the connection still
        // counts as open.
        return n <= 0 && error != SSL_ERROR_WANT_READ;
    };
    size_t sent = 0;
    // With pausedBytes at 3, three single bytes go out with two pauses between them, and the rest
    // follows in bulk from offset 3.
    for (; sent < options.pausedBytes && sent < bytes.size(); ++sent) {
        if (sent > 0) {
            std::this_thread::sleep_for(options.pause);
        }
        if (peerClosed() || !write(bytes.data() + sent, 1)) {
            e.closedEarly = true;
            break;
        }
    }
    if (!e.closedEarly && sent < bytes.size()) {
        // In pieces, so a peer that stops reading does not stall us forever.
        for (size_t at = sent; at < bytes.size(); at += 16 * 1024) {
            if (!write(bytes.data() + at, std::min<size_t>(16 * 1024, bytes.size() - at))) {
                e.closedEarly = true;
                break;
            }
        }
    }
    char buffer[4096];
    // Runs even after closedEarly, since the peer may have answered before it closed. Reading
    // stops at about 1 MiB if no complete answer comes.
    while (!Complete(e.raw) && e.raw.size() < (1 << 20)) {
        const int n = options.tls ? SSL_read(ssl, buffer, sizeof buffer)
                                  : static_cast<int>(::recv(fd, buffer, sizeof buffer, 0));
        if (n <= 0) {
            break;
        }
        e.raw.append(buffer, static_cast<size_t>(n));
    }
    Parse(e);
    if (ssl != nullptr) {
        SSL_free(ssl);
        SSL_CTX_free(ctx);
    }
    ::close(fd);
    return e;
}

std::string PostRequest(const std::string& body) {
    return "POST /api/v1.0/cdk/game/submit-simple HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace kelvora::server::testing
