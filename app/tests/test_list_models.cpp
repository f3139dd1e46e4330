// The window's list adapters: rows keep their delegates across updates and
// every change is announced the way views expect (checked by Qt's tester).
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QStringListModel>
#include <string>
#include <vector>

#include "CellTable.h"
#include "ListModels.h"
#include "PanelView.h"
#include "engine/ActionRegistry.h"

namespace {

// Drives the five adapters through their public calls and compares what they hold, and which
// signals they send, with fixed expectations. The helpers turn model contents into string lists,
// so one comparison covers both the rows and their order. A model is filled first and its signal
// spies are made afterwards, or cleared before a step, so that counts cover just the change under
// test. For the list models a Qt model tester is attached before the changes, and it aborts the
// run when a change is announced wrongly. SourceListModel and PanelView pull their contents
// through callbacks, so those tests edit the source and then call refresh.
struct Row {
    const char* key;
    int value;
};

// The map keys must match the column names the model is built with, "uid" and "value", since that
// is how a row's values find their roles.
std::vector<QVariantMap> rowsOf(const std::vector<Row>& rows) {
    std::vector<QVariantMap> out;
    for (const Row& r : rows) {
        out.push_back({{"uid", QString::fromLatin1(r.key)}, {"value", r.value}});
    }
    return out;
}

// Reads Qt::UserRole, the role of the first column, so it yields keys just for a model whose first
// column is its key.
QStringList keysOf(const RowsModel& model) {
    QStringList keys;
    for (int i = 0; i < model.rowCount(); ++i) {
        keys.append(model.data(model.index(i), Qt::UserRole).toString());
    }
    return keys;
}

struct UpdateCase {
    const char* what;
    std::vector<Row> before;
    std::vector<Row> after;
    // Empty means that no survivor is looked up or checked, as in the cases where no old row is
    // left or the model is reset.
    const char* kept;  // a key on both sides whose index must survive
    // True when the update should come as one modelReset, false when it must come without any.
    bool reset;
};

class RowsModelUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(RowsModelUpdate, EndsWithTheNewRowsAndKeepsSurvivors) {
    // Each case fills the model with the old rows, then updates it once. Everything measured after
    // that belongs to the second setRows.
    const UpdateCase& c = GetParam();
    RowsModel model({"uid", "value"}, "uid");
    // Made while the model is still empty, so it follows both the first filling and the update.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf(c.before));
    QPersistentModelIndex survivor;
    for (int i = 0; i < model.rowCount(); ++i) {
        if (model.data(model.index(i), Qt::UserRole).toString() == c.kept) {
            survivor = QPersistentModelIndex(model.index(i));
        }
    }
    // The spies start after the first filling, which would otherwise add its own signals to the
    // counts.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &RowsModel::countChanged);
    model.setRows(rowsOf(c.after));

    QStringList expected;
    for (const Row& r : c.after) {
        expected.append(QString::fromLatin1(r.key));
    }
    EXPECT_EQ(keysOf(model), expected) << c.what;
    for (size_t i = 0; i < c.after.size(); ++i) {
        // Qt::UserRole + 1 is the second column, "value". Checking it for each row shows that
        // surviving rows took their new values too.
        EXPECT_EQ(model.data(model.index(static_cast<int>(i)), Qt::UserRole + 1).toInt(),
                  c.after[i].value)
            << c.what;
    }
    EXPECT_EQ(resets.count(), c.reset ? 1 : 0) << c.what;
    // countChanged follows the net size, not the single steps. Going from a b c to b c d removes
    // one row and inserts another, yet 3 rows before and 3 after must give no signal.
    EXPECT_EQ(counts.count(), c.before.size() == c.after.size() ? 0 : 1) << c.what;
    // A reset invalidates persistent indexes, so survival is checked just for updates made in
    // steps.
    if (!c.reset && std::string(c.kept) != "") {
        ASSERT_TRUE(survivor.isValid()) << c.what;
        // Being valid is not enough: the index must still point at the same key, wherever that row
        // now stands.
        EXPECT_EQ(survivor.data(Qt::UserRole).toString(), c.kept) << c.what;
    }
}

// In the case with rows changing in the middle, d moves from row 3 to row 2 and its value from 4
// to 5 while its index lives on. The last case keeps both keys but swaps them, and there a reset
// is expected instead of moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowsModelUpdate,
    ::testing::Values(
        UpdateCase{"a new text at the end",
                   {{"a", 1}, {"b", 2}},
                   {{"a", 1}, {"b", 2}, {"c", 3}},
                   "a",
                   false},
        UpdateCase{"the oldest goes, a new one comes",
                   {{"a", 1}, {"b", 2}, {"c", 3}},
                   {{"b", 2}, {"c", 3}, {"d", 4}},
                   "c",
                   false},
        UpdateCase{"rows in the middle go and come",
                   {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}},
                   {{"a", 1}, {"x", 9}, {"d", 5}},
                   "d",
                   false},
        UpdateCase{
            "values change in place", {{"a", 1}, {"b", 2}}, {{"a", 7}, {"b", 8}}, "b", false},
        UpdateCase{
            "everything replaced (a new group)", {{"a", 1}, {"b", 2}}, {{"c", 3}}, "", false},
        UpdateCase{"emptied", {{"a", 1}, {"b", 2}}, {}, "", false},
        UpdateCase{
            "reordered rows are reset", {{"a", 1}, {"b", 2}}, {{"b", 2}, {"a", 1}}, "", true}));

// The two appends check both the order within one batch and the order between batches. The rows
// read three, two, one, while the plain text runs from oldest to newest.
TEST(LogModel, ShowsTheNewestLineFirstAndKeepsTheLogOrderInPlainText) {
    LogModel log;
    QAbstractItemModelTester tester(&log, QAbstractItemModelTester::FailureReportingMode::Fatal);
    log.append({"one", "<b>two</b>"});
    log.append({"three"});
    // Asserted rather than expected, because the reads below need rows 0 and 2 to exist.
    ASSERT_EQ(log.rowCount(), 3);
    EXPECT_EQ(log.data(log.index(0), Qt::UserRole).toString(), "three");
    EXPECT_EQ(log.data(log.index(2), Qt::UserRole).toString(), "one");
    // The tags around "two" must be gone here, although the line was appended with them.
    EXPECT_EQ(log.plainLines(), (QStringList{"one", "two", "three"}));
    log.clear();
    EXPECT_EQ(log.rowCount(), 0);
}

// A list source over plain numbers, read as a view would: only the rows it
// shows, and again after each refresh names them.
struct NumberList {
    // The tests edit this directly. The model learns of it at its next refresh or read.
    std::vector<int> values;
    // Holds callbacks that point back into this object, so a NumberList must stay where it was
    // built and outlive any model reading from it.
    kelvora::ActionRegistry actions;
    NumberList(std::vector<int> v) : values(std::move(v)) {
        // Registers two callbacks under "n": one gives the current length, the other builds the
        // record for one row. Both look at values when called, so nothing is copied at
        // registration.
        actions.addList("n", {[this] { return static_cast<int32_t>(values.size()); },
                              [this](int32_t i) {
                                  // at() throws for an index past the end, which is how a row that
                                  // has vanished shows itself to the registry's caller.
                                  return nlohmann::json{{"v", values.at(static_cast<size_t>(i))}};
                              }});
    }
};

// Each announced run as "first-last".
QStringList runsOf(const QSignalSpy& spy) {
    // The first two arguments of dataChanged are the top left and bottom right index, so a single
    // changed row 2 reads "2-2".
    QStringList runs;
    for (const auto& args : spy) {
        runs.append(QString("%1-%2")
                        .arg(args[0].value<QModelIndex>().row())
                        .arg(args[1].value<QModelIndex>().row()));
    }
    return runs;
}

// One model goes through four refreshes, and each step relies on which rows the earlier ones read.
// Rows 1 to 3 are read first and so are held; 0, 4 and 5 are not.
TEST(SourceListModel, AnnouncesOnlyChangedShownRowsAndTheRowsItDoesNotHold) {
    NumberList list({10, 11, 12, 13, 14, 15});
    SourceListModel model(&list.actions, "n");
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int row : {1, 2, 3}) {
        (void)model.data(model.index(row), Qt::UserRole);
    }
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    model.refresh();  // nothing changed: only the rows never read
    // The model has nothing to compare an unread row with, so it announces 0, 4 and 5 in any case
    // and joins neighbours into one run.
    EXPECT_EQ(runsOf(changes), (QStringList{"0-0", "4-5"}));

    changes.clear();
    // Row 2 is held, so its change must be found by comparison. Row 5 was never read and falls
    // into the run 4-5 with or without a change.
    list.values[2] = 99;
    list.values[5] = 98;
    model.refresh();
    EXPECT_EQ(runsOf(changes), (QStringList{"0-0", "2-2", "4-5"}));
    EXPECT_EQ(model.data(model.index(2), Qt::UserRole).toMap()["v"].toInt(), 99);

    // A piece sold from the front: one row fewer, and every held row whose
    // contents moved up is announced; no reset, so cells live on.
    (void)model.data(model.index(0), Qt::UserRole);
    (void)model.data(model.index(5), Qt::UserRole);
    // Cleared after the two extra reads, which leave row 4 as the one row not held.
    changes.clear();
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // The values go from 10 11 99 13 14 98 to 11 99 13 14 98, so each of the rows 0 to 3 now shows
    // what its lower neighbour had.
    list.values.erase(list.values.begin());
    model.refresh();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(removed.count(), 1);
    // Arguments 1 and 2 of rowsRemoved are the first and last row. Rows are matched by position,
    // so a piece lost at the front is announced as the last row, 5, going away.
    EXPECT_EQ(removed[0][1].toInt(), 5);
    EXPECT_EQ(runsOf(changes), (QStringList{"0-4"}));  // 0-3 moved, 4 never read
    EXPECT_EQ(model.data(model.index(0), Qt::UserRole).toMap()["v"].toInt(), 11);

    changes.clear();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Two values at once must come as one insertion of rows 5 to 6, not as two separate ones.
    list.values.push_back(16);
    list.values.push_back(17);
    model.refresh();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 5);
    EXPECT_EQ(inserted[0][2].toInt(), 6);
    // The rows added have no cell to tell: only the one never read is announced.
    EXPECT_EQ(runsOf(changes), (QStringList{"4-4"}));
    // Five rows were left after the removal and two were added.
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.data(model.index(6), Qt::UserRole).toMap()["v"].toInt(), 17);
    EXPECT_EQ(resets.count(), 0);
}

// The source can shrink between two refreshes, while a view still asks for the old rows.
TEST(SourceListModel, ARowGoneSinceTheCountWasReadIsEmptyNotACrash) {
    NumberList list({1, 2, 3});
    SourceListModel model(&list.actions, "n");
    (void)model.data(model.index(2), Qt::UserRole);
    list.values.pop_back();
    // Row 2 was read just before, yet the held contents must not be handed out once the source has
    // lost it. An invalid QVariant is the expected answer.
    EXPECT_FALSE(model.data(model.index(2), Qt::UserRole).isValid());
    // Refreshing is what brings the model's count in line with the source again.
    model.refresh();
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(SourceListModel, NamedColumnsAreRolesThatFollowTheRowsRefreshes) {
    std::vector<std::string> icons = {"a", "b", "c"};
    // Counts how often a row's record is built, to show that reads are shared between roles.
    int reads = 0;
    kelvora::ActionRegistry actions;
    const auto row = [&](int32_t i) {
        ++reads;
        return nlohmann::json{
            {"index", i}, {"icon", icons.at(static_cast<size_t>(i))}, {"up", i == 1}};
    };
    // The columns are taken from a sample record, so row(0) runs here once and needs at least one
    // entry in icons.
    actions.addList("bag", {[&] { return static_cast<int32_t>(icons.size()); }, row,
                            kelvora::ActionRegistry::columnsOf(row(0))});
    SourceListModel model(&actions, "bag");
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // "index" is the view's own name for a row's position: not a column.
    const auto names = model.roleNames();
    EXPECT_EQ(names.size(), 3);  // cell, icon, up
    // key() gives 0 for a name that is not there, so the next check on icon also catches a missing
    // role.
    const int icon = names.key("icon"), up = names.key("up");
    ASSERT_GT(icon, Qt::UserRole);
    EXPECT_FALSE(names.values().contains("index"));

    // Building the sample for the columns has already counted as a read, so the counter starts
    // again here.
    reads = 0;
    EXPECT_EQ(model.data(model.index(1), icon).toString(), "b");
    EXPECT_TRUE(model.data(model.index(1), up).toBool());
    EXPECT_EQ(reads, 1);  // a cell's columns share one read of its row

    (void)model.data(model.index(0), icon);
    (void)model.data(model.index(2), icon);
    // By now the three rows are all held, so the refresh can compare each of them and should
    // announce just row 1.
    icons[1] = "z";
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.refresh();
    EXPECT_EQ(runsOf(changes), QStringList{"1-1"});
    EXPECT_EQ(model.data(model.index(1), icon).toString(), "z");
    EXPECT_EQ(model.data(model.index(2), icon).toString(), "c");
}

// Rows are placed by "uid" while the model itself is keyed by "slot", so a text can leave and
// another take over its slot without the row being removed.
TEST(RowsModel, PlacedRowsKeepTheirSlotsAndNewOnesReuseFreeSlots) {
    RowsModel model({"slot", "present", "uid", "text"}, "slot");
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Gives just the uid and the text; "slot" and "present" are left for placeRows to fill in.
    const auto texts = [](std::initializer_list<const char*> uids) {
        std::vector<QVariantMap> rows;
        for (const char* uid : uids) {
            rows.push_back({{"uid", uid}, {"text", QString("t") + uid}});
        }
        return rows;
    };
    // Lists the slots in row order, with "-" for one that is kept but hidden.
    const auto shown = [&] {
        QStringList slots;
        for (const QVariantMap& row : model.rows()) {
            slots.append(row.value("present").toBool() ? row.value("uid").toString() : "-");
        }
        return slots;
    };
    model.placeRows(texts({"1", "2", "3"}), "uid");
    EXPECT_EQ(shown(), QString("1 2 3").split(' '));

    // The oldest goes and two come: the first takes its slot, the second a new one.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.placeRows(texts({"2", "3", "4", "5"}), "uid");
    // Uid 4 takes slot 0, freed by 1, while 2 and 3 stay in slots 1 and 2. No free slot is left
    // for 5, so slot 3 is added, which is the single insertion.
    EXPECT_EQ(shown(), QString("4 2 3 5").split(' '));
    EXPECT_EQ(inserted.size(), 1);

    // All gone: the slots stay, hidden, with their last texts.
    model.placeRows({}, "uid");
    EXPECT_EQ(shown(), QString("- - - -").split(' '));
    // Slot 1 last held uid 2. Its text must still be there although the slot is hidden.
    EXPECT_EQ(model.rows()[1].value("text").toString(), "t2");
    // The spy has run through both later calls, so neither may have removed a row.
    EXPECT_TRUE(removed.isEmpty());
}

// Reads the table row by row from the left and writes "-" for a cell without a list entry, so the
// padding at the end is compared as well.
QStringList cellsOf(const CellTable& table) {
    QStringList cells;
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            const QModelIndex at = table.index(r, c);
            // The number of the "present" role is looked up by name, as the table places it beside
            // the roles of its source.
            const bool present = table.data(at, table.roleNames().key("present")).toBool();
            cells.append(present ? table.data(at, Qt::DisplayRole).toString() : "-");
        }
    }
    return cells;
}

TEST(CellTable, LaysTheListOutInRowsAndFollowsItsChanges) {
    QStringListModel list({"a", "b", "c", "d", "e", "f", "g"});
    CellTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.setColumns(3);
    table.setSource(&list);
    EXPECT_EQ(table.count(), 7);
    // Seven entries in three columns need three rows, which leaves two empty cells.
    EXPECT_EQ(cellsOf(table), QString("a b c d e f g - -").split(' '));
    EXPECT_TRUE(table.roleNames().contains(Qt::DisplayRole));  // the list's roles stay

    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&table, &QAbstractItemModel::rowsRemoved);
    // Entry 4 lies in row 4 / 3 = 1, column 4 % 3 = 1. The change is announced for that whole row,
    // columns 0 to 2, not for the single cell.
    list.setData(list.index(4), "E");  // the middle row only
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), table.index(1, 0));
    EXPECT_EQ(changes[0][1].value<QModelIndex>(), table.index(1, 2));

    // Growing into the last row's gap adds no row; one more does.
    changes.clear();
    // Entry 7 fills row 2, column 1, which was an empty cell, so the table must report changed
    // cells and no new row.
    list.insertRows(7, 1);
    list.setData(list.index(7), "h");
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_EQ(changes.first()[0].value<QModelIndex>(), table.index(2, 0));
    // Ten entries need four rows of three, one more than before.
    list.insertRows(8, 2);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(table.rowCount(), 4);

    // A piece taken from the front moves every later cell and drops the last row.
    list.setStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    changes.clear();
    // Eight entries remain and need three rows, so the fourth goes. Since each entry moves two
    // cells forward, the last change must span the table from (0, 0) to (2, 2).
    list.removeRows(0, 2);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(cellsOf(table), QString("c d e f g h i j -").split(' '));
    EXPECT_EQ(changes.last()[0].value<QModelIndex>(), table.index(0, 0));
    EXPECT_EQ(changes.last()[1].value<QModelIndex>(), table.index(2, 2));

    list.removeRows(0, list.rowCount());
    // No minimum of rows was set here, so an empty list leaves no rows at all.
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.count(), 0);
}

TEST(CellTable, KeepsAScreenfulOfRowsThatAGrowingListFills) {
    QStringListModel list({"a", "b"});
    CellTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.setColumns(2);
    // Three rows of two columns are kept from now on, even though two entries would fit into one.
    table.setMinRows(3);
    table.setSource(&list);
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(cellsOf(table), QString("a b - - - -").split(' '));

    // Within the screenful the cells only change; past it rows are added.
    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&table, &QAbstractItemModel::rowsRemoved);
    list.setStringList({"a", "b"});  // a reset: rows stay three
    EXPECT_EQ(table.rowCount(), 3);
    // Five entries still fit into six cells. The change reaches the table's last cell, (2, 1),
    // which stays empty.
    list.insertRows(2, 3);
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_EQ(changes.last()[1].value<QModelIndex>(), table.index(2, 1));
    // Seven entries need a fourth row, so here the table grows past its minimum.
    list.insertRows(5, 2);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(table.rowCount(), 4);

    // A change past the list's end is not announced on an empty cell.
    changes.clear();
    list.setData(list.index(6), "g");
    // Entry 6 lies at row 6 / 2 = 3, column 0, the last entry in the list.
    EXPECT_EQ(changes.last()[0].value<QModelIndex>(), table.index(3, 0));

    list.removeRows(0, list.rowCount());
    // The row beyond the minimum is removed in one step; the other three stay with empty cells.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(cellsOf(table), QString("- - - - - -").split(' '));
}

TEST(PanelView, ReadsWhileActiveAndAnnouncesOnlyAChangedRecord) {
    int reads = 0;
    nlohmann::json record = {{"text", "a"}};
    // The view calls this each time it reads. Counting the calls tells a refresh that was skipped
    // from one that found nothing new.
    PanelView view([&] {
        ++reads;
        // A null record stands for a source that has gone, and makes the reader throw.
        if (record.is_null()) {
            throw std::runtime_error("no such bag");
        }
        return record;
    });
    QSignalSpy changes(&view, &PanelView::dataChanged);

    view.refresh();  // hidden: not read
    EXPECT_EQ(reads, 0);
    // Becoming active reads at once, without waiting for the next refresh, and the first record
    // counts as a change.
    view.setActive(true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(view.data().toMap()["text"].toString(), "a");

    view.refresh();  // the same record: read, not announced
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(changes.count(), 1);

    record["text"] = "b";
    view.refresh();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(view.data().toMap()["text"].toString(), "b");

    record = nullptr;
    view.refresh();
    // The exception must not leave refresh. Its message becomes the new record, under "error".
    EXPECT_EQ(view.data().toMap()["error"].toString(), "no such bag");

    view.setActive(false);
    record = {{"text", "c"}};
    // Inactive again, so the new record is not read and the last contents, here the error, stay.
    view.refresh();
    EXPECT_EQ(view.data().toMap()["error"].toString(), "no such bag");
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before GoogleTest's setup: Qt takes the arguments it knows out of argc and argv, and
    // the rest go on to GoogleTest.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
