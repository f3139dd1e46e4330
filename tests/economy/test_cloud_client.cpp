/*
 * Tests the cloud save client without a network. ScriptedTransport records each request and hands
 * back prepared answers; the client starts an exchange, takes its result in poll(), and then shows
 * the outcome through view(). Preferences are kept in memory, so the tests can read what the
 * client stored.
 */
#include <gtest/gtest.h>

#include <deque>

#include <nlohmann/json.hpp>

#include "economy/cloud/CloudSave.h"

namespace kelvora {
namespace {

// Answers each exchange with the next scripted result, at the next poll.
class ScriptedTransport final : public HttpTransport {
  public:
    // Handed out from the front. When none is left, poll() gives nothing and the exchange stays
    // open, which is how a test keeps the client busy.
    std::deque<HttpResult> answers;
    std::vector<HttpPost> sent;
    // Accepts a request even while busy, so refusing a second exchange is left to the client under
    // test.
    bool start(const HttpPost& post) override {
        sent.push_back(post);
        busy_ = true;
        return true;
    }
    std::optional<HttpResult> poll() override {
        if (!busy_ || answers.empty()) {
            return std::nullopt;
        }
        busy_ = false;
        HttpResult r = answers.front();
        answers.pop_front();
        return r;
    }
    bool busy() const override { return busy_; }

  private:
    bool busy_ = false;
};

// Success and error text both follow from the status: 200 gives true and no error, 507 gives false
// and "HTTP status 507". A refusal keeps its JSON body, and the client quotes the message in it.
HttpResult Answer(long status, const nlohmann::json& body) {
    return {status >= 200 && status < 300, status, body.dump(),
            status >= 200 && status < 300 ? "" : "HTTP status " + std::to_string(status)};
}

TEST(CloudSaveClient, EveryFailureIsToldInWordsAndKeepsTheLink) {
    MemoryPreferences prefs;
    ScriptedTransport transport;
    CloudSaveClient client(transport, prefs, {"https://127.0.0.1:1", ""});
    transport.answers.push_back(
        Answer(200, {{"account", "a1"}, {"device", "d1"}, {"secret", "s"}}));
    ASSERT_TRUE(client.linkThisDevice());
    client.poll();
    // The cases below check that a failure keeps the link, so there must be one to keep.
    ASSERT_TRUE(client.view().linked);
    EXPECT_EQ(prefs.getString("cloud.secret"), "s");

    struct Case {
        const char* what;
        HttpResult answer;
        CloudOutcome outcome;
        const char* words;
    };
    const Case cases[] = {
        {"no answer",
         {false, 0, "", "Couldn't connect to server"},
         CloudOutcome::Unreachable,
         "无法连接云存档服务"},
        {"the space is full", Answer(507, {{"error", "over_quota"}, {"message", "full"}}),
         CloudOutcome::Quota, "云存档空间已满"},
        {"a refusal", Answer(422, {{"error", "damaged_save"}, {"message", "bad"}}),
         CloudOutcome::Refused, "云存档服务拒绝了请求（422）：bad"},
        {"the device is no longer known", Answer(401, {{"error", "not_linked"}}),
         CloudOutcome::NotLinked, "不认识这台设备"},
        {"an answer that is not JSON",
         {true, 200, "<html>", ""},
         CloudOutcome::BadAnswer,
         "无法读取"},
    };
    const std::vector<char> save = {'x'};
    for (const Case& c : cases) {
        // Each round queues one answer and uses it up in one poll, so the next round starts idle
        // with an empty queue.
        transport.answers.push_back(c.answer);
        ASSERT_TRUE(client.upload(save)) << c.what;
        client.poll();
        EXPECT_EQ(client.view().outcome, c.outcome) << c.what;
        // A part of the message is enough, since the client may put more words around it.
        EXPECT_NE(client.view().message.find(c.words), std::string::npos)
            << c.what << ": " << client.view().message;
        EXPECT_TRUE(client.view().linked) << c.what << ": a failure keeps the link";
        EXPECT_EQ(client.view().base, 0) << c.what << ": nothing was synced";
    }
    // A restore whose save is not one the game can load is never handed on.
    transport.answers.push_back(
        Answer(200, {{"version", {{"id", 7}, {"summary", nlohmann::json::object()}}},
                     {"save", "KELVORA-SAVE-1:AAAA"}}));
    // The exchange itself succeeds with status 200 and names version 7, but its save text can't be
    // loaded. The client must treat this as a bad answer, hand on nothing and leave the stored
    // base at 0, not move it to 7.
    ASSERT_TRUE(client.restore(7));
    client.poll();
    EXPECT_EQ(client.view().outcome, CloudOutcome::BadAnswer);
    EXPECT_FALSE(client.takeRestored());
    EXPECT_EQ(prefs.getString("cloud.base"), "0");
    const auto sent = nlohmann::json::parse(transport.sent.back().body);
    EXPECT_EQ(transport.sent.back().url, "https://127.0.0.1:1/cloud/v1/restore");
    EXPECT_EQ(sent["version"], 7);
}

TEST(CloudSaveClient, OneExchangeAtATimeAndNothingWithoutAService) {
    MemoryPreferences prefs;
    ScriptedTransport transport;
    // An empty address means that no service is set up, so the client refuses before it reaches
    // the transport.
    CloudSaveClient none(transport, prefs, {"", ""});
    EXPECT_FALSE(none.linkThisDevice());
    EXPECT_EQ(none.view().message, "这个版本没有配置云存档服务");
    EXPECT_TRUE(transport.sent.empty());

    CloudSaveClient client(transport, prefs, {"https://127.0.0.1:1", ""});
    ASSERT_TRUE(client.linkThisDevice());
    // Nothing has polled since the first link request, so it is still open. The count of one
    // request shows that the second never reached the transport.
    EXPECT_FALSE(client.linkWithCode("2345-6789")) << "the first is still under way";
    EXPECT_EQ(transport.sent.size(), 1U);
}

}  // namespace
}  // namespace kelvora
