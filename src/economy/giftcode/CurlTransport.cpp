/*
 * Sends one HTTPS POST at a time with libcurl on a worker thread and gives the result to a caller
 * that polls. start launches the thread, perform does the blocking transfer, and poll joins the
 * thread and returns the result once done_ is set. A joinable thread_ is what marks the transport
 * as busy, so a result has to be collected before the next start is accepted. thread_ has no lock,
 * so start, poll and busy belong on one thread.
 */
#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "economy/giftcode/HttpTransport.h"

namespace kelvora {
namespace {

void GlobalInit() {
    // libcurl's global setup has to precede the transfers and is not thread safe in every build,
    // so call_once covers transports created at the same time.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Each exchange runs curl_easy_perform on a thread of its own: loading the
// system's CA bundle (about 30 ms), the name lookup and the handshake never
// stall a frame. The main thread only looks at the finished result.
class CurlTransport final : public HttpTransport {
  public:
    CurlTransport() { GlobalInit(); }
    ~CurlTransport() override {
        // Cancelling comes before the join, which could otherwise block until the transfer's
        // timeout. The join itself is required: destroying a joinable std::thread terminates the
        // program.
        cancel_.store(true);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    bool start(const HttpPost& post) override {
        // An exchange that is finished but not yet collected also refuses a new start, which keeps
        // its result from being overwritten.
        if (thread_.joinable()) {
            return false;
        }
        // Both flags are reset before the thread exists. A done_ left over from the previous
        // exchange would make poll join at once and block the caller for the whole transfer.
        done_.store(false);
        cancel_.store(false);
        // post is captured by copy, so the caller's request need not outlive this call.
        thread_ = std::thread([this, post] {
            result_ = perform(post);
            done_.store(true);
        });
        return true;
    }

    std::optional<HttpResult> poll() override {
        if (!thread_.joinable() || !done_.load()) {
            return std::nullopt;
        }
        // Setting done_ is the thread's last step, so this join hardly waits. It also makes
        // thread_ non-joinable, which frees the transport for another start.
        thread_.join();
        return std::move(result_);
    }

    bool busy() const override { return thread_.joinable(); }

  private:
    // State of one exchange, shared with the two callbacks. It lives on the stack of perform,
    // which is enough because libcurl calls them only while curl_easy_perform runs.
    struct Transfer {
        std::string response;
        size_t maxBytes = 0;
        bool overflow = false;
        const std::atomic<bool>* cancel = nullptr;
    };

    HttpResult perform(const HttpPost& post) const {
        HttpResult result;
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            result.error = "cannot start a transfer";
            return result;
        }
        Transfer transfer;
        transfer.maxBytes = static_cast<size_t>(post.maxResponseBytes);
        transfer.cancel = &cancel_;
        curl_slist* headers =
            curl_slist_append(nullptr, ("Content-Type: " + post.contentType).c_str());
        curl_easy_setopt(easy, CURLOPT_URL, post.url.c_str());
        // Limits the transfer to https. Redirects are not followed, so a 302 answer ends as the
        // error "HTTP status 302" below.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for its timeouts, which do not mix well with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // An empty path leaves libcurl's default certificate store in use.
        if (!post.caFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, post.caFile.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(post.connectTimeoutMs));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(post.totalTimeoutMs));
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and does not copy the data, so post must stay unchanged until
        // the transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, post.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(post.body.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransport::onData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        // Lets a transport that goes away end its transfer at once.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransport::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);

        const CURLcode code = curl_easy_perform(easy);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        // Tested first because an abort from onData also makes libcurl return a write error, which
        // would hide the actual reason.
        if (transfer.overflow) {
            result.error = fmt::format("response larger than {} bytes", transfer.maxBytes);
        } else if (code != CURLE_OK) {
            result.error = curl_easy_strerror(code);
        } else if (result.status < 200 || result.status >= 300) {
            result.error = fmt::format("HTTP status {}", result.status);
        } else {
            result.ok = true;
        }
        // Filled on failure too, so an error status keeps the server's answer and an oversized
        // response keeps the part received before the limit.
        result.body = std::move(transfer.response);
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
        return result;
    }

    static size_t onData(char* data, size_t size, size_t count, void* context) {
        auto* t = static_cast<Transfer*>(context);
        const size_t bytes = size * count;
        // Tested before appending, so the stored text never exceeds the limit. With a limit of
        // 1000 and 900 bytes stored, a chunk of 100 is kept and one of 101 aborts.
        if (t->response.size() + bytes > t->maxBytes) {
            t->overflow = true;
            return 0;  // aborts the transfer
        }
        t->response.append(data, bytes);
        return bytes;
    }

    static int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A non-zero return makes libcurl abort. It calls this while no data arrives as well, so a
        // stalled transfer can also be cancelled.
        return static_cast<Transfer*>(context)->cancel->load() ? 1 : 0;
    }

    std::thread thread_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    HttpResult result_;  // written by the thread before done_, read after
};

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace kelvora
