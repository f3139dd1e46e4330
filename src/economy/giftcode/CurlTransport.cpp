#include <curl/curl.h>

#include <mutex>

#include <fmt/format.h>

#include "economy/giftcode/HttpTransport.h"

namespace kelvora {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlTransport final : public HttpTransport {
  public:
    CurlTransport() {
        GlobalInit();
        multi_ = curl_multi_init();
    }
    ~CurlTransport() override {
        finish();
        curl_multi_cleanup(multi_);
    }

    bool start(const HttpPost& post) override {
        if (easy_ != nullptr || multi_ == nullptr) {
            return false;
        }
        easy_ = curl_easy_init();
        if (easy_ == nullptr) {
            return false;
        }
        body_ = post.body;
        response_.clear();
        overflow_ = false;
        maxBytes_ = static_cast<size_t>(post.maxResponseBytes);
        headers_ = curl_slist_append(nullptr, ("Content-Type: " + post.contentType).c_str());
        curl_easy_setopt(easy_, CURLOPT_URL, post.url.c_str());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!post.caFile.empty()) {
            curl_easy_setopt(easy_, CURLOPT_CAINFO, post.caFile.c_str());
        }
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(post.connectTimeoutMs));
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(post.totalTimeoutMs));
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransport::onData);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_multi_add_handle(multi_, easy_);
        return true;
    }

    std::optional<HttpResult> poll() override {
        if (easy_ == nullptr) {
            return std::nullopt;
        }
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) {
                continue;
            }
            HttpResult result;
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result.status);
            const CURLcode code = msg->data.result;
            if (overflow_) {
                result.error = fmt::format("response larger than {} bytes", maxBytes_);
            } else if (code != CURLE_OK) {
                result.error = curl_easy_strerror(code);
            } else if (result.status < 200 || result.status >= 300) {
                result.error = fmt::format("HTTP status {}", result.status);
            } else {
                result.ok = true;
            }
            result.body = std::move(response_);
            finish();
            return result;
        }
        return std::nullopt;
    }

    bool busy() const override { return easy_ != nullptr; }

  private:
    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<CurlTransport*>(self);
        const size_t bytes = size * count;
        if (t->response_.size() + bytes > t->maxBytes_) {
            t->overflow_ = true;
            return 0;  // aborts the transfer
        }
        t->response_.append(data, bytes);
        return bytes;
    }

    void finish() {
        if (easy_ != nullptr) {
            curl_multi_remove_handle(multi_, easy_);
            curl_easy_cleanup(easy_);
            easy_ = nullptr;
        }
        if (headers_ != nullptr) {
            curl_slist_free_all(headers_);
            headers_ = nullptr;
        }
    }

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string body_;
    std::string response_;
    size_t maxBytes_ = 0;
    bool overflow_ = false;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace kelvora
