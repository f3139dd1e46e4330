/*
 * Feeds arbitrary bytes to the save decoder, the table binder, the console parser and the
 * gift-code exchange, and turns an outcome outside the accepted ones into an abort. The parsing
 * harnesses swallow the error type that means a refused input, and other standard exceptions go to
 * one reporting helper. The gift-code harness instead drives a scene that lives across calls, with
 * a transport that hands the bytes back as the HTTP body, and then checks the text shown to the
 * player. A lookup by name gives callers the same functions.
 */
#include "Harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/save/PlayerManager.h"
#include "core/save/SaveFile.h"
#include "core/tables/Checks.h"
#include "core/tables/Loader.h"
#include "core/tables/RowBinder.h"
#include "economy/giftcode/LiBao.h"
#include "economy/platform/BuildSettings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/ManualHost.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "shell/console/ConsoleParser.h"

namespace kelvora::fuzz {
namespace {

// Aborting, rather than returning or rethrowing, makes the failure end the process after the
// target and message have reached stderr.
[[noreturn]] void unexpected(const char* target, const std::exception& e) {
    std::fprintf(stderr, "%s: unexpected %s\n", target, e.what());
    std::abort();
}

// A view over the caller's buffer, not a copy: it must not outlive the input, and it is not
// null-terminated.
std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The two typed errors are the decoder's ways of refusing a file; they must be caught before
// std::exception, or a plain refusal could be reported as a failure.
void decodeFile(std::span<const char> bytes) {
    try {
        (void)decodeSaveFile(bytes);
    } catch (const SaveFormatError&) {
    } catch (const DecodeError&) {
    } catch (const std::exception& e) {
        unexpected("save decoder", e);
    }
}

// The rows must be a member of t, so that the cross-check sees the new rows beside the other,
// shipped tables. If binding throws TableError the assignment never happens and the check is
// skipped; other exceptions travel on to the caller's handler.
template <class Row>
void bindOver(std::vector<Row>& rows, std::string_view csv, Tables& t) {
    std::vector<int> lines;
    try {
        rows = readTable<Row>(csv, "fuzz.csv", &lines);
    } catch (const TableError&) {
        return;
    }
    TableLines tableLines;
    (void)findTableProblems(t, tableLines);
}

// Answers every request at once with the body under test.
class FixedAnswer : public HttpTransport {
  public:
    std::string body;
    bool start(const HttpPost&) override {
        pending_ = true;
        return true;
    }
    // Gives one answer per start: the first poll after it clears the pending flag and returns
    // status 200 with the body, and further polls return nothing until the next start.
    std::optional<HttpResult> poll() override {
        if (!pending_) {
            return std::nullopt;
        }
        pending_ = false;
        return HttpResult{true, 200, body, ""};
    }
    bool busy() const override { return pending_; }

  private:
    bool pending_ = false;
};

// The host is declared before the scene because the scene is built on it and must be destroyed
// first. Settings, account and tables are provided before the scene starts.
struct GiftWorld {
    GiftWorld()
        : host("/nonexistent", std::make_unique<Pcg32Random>(1),
               *DateTime::parse("2026-03-10T12:00:00")),
          scene(host) {
        scene.add<PlayerManager>();
        scene.provide<const Tables>(std::make_shared<Tables>());
        BuildSettings s;
        s.storeClientId = "fuzzclient";
        s.giftCodeNonce = "nonce";
        s.giftCodeUrl = "https://127.0.0.1/api/v1.0/cdk/game/submit-simple";
        // The ids come out as act-A, act-B and so on, so each activity slot gets a distinct,
        // non-empty id.
        for (size_t i = 0; i < kGiftActivityCount; ++i) {
            s.giftActivityIds[i] = std::string("act-") + static_cast<char>('A' + i);
        }
        scene.provide<const BuildSettings>(std::make_shared<const BuildSettings>(s));
        scene.provide<const LoggedInAccount>(std::make_shared<const LoggedInAccount>(
            LoggedInAccount{StoreAccount{"union-1", "open-1", "星河"}}));
        auto transport = std::make_unique<FixedAnswer>();
        // The raw pointer is taken before the transport is moved away; moving a unique_ptr leaves
        // the object where it is, so the harness can still change the body later.
        answer = transport.get();
        liBao = &scene.add<LiBao>(std::move(transport));
        scene.start();
    }
    ManualHost host;
    Scene scene;
    FixedAnswer* answer = nullptr;
    LiBao* liBao = nullptr;
};

}  // namespace

void saveDecoder(const uint8_t* data, size_t size) {
    const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
    decodeFile(bytes);
    decodeFile(sealSavePayload(bytes));
}

void tables(const uint8_t* data, size_t size) {
    static const std::shared_ptr<const Tables> shipped = loadTables(KELVORA_TABLES_DIR);
    // Without a first byte there is no table to pick, and size - 1 below would wrap round to a
    // huge length.
    if (size == 0) {
        return;
    }
    // A fresh copy for each input, so rows bound by one run never leak into the shipped tables
    // that the next run starts from.
    Tables t = *shipped;
    const std::string_view csv = text(data + 1, size - 1);
    try {
        // Every byte value picks a table: 18 % 16 is 2, the cengShuJiaCheng table, and remainder
        // 15 falls to the default. Renumbering the cases would change what existing corpus files
        // exercise.
        switch (data[0] % 16) {
            case 0:
                bindOver(t.monsterExcelData, csv, t);
                break;
            case 1:
                bindOver(t.guaiWuGaiLvExcelData, csv, t);
                break;
            case 2:
                bindOver(t.cengShuJiaChengExcelData, csv, t);
                break;
            case 3:
                bindOver(t.gongXianDengJiExcelData, csv, t);
                break;
            case 4:
                bindOver(t.lunHuiDiaoLuoPinZhiGaiLvExcelData, csv, t);
                break;
            case 5:
                bindOver(t.chengJiuExcelData, csv, t);
                break;
            case 6:
                bindOver(t.shangPinExcelData, csv, t);
                break;
            case 7:
                bindOver(t.shenQiExcelData, csv, t);
                break;
            case 8:
                bindOver(t.fuBenExcelData, csv, t);
                break;
            case 9:
                bindOver(t.caiLiaoExcelData, csv, t);
                break;
            case 10:
                bindOver(t.caiLiaoDiaoLvExcelData, csv, t);
                break;
            case 11:
                bindOver(t.zhuanShengDiaoLuoDengJieGaiLvExcelData, csv, t);
                break;
            case 12:
                bindOver(t.zhuangBeiDengJiXiangGuanExcelData, csv, t);
                break;
            case 13:
                bindOver(t.zhuangBeiPinZhiXiangGuanExcelData, csv, t);
                break;
            case 14:
                bindOver(t.fuJiaCiTiaoGaiLvExcelData, csv, t);
                break;
            default:
                bindOver(t.qiangHuaCaiLiaoXiaoHaoExcelData, csv, t);
                break;
        }
    } catch (const std::exception& e) {
        unexpected("tables", e);
    }
}

void console(const uint8_t* data, size_t size) {
    const std::string_view all = text(data, size);
    size_t at = 0;
    // The <= lets the text after the last newline be parsed even when it is empty. For "a\n" the
    // passes see "a" and then an empty line, after which at is 3 and the loop ends; empty input
    // still parses one empty line.
    while (at <= all.size()) {
        const size_t end = std::min(all.find('\n', at), all.size());
        try {
            (void)parseConsoleLine(all.substr(at, end - at));
        } catch (const ConsoleSyntaxError&) {
        } catch (const std::exception& e) {
            unexpected("console", e);
        }
        at = end + 1;
    }
}

void giftCode(const uint8_t* data, size_t size) {
    // Built once and reused, so the scene's state carries over from one input to the next within a
    // process.
    static GiftWorld world;
    world.answer->body.assign(reinterpret_cast<const char*>(data), size);
    world.host.clearLog();
    try {
        world.scene.actions().press("LiBao.DuiHuan", {"CODE"});
        // At most four frames are given for the answer to be taken; a request still busy after
        // them is treated as a failure below.
        for (int i = 0; i < 4 && world.liBao->view().busy; ++i) {
            world.scene.frame(0.02);
        }
    } catch (const std::exception& e) {
        unexpected("gift code", e);
    }
    if (world.liBao->view().busy) {
        std::fprintf(stderr, "gift code: the answer was never taken\n");
        std::abort();
    }
    const std::string tip = world.liBao->view().tipText;
    // Whatever the body holds, the player must see one of two texts: redeemed successfully, or
    // failed for a mysterious reason. Rewording either in the game means changing it here too.
    if (tip != "兑换成功" && tip != "由于神秘原因兑换失败") {
        std::fprintf(stderr, "gift code: no outcome shown\n");
        std::abort();
    }
}

// Names must match exactly, and giftcode has no underscore although save_decoder does. Callers
// must check for nullptr before calling the result.
Target targetNamed(std::string_view name) {
    if (name == "save_decoder") {
        return saveDecoder;
    }
    if (name == "tables") {
        return tables;
    }
    if (name == "console") {
        return console;
    }
    if (name == "giftcode") {
        return giftCode;
    }
    return nullptr;
}

}  // namespace kelvora::fuzz
