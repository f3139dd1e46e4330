/*
 * Fills one set of tables from a folder of CSV files and hands it out read-only. Each table takes
 * the same path: its file is read whole, bound to rows, and the starting lines of its rows go into
 * a TableLines shared by the whole load. The cross-check runs last, on the full set. Failures
 * leave as exceptions, so a caller never gets a partly filled set.
 */
#include "core/tables/Loader.h"

#include <fstream>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "core/tables/Checks.h"
#include "core/tables/RowBinder.h"
#include "core/tables/TableNames.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
namespace tn = tableName;

std::string readFile(const fs::path& path, const std::string& fileName) {
    std::error_code error;
    // The kind of path is settled before the open, because opening a FIFO can already block.
    // status follows links, so a link to a regular file loads.
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        throw TableError(fmt::format("{}: is a folder, not a table file, in {}", fileName,
                                     path.parent_path().string()));
    }
    if (!fs::exists(status)) {
        throw TableError(
            fmt::format("{}: file not found in {}", fileName, path.parent_path().string()));
    }
    if (!fs::is_regular_file(status)) {
        // A FIFO would hold the start-up, a device read forever.
        throw TableError(fmt::format("{}: is not a regular file (a FIFO or a device), in {}",
                                     fileName, path.parent_path().string()));
    }
    // Binary mode keeps line ends untranslated, so the bytes read match the size on disk; a
    // translated CRLF would make the read below fall short.
    std::ifstream in(path, std::ios::binary);
    const auto size = fs::file_size(path, error);
    std::string text(error ? 0 : static_cast<size_t>(size), '\0');
    // A short read sets the fail bit, so a file that shrank after it was measured is reported. An
    // empty file passes and is left to readTable.
    if (error || !in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw TableError(fmt::format("{}: cannot read {}", fileName, path.string()));
    }
    return text;
}

template <class Row>
void load(const fs::path& dir, std::string_view holder, std::vector<Row>& rows, TableLines& lines) {
    const std::string fileName = fmt::format("{}.csv", holder);
    const std::string text = readFile(dir / fileName, fileName);
    std::vector<int> rowLines;
    rows = readTable<Row>(text, fileName, &rowLines);
    // Every table feeds the game; one cut to its header played on half-built.
    if (rows.empty()) {
        throw TableError(fmt::format("{}: a header and no rows", fileName));
    }
    lines.set(holder, std::move(rowLines));
}

}  // namespace

std::shared_ptr<const Tables> loadTables(const fs::path& dir) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        throw TableError(fmt::format("table folder {} not found", dir.string()));
    }
    auto t = std::make_shared<Tables>();
    TableLines lines;
    load(dir, tn::GuaiWuShuJu, t->monsterExcelData, lines);
    load(dir, tn::GuaiWuGaiLv, t->guaiWuGaiLvExcelData, lines);
    load(dir, tn::CengShuJiaCheng, t->cengShuJiaChengExcelData, lines);
    load(dir, tn::GongXianDengJi, t->gongXianDengJiExcelData, lines);
    load(dir, tn::LunHuiDiaoLuoPinZhiGaiLv, t->lunHuiDiaoLuoPinZhiGaiLvExcelData, lines);
    load(dir, tn::ChengJiuBiao, t->chengJiuExcelData, lines);
    load(dir, tn::ShangPinBiao, t->shangPinExcelData, lines);
    load(dir, tn::ShenQiBiao, t->shenQiExcelData, lines);
    load(dir, tn::FuBenBiao, t->fuBenExcelData, lines);
    load(dir, tn::CaiLiaoBiao, t->caiLiaoExcelData, lines);
    load(dir, tn::CaiLiaoDiaoLvBiao, t->caiLiaoDiaoLvExcelData, lines);
    load(dir, tn::ZhuanShengDiaoLuoDengJieGaiLv, t->zhuanShengDiaoLuoDengJieGaiLvExcelData, lines);
    load(dir, tn::ZhuangBeiDengJieXiangGuan, t->zhuangBeiDengJiXiangGuanExcelData, lines);
    load(dir, tn::ZhuangBeiPinZhiXiangGuan, t->zhuangBeiPinZhiXiangGuanExcelData, lines);
    load(dir, tn::FuJiaCiTiaoGaiLv, t->fuJiaCiTiaoGaiLvExcelData, lines);
    load(dir, tn::QiangHuaZhuangBeiCaiLiaoXiaoHaoBiao, t->qiangHuaCaiLiaoXiaoHaoExcelData, lines);
    // Needs every table loaded, since ids in one table name rows of another.
    checkTables(*t, lines);
    return t;
}

}  // namespace kelvora
