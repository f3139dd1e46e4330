/*
 * Registers the operator's subcommands on a CLI11 parser and carries them out against the store.
 * Registration opens nothing: the work sits in callbacks that run once the command line has been
 * parsed, and each of them calls open for itself. Codes travel bare between these commands and the
 * store; NormaliseCode strips what the operator typed on the way in and ShowCode adds the dashes
 * on the way out. Times are unix seconds inside and UTC text outside, through ParseUtc and Utc.
 * Data goes to stdout and remarks to stderr, so the output can be piped.
 */
#include "Admin.h"


#include <array>
#include <ctime>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "Codes.h"
#include "HttpServer.h"
#include "Redeem.h"

namespace kelvora::server {
namespace {

// Both ValidLetter and the --all loop read this string, so they agree on which activities exist.
// The help and error texts spell out A to K separately and must be changed with it.
constexpr std::string_view kLetters = "ABCDEFGHIJK";
// A batch is one transaction; this bounds its size and the memory it holds.
constexpr int64_t kMaxBatch = 1'000'000;

// Six random bytes become twelve hex digits, so letter C gives an id of the form
// kv-C-0123456789ab.
std::string FreshActivityId(char letter) {
    return fmt::format("kv-{}-{}", letter, RandomHex(6));
}

// The reverse of ParseUtc, with the time part written out even at midnight: 86400 becomes
// 1970-01-02T00:00:00Z. ParseUtc accepts that text again, Z included.
std::string Utc(int64_t seconds) {
    const auto t = static_cast<time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::array<char, 32> out{};
    std::strftime(out.data(), out.size(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out.data();
}

// The length is tested first, so an empty string is refused before its first character is read.
// The match is case-sensitive: B passes, b and AB do not.
bool ValidLetter(const std::string& letter) {
    return letter.size() == 1 && kLetters.find(letter[0]) != std::string_view::npos;
}

// The header is printed even when there are no rows, so a reader of the CSV can tell an empty
// result from a failed command.
void PrintRows(const std::vector<RedemptionRow>& rows) {
    std::cout << "code,character_id,activity_id,batch,client_id,address,redeemed_at\n";
    for (const RedemptionRow& r : rows) {
        const Redemption& x = r.redemption;
        std::cout << fmt::format("{},{},{},{},{},{},{}\n", ShowCode(x.code), x.characterId,
                                 r.activityId, r.batchId, x.clientId, x.address, Utc(x.at));
    }
}

}  // namespace

// Works through the text with one moving pointer: date, optional time, optional Z, then the end.
// The zeroed tm makes a bare date mean midnight, so 1970-01-02 gives 86400 and 1970-01-02T00:01:00
// gives 86460.
std::optional<int64_t> ParseUtc(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%Y-%m-%d", &tm);
    if (end == nullptr) {
        return std::nullopt;
    }
    if (*end == 'T') {
        // This second call fills in the time fields of the same tm and leaves the date from the
        // first call in place.
        end = strptime(end + 1, "%H:%M:%S", &tm);
        if (end == nullptr) {
            return std::nullopt;
        }
    }
    if (*end == 'Z') {
        ++end;
    }
    // Anything left over is refused, so 2027-02-01 12:00, with a space for the T, does not pass as
    // a bare date.
    if (*end != '\0') {
        return std::nullopt;
    }
    // timegm reads the fields as UTC; mktime would shift the result by the server's local time
    // zone.
    return static_cast<int64_t>(timegm(&tm));
}

void AddAdminCommands(CLI::App& admin, std::function<std::unique_ptr<Store>()> open) {
    admin.require_subcommand(1);

    auto* client = admin.add_subcommand("client", "Add or change a game build that may redeem");
    // Option values are shared_ptrs because the parser writes them after this function has
    // returned. Each callback captures by copy and so keeps its values alive; capturing locals by
    // reference would leave it with dangling ones.
    auto clientId = std::make_shared<std::string>();
    auto nonce = std::make_shared<std::string>();
    client->add_option("client-id", *clientId, "The store client id of the build")->required();
    client->add_option("nonce", *nonce, "The build's fixed nonce")->required();
    client->callback([=] {
        // The store is a temporary that is gone at the end of this statement, and an exception
        // from it skips the line that reports success.
        open()->putClient({*clientId, *nonce});
        std::cout << "client " << *clientId << " saved\n";
    });

    auto* activity = admin.add_subcommand(
        "activity", "Create activity LETTER (A to K) with ID, or every missing one with --all");
    auto letter = std::make_shared<std::string>();
    auto id = std::make_shared<std::string>();
    auto all = std::make_shared<bool>(false);
    activity->add_option("letter", *letter, "A to K");
    activity->add_option("id", *id, "Its activity id (default: a fresh random one)");
    activity->add_flag("--all", *all, "Create each of A to K that does not exist yet");
    activity->callback([=] {
        auto store = open();
        if (*all) {
            // Letters that already have an activity keep their id, so --all can be repeated. With
            // A and C present it creates the other nine, and a second run creates none.
            std::vector<Activity> have = store->activities();
            for (char l : kLetters) {
                const bool exists = std::any_of(have.begin(), have.end(), [l](const Activity& a) {
                    return a.letter == std::string(1, l);
                });
                if (!exists) {
                    store->putActivity({std::string(1, l), FreshActivityId(l)}, SystemSeconds());
                }
            }
        } else {
            // The letter is not marked as required because --all does without it. A missing one
            // arrives here as an empty string and is refused like a wrong one.
            if (!ValidLetter(*letter)) {
                throw CLI::ValidationError("letter", "an activity is one of A to K");
            }
            store->putActivity({*letter, id->empty() ? FreshActivityId((*letter)[0]) : *id},
                               SystemSeconds());
        }
        // The list is read back from the store, which is how the operator learns an id that was
        // just drawn at random.
        for (const Activity& a : store->activities()) {
            std::cout << a.letter << ' ' << a.activityId << '\n';
        }
    });

    auto* issue = admin.add_subcommand("issue", "Issue a batch of codes for one activity");
    auto issueLetter = std::make_shared<std::string>();
    auto count = std::make_shared<int64_t>(1);
    auto uses = std::make_shared<int32_t>(1);
    auto expires = std::make_shared<std::string>();
    auto csv = std::make_shared<std::string>();
    issue->add_option("letter", *issueLetter, "The activity, A to K")->required();
    issue->add_option("--count", *count, "How many codes")
        ->check(CLI::Range(int64_t{1}, kMaxBatch));
    issue->add_option("--uses", *uses, "Redemptions each code allows (by different characters)")
        ->check(CLI::Range(1, 1'000'000'000));
    issue
        ->add_option("--expires", *expires, "UTC date-time the codes stop working, e.g. 2027-02-01")
        ->required();
    issue->add_option("--csv", *csv, "Write code,activity,uses,expires lines to FILE");
    issue->callback([=] {
        if (!ValidLetter(*issueLetter)) {
            throw CLI::ValidationError("letter", "an activity is one of A to K");
        }
        // The expiry is the first second at which FirstCheck refuses a code. A bare 2027-02-01
        // therefore makes 2027-01-31T23:59:59Z the last second that works.
        const auto until = ParseUtc(*expires);
        if (!until) {
            throw CLI::ValidationError("--expires", "a UTC date YYYY-MM-DD[THH:MM:SS]");
        }
        // The codes are all drawn before the store is opened, so a failing random source ends the
        // command with nothing issued.
        std::vector<std::string> codes;
        codes.reserve(static_cast<size_t>(*count));
        for (int64_t i = 0; i < *count; ++i) {
            codes.push_back(DrawCode());
        }
        // 80 bits: a repeat is not expected in the life of the universe,
        // but the store refuses one and the batch is then not half issued.
        const int64_t batch =
            open()->addBatch({*issueLetter, *uses, *until}, codes, SystemSeconds());
        std::ofstream file;
        std::ostream* out = &std::cout;
        if (!csv->empty()) {
            file.open(*csv, std::ios::out | std::ios::trunc);
            if (!file) {
                throw std::runtime_error("cannot write " + *csv);
            }
            out = &file;
            *out << "code,activity,uses,expires\n";
        }
        for (const std::string& code : codes) {
            // Without --csv the output is one code per line, with no header and no other columns.
            if (csv->empty()) {
                *out << ShowCode(code) << '\n';
            } else {
                *out << fmt::format("{},{},{},{}\n", ShowCode(code), *issueLetter, *uses,
                                    Utc(*until));
            }
        }
        // Sent to stderr so that stdout holds nothing but codes. The batch number shown here is
        // what revoke --batch takes.
        std::cerr << fmt::format("batch {}: {} codes for activity {}, {} use(s) each, until {}\n",
                                 batch, codes.size(), *issueLetter, *uses, Utc(*until));
    });

    auto* list = admin.add_subcommand("redemptions", "List redemptions of a code or a character");
    auto byCode = std::make_shared<std::string>();
    auto byCharacter = std::make_shared<std::string>();
    auto* c1 = list->add_option("--code", *byCode, "A gift code");
    auto* c2 = list->add_option("--character", *byCharacter, "A character id");
    // Giving both options is a parse error; giving neither is caught in the callback.
    c1->excludes(c2);
    list->callback([=] {
        auto store = open();
        if (!byCode->empty()) {
            // A code may be typed in lower case or with dashes. Text that cannot be a code is not
            // looked up and prints the header alone, with no error.
            const auto code = NormaliseCode(*byCode);
            PrintRows(code ? store->redemptionsByCode(*code) : std::vector<RedemptionRow>{});
        } else if (!byCharacter->empty()) {
            PrintRows(store->redemptionsByCharacter(*byCharacter));
        } else {
            throw CLI::ValidationError("redemptions", "give --code or --character");
        }
    });

    auto* revoke = admin.add_subcommand("revoke", "Withdraw a code or a whole batch");
    auto revokeCode = std::make_shared<std::string>();
    // Zero stands for an option that was not given, so --batch 0 or a negative number ends in the
    // same error as no option at all.
    auto revokeBatch = std::make_shared<int64_t>(0);
    auto* r1 = revoke->add_option("--code", *revokeCode, "A gift code");
    auto* r2 = revoke->add_option("--batch", *revokeBatch, "A batch number");
    r1->excludes(r2);
    revoke->callback([=] {
        auto store = open();
        int64_t n = 0;
        if (!revokeCode->empty()) {
            const auto code = NormaliseCode(*revokeCode);
            // A malformed code counts as nothing found and reports 0 code(s) revoked.
            n = code ? store->revokeCode(*code, SystemSeconds()) : 0;
        } else if (*revokeBatch > 0) {
            n = store->revokeBatch(*revokeBatch, SystemSeconds());
        } else {
            throw CLI::ValidationError("revoke", "give --code or --batch");
        }
        std::cout << n << " code(s) revoked\n";
    });

    auto* settings =
        admin.add_subcommand("settings", "Print the config/build-settings lines for this service");
    auto url = std::make_shared<std::string>();
    auto ca = std::make_shared<std::string>();
    settings->add_option("--url", *url, "The service's https base, e.g. https://127.0.0.1:8443")
        ->required();
    settings->add_option("--ca", *ca, "A CA file the game should trust for it");
    settings->callback([=] {
        auto store = open();
        const std::vector<Client> clients = store->clients();
        // The client id and nonce are printed only when there is exactly one client, since with
        // several there is no telling which build the settings are for. With none or several, a
        // note on stderr takes their place.
        if (clients.size() == 1) {
            std::cout << "store.client_id = " << clients[0].clientId << '\n';
        }
        std::string base = *url;
        // kRedeemPath starts with a slash, so any slashes at the end of the base are dropped first
        // to keep them from doubling.
        while (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        std::cout << "giftcode.url = " << base << kRedeemPath << '\n';
        if (clients.size() == 1) {
            std::cout << "giftcode.nonce = " << clients[0].nonce << '\n';
        } else {
            std::cerr << clients.size()
                      << " clients are known: add store.client_id and giftcode.nonce of the "
                         "build yourself\n";
        }
        for (const Activity& a : store->activities()) {
            std::cout << "giftcode.activity." << a.letter << " = " << a.activityId << '\n';
        }
        std::cout << "giftcode.ca_file = " << *ca << '\n';
    });
}

}  // namespace kelvora::server
