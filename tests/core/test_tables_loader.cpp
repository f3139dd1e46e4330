#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/tables/Checks.h"
#include "core/tables/Loader.h"
#include "core/tables/TableError.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// KELVORA_TEST_DATA has to come from the build as a string. Cases read this folder or copy it, and
// none writes to it, so one case can't spoil the next.
const fs::path kMinimal = fs::path(KELVORA_TEST_DATA) / "tables" / "minimal";

// Binary mode keeps the bytes as they are on disk, so replace and append carry the rest of a file
// over unchanged, line ends included. A file that can't be opened gives an empty string, not an
// error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A private copy of the minimal tables that a case may change.
class TableDir {
  public:
    TableDir() {
        // The process id keeps parallel test runs apart; the counter keeps apart the many copies
        // that one process makes.
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("kelvora-tables-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        // An earlier process with the same id may have died and left its folder behind, and
        // fs::copy throws when a target file exists. remove_all accepts a path that isn't there.
        fs::remove_all(path_);
        // Creates the folder and copies the files directly inside it; without the recursive
        // option, subfolders are not followed.
        fs::copy(kMinimal, path_);
    }
    ~TableDir() { fs::remove_all(path_); }
    // Two guards on one folder would let the first destructor delete it while the other still uses
    // it.
    TableDir(const TableDir&) = delete;
    TableDir& operator=(const TableDir&) = delete;

    const fs::path& path() const { return path_; }
    // Replaces the whole file. The stream is a temporary, so it is flushed and closed when the
    // statement ends, before loadTables reads the file. The method is const because path_ itself
    // doesn't change, which lets the cases take a const TableDir&.
    void write(const std::string& file, const std::string& text) const {
        std::ofstream(path_ / file, std::ios::binary) << text;
    }
    // Replaces the first occurrence of `from`; a fixture that lost the text
    // fails the case instead of testing nothing.
    void replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = readText(path_ / file);
        const size_t at = text.find(from);
        // A fatal assertion returns from this function alone, and for that the function must
        // return void. The case then runs on with the file not rewritten.
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        text.replace(at, from.size(), to);
        write(file, text);
    }
    // The text goes right after the last byte, so it becomes a row of its own only because the
    // fixture files end in a line break. Callers bring their own closing line break.
    void append(const std::string& file, const std::string& line) const {
        write(file, readText(path_ / file) + line);
    }

  private:
    fs::path path_;
};

// Folds success and failure into one string, so a case needs a single comparison. Exceptions of
// other types pass through and fail the test.
std::string loadError(const fs::path& dir) {
    try {
        loadTables(dir);
    } catch (const TableError& e) {
        return e.what();
    }
    return "(loaded)";
}

// The expected values mirror the minimal fixture, so a change to its rows has to be followed here.
TEST(TableLoader, ReadsEveryTableInFileOrder) {
    const auto t = loadTables(kMinimal);
    // Fatal, because the checks below index as far as element 3.
    ASSERT_EQ(t->monsterExcelData.size(), 4u);
    const MonsterData& slime = t->monsterExcelData[0];
    EXPECT_EQ(slime.Id, 1000001);
    // The comma belongs to the name, so this also covers a quoted cell that holds a separator.
    EXPECT_EQ(slime.name, "史莱姆, 小");
    EXPECT_EQ(slime.talent, (std::vector<int32_t>{7001, 7002}));
    EXPECT_EQ(slime.attackInterval, 1.5f);
    // A monster without talents has to give an empty list, not a list with a single 0.
    EXPECT_TRUE(t->monsterExcelData[1].talent.empty());
    // 0.001 has no exact binary form, so the f suffix matters: a double literal would differ from
    // the stored float and EXPECT_EQ would fail.
    EXPECT_EQ(t->monsterExcelData[3].meiJiZengFuValue, 0.001f);
    // The quotes belong to the text; CSV writes them doubled inside a quoted cell.
    EXPECT_EQ(t->chengJiuExcelData[1].wanChengTiaoJian, "达到\"10\"级");
    EXPECT_EQ(t->fuBenExcelData[0].fuBenBossId, (std::vector<int32_t>{1020001, 1020002}));
    EXPECT_EQ(t->zhuangBeiDengJiXiangGuanExcelData[0].duTeZhuangBeiFuJiaCiTiaoId.size(), 0u);
    EXPECT_EQ(t->lunHuiDiaoLuoPinZhiGaiLvExcelData[1].needCaiLiao,
              (std::vector<float>{20, 10, 0, 0, 0, 0, 0}));
    // 15 rows is the least that the enhancement check accepts, one for each level from 0 to 14.
    EXPECT_EQ(t->qiangHuaCaiLiaoXiaoHaoExcelData.size(), 15u);
    EXPECT_EQ(t->caiLiaoExcelData[0].isLock, false);
}

// Columns are found by name, so a designer may reorder them.
TEST(TableLoader, ColumnsMayComeInAnyOrder) {
    TableDir dir;
    // Read by position, 40003 would end up in gaiLv. The other tables stay as copied, since
    // loadTables reads the whole folder.
    dir.write("CaiLiaoDiaoLvBiao.csv", "gaiLv,caiLiaoId\n0.25,40003\n");
    const auto t = loadTables(dir.path());
    ASSERT_EQ(t->caiLiaoDiaoLvExcelData.size(), 1u);
    EXPECT_EQ(t->caiLiaoDiaoLvExcelData[0].caiLiaoId, 40003);
    EXPECT_EQ(t->caiLiaoDiaoLvExcelData[0].gaiLv, 0.25f);
}

// One faulty folder and the message it must give. The text is compared for equality, so wording,
// line, column and element number are all pinned here.
struct BadTable {
    const char* what;
    std::function<void(const TableDir&)> change;
    std::string message;  // "{dir}" stands for the table folder
};

// Columns and array elements are counted from 1: in 10|x|30 the bad element is number 2. Cell and
// header faults give a single line of text, while the last case shows two cross-table problems
// joined by a line break.
TEST(TableLoader, BadDataStopsLoadingWithFileLineAndColumn) {
    const std::string drops = "CaiLiaoDiaoLvBiao.csv";
    // The lambdas that write `drops` capture it by reference, so it has to be declared before this
    // list and outlive it.
    const std::vector<BadTable> cases = {
        {"bad number",
         [](const TableDir& d) { d.replace("GuaiWuShuJu.csv", "50,50,1.5,0", "50,50,\"1,2\",0"); },
         "GuaiWuShuJu.csv:2: column 13 attackInterval: \"1,2\" is not a number"},
        {"fraction in a whole-number column",
         [](const TableDir& d) {
             // 1.5 is a valid number, so the message must complain about the fraction and not say
             // that it isn't a number.
             d.replace("GuaiWuGaiLv.csv", "1,1000001,0.7", "1.5,1000001,0.7");
         },
         "GuaiWuGaiLv.csv:2: column 1 area: \"1.5\" is not a whole number"},
        {"bad array element",
         [](const TableDir& d) { d.replace("ShenQiBiao.csv", "10|20|30", "10|x|30"); },
         "ShenQiBiao.csv:2: column 10 shenQiShengJiNeedCaiLiao: element 2 \"x\" is not a number"},
        {"bad flag",
         [](const TableDir& d) { d.replace("ChengJiuBiao.csv", "true,8001", "yes,8001"); },
         "ChengJiuBiao.csv:2: column 1 isWanCheng: \"yes\" is not true or false"},
        {"empty number cell",
         [](const TableDir& d) { d.replace("GongXianDengJi.csv", "100,0.1", "100,"); },
         "GongXianDengJi.csv:3: column 2 contributeFlnalExpRate: \"\" is not a number"},
        {"line count after a cell with a line break",
         [](const TableDir& d) {
             d.append("ChengJiuBiao.csv",
                      "false,8003,\"两行\n条件\",1,x,y\nfalse,8004,名,high,x,y\n");
         },
         "ChengJiuBiao.csv:6: column 4 chengJiuPinZhi: \"high\" is not a whole number"},
        {"missing column",
         [&](const TableDir& d) { d.write("GuaiWuGaiLv.csv", "area,guaiWuId\n1,1000001\n"); },
         "GuaiWuGaiLv.csv:1: missing column guaiWuChuXianGaiLv"},
        {"unknown column",
         [&](const TableDir& d) { d.write(drops, "caiLiaoId,gaiLv,note\n40001,0.5,x\n"); },
         "CaiLiaoDiaoLvBiao.csv:1: unknown column 3 \"note\""},
        {"repeated column", [&](const TableDir& d) { d.write(drops, "caiLiaoId,gaiLv,gaiLv\n"); },
         "CaiLiaoDiaoLvBiao.csv:1: column 3 gaiLv repeats column 2"},
        {"short row",
         [&](const TableDir& d) { d.write(drops, "caiLiaoId,gaiLv\n40001,0.5\n40002\n"); },
         "CaiLiaoDiaoLvBiao.csv:3: 1 cell, the header has 2"},
        {"long row", [&](const TableDir& d) { d.write(drops, "caiLiaoId,gaiLv\n40001,0.5,1\n"); },
         "CaiLiaoDiaoLvBiao.csv:2: 3 cells, the header has 2"},
        {"blank line",
         [&](const TableDir& d) { d.write(drops, "caiLiaoId,gaiLv\n40001,0.5\n\n40002,0.1\n"); },
         "CaiLiaoDiaoLvBiao.csv:3: blank line"},
        {"empty file", [&](const TableDir& d) { d.write(drops, ""); },
         "CaiLiaoDiaoLvBiao.csv: the file is empty, expected a header row"},
        {"header only", [&](const TableDir& d) { d.write(drops, "caiLiaoId,gaiLv\n"); },
         "CaiLiaoDiaoLvBiao.csv: a header and no rows"},
        {"FIFO in place of the file",
         [](const TableDir& d) {
             // mkfifo fails when the name is taken, so the file goes first. Opening a FIFO for
             // reading blocks until a writer appears, so the loader must look at the file type
             // before opening, or this case would hang.
             fs::remove(d.path() / "ShenQiBiao.csv");
             ASSERT_EQ(::mkfifo((d.path() / "ShenQiBiao.csv").c_str(), 0644), 0);
         },
         "ShenQiBiao.csv: is not a regular file (a FIFO or a device), in {dir}"},
        {"broken CSV", [&](const TableDir& d) { d.write(drops, "caiLiaoId,gaiLv\n\"40001,0.5\n"); },
         "CaiLiaoDiaoLvBiao.csv:2: quoted cell is not closed"},
        {"missing file", [](const TableDir& d) { fs::remove(d.path() / "ShenQiBiao.csv"); },
         "ShenQiBiao.csv: file not found in {dir}"},
        {"folder in place of the file",
         [](const TableDir& d) {
             // The name has to be free here too, since create_directory doesn't replace a file.
             fs::remove(d.path() / "ShenQiBiao.csv");
             fs::create_directory(d.path() / "ShenQiBiao.csv");
         },
         "ShenQiBiao.csv: is a folder, not a table file, in {dir}"},
        // A huge cell (10 MB in the field) once came back whole in the message.
        {"huge bad cell",
         [](const TableDir& d) {
             // The cell is 200000 bytes long. The message quotes the first 80, then an ellipsis
             // and the full length.
             d.replace("GuaiWuShuJu.csv", "50,50,1.5,0",
                       "50,50," + std::string(200'000, 'x') + ",0");
         },
         "GuaiWuShuJu.csv:2: column 13 attackInterval: \"" + std::string(80, 'x') +
             "…\" (200000 bytes) is not a number"},
        {"duplicate monster id",
         [](const TableDir& d) {
             d.append("GuaiWuShuJu.csv",
                      "1000002,哥布林,1,,0,2,20,8,2,2,80,80,1.2,0,0,1.5,0.05,0.95,2,0,0,0,2002,0."
                      "02,10,1002,100,1\n");
         },
         "GuaiWuShuJu.csv:6: Id 1000002 is already used on line 3"},
        {"duplicate achievement id",
         [](const TableDir& d) { d.append("ChengJiuBiao.csv", "false,8001,重复,0,x,y\n"); },
         "ChengJiuBiao.csv:4: chengJiuId 8001 is already used on line 2"},
        {"dungeon boss without a monster row",
         [](const TableDir& d) {
             d.replace("FuBenBiao.csv", "6002,1020002,50", "6002,1029999,50");
         },
         "FuBenBiao.csv:3: fuBenBossId 1029999 names no monster of GuaiWuShuJu.csv"},
        {"every cross-check problem is listed",
         [](const TableDir& d) {
             // The dungeon is changed first but reported second, so the order of problems doesn't
             // follow the order of the changes.
             d.replace("FuBenBiao.csv", "6002,1020002,50", "6002,1029999,50");
             d.append("ChengJiuBiao.csv", "false,8002,重复,0,x,y\n");
         },
         "ChengJiuBiao.csv:4: chengJiuId 8002 is already used on line 3\n"
         "FuBenBiao.csv:3: fuBenBossId 1029999 names no monster of GuaiWuShuJu.csv"},
    };
    for (const BadTable& c : cases) {
        // A fresh folder for each case keeps faults from adding up; it is deleted at the end of
        // the round.
        TableDir dir;
        c.change(dir);
        std::string expected = c.message;
        // The folder's name is known only once the TableDir exists, so it is filled in here. 5 is
        // the length of "{dir}", and one occurrence is replaced.
        if (const size_t at = expected.find("{dir}"); at != std::string::npos) {
            expected.replace(at, 5, dir.path().string());
        }
        EXPECT_EQ(loadError(dir.path()), expected) << c.what;
    }
}

TEST(TableLoader, MissingFolderIsReported) {
    // The message must name the folder itself, not the first table that is missing from it.
    const fs::path nowhere = fs::temp_directory_path() / "kelvora-no-such-tables";
    EXPECT_EQ(loadError(nowhere), "table folder " + nowhere.string() + " not found");
}

// A change to loaded tables and the exact problems it must cause, in order. An empty list says
// that the change is allowed.
struct ProblemCase {
    const char* what;
    std::function<void(Tables&)> change;
    std::vector<std::string> problems;
};

// Rules that need several rows or tables at once, on tables built in code:
// rows are then numbered as if each took one line after the header.
TEST(TableChecks, CrossTableProblemsNameTheRow) {
    // The tables are copied out of the temporary pointer, which is gone after this statement. If
    // the fixture had problems of its own they would show up in the cases too, so the test stops
    // on them.
    const Tables good = *loadTables(kMinimal);
    ASSERT_TRUE(findTableProblems(good).empty());
    const std::vector<ProblemCase> cases = {
        {"samsara row out of position",
         [](Tables& t) { t.lunHuiDiaoLuoPinZhiGaiLvExcelData[1].lunHuiCnt = 5; },
         {"LunHuiDiaoLuoPinZhiGaiLv.csv:3: lunHuiCnt is 5, expected 1 (its position from 0)"}},
        {"no samsara rows",
         [](Tables& t) { t.lunHuiDiaoLuoPinZhiGaiLvExcelData.clear(); },
         {"LunHuiDiaoLuoPinZhiGaiLv.csv: no rows, expected one per samsara count from 0"}},
        {"falling quality chances",
         [](Tables& t) {
             t.lunHuiDiaoLuoPinZhiGaiLvExcelData[0].pinZhiGaiLv = {0.6f, 0.5f, 1};
         },
         {"LunHuiDiaoLuoPinZhiGaiLv.csv:2: pinZhiGaiLv falls from 0.6 to 0.5 at element 2"}},
        {"equal neighbours are a zero chance, not an error",
         [](Tables& t) {
             t.lunHuiDiaoLuoPinZhiGaiLvExcelData[0].pinZhiGaiLv = {0.6f, 0.6f, 1};
         },
         {}},
        {"samsara cost of six materials",
         [](Tables& t) { t.lunHuiDiaoLuoPinZhiGaiLvExcelData[0].needCaiLiao.pop_back(); },
         {"LunHuiDiaoLuoPinZhiGaiLv.csv:2: needCaiLiao has 6 elements, expected 7 (materials "
          "40001 to 40007)"}},
        {"falling grade chances",
         [](Tables& t) {
             t.zhuanShengDiaoLuoDengJieGaiLvExcelData[1].dengJieGaiLv = {1, 0.5f};
         },
         {"ZhuanShengDiaoLuoDengJieGaiLv.csv:3: dengJieGaiLv falls from 1 to 0.5 at element 2"}},
        {"rebirth rows not from the highest down",
         [](Tables& t) { t.zhuanShengDiaoLuoDengJieGaiLvExcelData[0].zhuanShengCntNeed = 0; },
         {"ZhuanShengDiaoLuoDengJieGaiLv.csv:3: zhuanShengCntNeed 0 is not below 0 on line 2"}},
        {"no rebirth row for a new player",
         [](Tables& t) { t.zhuanShengDiaoLuoDengJieGaiLvExcelData.pop_back(); },
         {"ZhuanShengDiaoLuoDengJieGaiLv.csv: no row with zhuanShengCntNeed 0 or less, expected "
          "one for a new player"}},
        {"repeated floor chance",
         [](Tables& t) { t.guaiWuGaiLvExcelData[1].guaiWuChuXianGaiLv = 0.7f; },
         {"GuaiWuGaiLv.csv:3: guaiWuChuXianGaiLv 0.7 on floor 1 is already used on line 2"}},
        {"floor pick of an unknown monster",
         [](Tables& t) { t.guaiWuGaiLvExcelData[0].guaiWuId = 42; },
         {"GuaiWuGaiLv.csv:2: guaiWuId 42 names no monster of GuaiWuShuJu.csv"}},
        {"floor without a bonus row",
         [](Tables& t) {
             // Two rows now stand on floor 2, yet one problem is expected: the floor is reported
             // once, at its first row. Their chances, 0.7 and 0.5, differ, so the rule on repeated
             // chances stays quiet.
             t.guaiWuGaiLvExcelData[0].area = 2;
             t.guaiWuGaiLvExcelData.push_back({2, 1000001, 0.5f});
         },
         {"GuaiWuGaiLv.csv:2: floor 2 has no row in CengShuJiaCheng.csv"}},
        {"repeated affix chance",
         [](Tables& t) { t.fuJiaCiTiaoGaiLvExcelData[1].gaiLv = 0.25f; },
         {"FuJiaCiTiaoGaiLv.csv:3: gaiLv 0.25 is already used on line 2"}},
        {"contribution ranks not rising",
         [](Tables& t) { t.gongXianDengJiExcelData[1].contribute = 0; },
         {"GongXianDengJi.csv:3: contribute 0 is not above 0 on line 2"}},
        {"enhancement levels missing",
         [](Tables& t) { t.qiangHuaCaiLiaoXiaoHaoExcelData.resize(14); },
         {"QiangHuaZhuangBeiCaiLiaoXiaoHaoBiao.csv: 14 rows, expected at least 15 (levels 0 to "
          "14)"}},
        {"affix range of one value",
         [](Tables& t) { t.zhuangBeiDengJiXiangGuanExcelData[0].siWeiQiangHuaQuJian = {1}; },
         {"ZhuangBeiDengJieXiangGuan.csv:2: siWeiQiangHuaQuJian has 1 elements, expected 2 (min "
          "and max)"}},
        {"affix range upside down",
         [](Tables& t) {
             // Both elements are there, so the count rule passes and only the order is reported.
             t.zhuangBeiDengJiXiangGuanExcelData[1].baoJiLvQiangHuaQuJian = {0.2f, 0.1f};
         },
         {"ZhuangBeiDengJieXiangGuan.csv:3: baoJiLvQiangHuaQuJian runs from 0.2 down to 0.1, "
          "expected min first"}},
        {"unique piece with fewer affix ids than its quality gives",
         [](Tables& t) {
             t.zhuangBeiPinZhiXiangGuanExcelData.push_back({6, 4, 1007});
         },
         {"ZhuangBeiDengJieXiangGuan.csv:3: duTeZhuangBeiFuJiaCiTiaoId has 3 elements, quality 6 "
          "gives 4 affixes"}},
        {"artifact ids with a gap",
         [](Tables& t) { t.shenQiExcelData[1].shenQiId = 5009; },
         {"ShenQiBiao.csv: no row for artifact 5002 (3 rows name ids 5001 to 5003)"}},
        {"dungeon missing",
         [](Tables& t) { t.fuBenExcelData.erase(t.fuBenExcelData.begin() + 1); },
         {"FuBenBiao.csv: no row for dungeon 6002"}},
        {"dungeon without bosses or reward",
         [](Tables& t) {
             // Emptying both lists shows that checking a row goes on after its first problem.
             t.fuBenExcelData[1].fuBenBossId.clear();
             t.fuBenExcelData[1].fuBenAward.clear();
         },
         {"FuBenBiao.csv:3: fuBenBossId is empty",
          "FuBenBiao.csv:3: fuBenAward is empty, expected the base reward first"}},
        {"repeated good id",
         [](Tables& t) { t.shangPinExcelData.push_back(t.shangPinExcelData[0]); },
         {"ShangPinBiao.csv:3: shangPinId 9001 is already used on line 2"}},
    };
    for (const ProblemCase& c : cases) {
        // A new copy each time, so changes from one case don't reach the next.
        Tables t = good;
        c.change(t);
        EXPECT_EQ(findTableProblems(t), c.problems) << c.what;
    }
}

// Messages point at the line a row starts on in its file.
TEST(TableChecks, LinesFollowTheFile) {
    TableLines lines;
    lines.set("GuaiWuShuJu", {2, 5});
    Tables t;
    t.monsterExcelData.resize(2);
    t.monsterExcelData[0].Id = 7;
    t.monsterExcelData[1].Id = 7;
    const std::vector<std::string> problems = findTableProblems(t, lines);
    ASSERT_FALSE(problems.empty());
    // The other tables are empty and bring problems of their own, such as the missing samsara
    // rows, so only the first entry is compared.
    EXPECT_EQ(problems[0], "GuaiWuShuJu.csv:5: Id 7 is already used on line 2");
}

}  // namespace
}  // namespace kelvora
