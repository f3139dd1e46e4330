/*
 * Maps a flat list model onto a grid, entry n standing at row n / columns and column n % columns,
 * and turns the list's change signals into table ones. The list's length is cached, and the row
 * count views see comes from that cache, so it changes only between a begin and end call or when
 * the number of rows stays the same. Changes that keep the list's order become row inserts,
 * removals or data changes; everything else goes through a full reset.
 */
#include "CellTable.h"

#include <algorithm>

int CellTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowsFor(count_);
}

int CellTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant CellTable::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    QAbstractItemModel* const source = source_.data();
    // With 4 columns, row 2 and column 1 show entry 9. A list of 9 entries ends at 8, so that cell
    // exists but is not present.
    const int at = index.row() * columns_ + index.column();
    const bool present = source != nullptr && at < count_;
    if (role == presentRole_) {
        return present;
    }
    return present ? source->data(source->index(at, 0), role) : QVariant();
}

QHash<int, QByteArray> CellTable::roleNames() const {
    const QAbstractItemModel* const source = source_.data();
    QHash<int, QByteArray> names =
        source != nullptr ? source->roleNames() : QHash<int, QByteArray>{};
    names.insert(presentRole_, "present");
    return names;
}

void CellTable::setSource(QAbstractItemModel* source) {
    if (source == source_) {
        return;
    }
    // The old list may live on, and its signals must not reach a table that now shows another one.
    for (const auto& c : connections_) {
        disconnect(c);
    }
    connections_.clear();
    source_ = source;
    if (source_) {
        // Serves inserts and removals alike, since the new length is read from the list itself.
        // Rows under a parent are no part of the flat list.
        const auto length = [this](const QModelIndex& parent, int first, int) {
            if (!parent.isValid()) {
                lengthChanged(first);
            }
        };
        // A destroyed list has already cleared the guarded pointer when its signal arrives, so
        // that reset leaves the table without entries.
        connections_ = {
            connect(source_, &QAbstractItemModel::dataChanged, this, &CellTable::sourceDataChanged),
            connect(source_, &QAbstractItemModel::rowsInserted, this, length),
            connect(source_, &QAbstractItemModel::rowsRemoved, this, length),
            connect(source_, &QAbstractItemModel::rowsMoved, this, &CellTable::reset),
            connect(source_, &QAbstractItemModel::modelReset, this, &CellTable::reset),
            connect(source_, &QAbstractItemModel::layoutChanged, this, &CellTable::reset),
            connect(source_, &QObject::destroyed, this, &CellTable::reset),
        };
    }
    reset();
    Q_EMIT sourceChanged();
}

void CellTable::setColumns(int columns) {
    // The column count is a divisor throughout, so it never falls below 1.
    columns = std::max(1, columns);
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    reset();
    Q_EMIT columnsChanged();
}

void CellTable::setMinRows(int rows) {
    rows = std::max(0, rows);
    if (rows == minRows_) {
        return;
    }
    minRows_ = rows;
    reset();
    Q_EMIT minRowsChanged();
}

void CellTable::reset() {
    const int before = count_;
    const QAbstractItemModel* const source = source_.data();
    beginResetModel();
    count_ = source != nullptr ? source->rowCount() : 0;
    // Worked out anew for each list: with roles 257 to 262 it becomes 263, and without role names
    // it stays at the base value.
    presentRole_ = Qt::UserRole;
    if (source != nullptr) {
        // A role of its own, after every role of the list.
        const auto roles = source->roleNames().keys();
        if (!roles.isEmpty()) {
            presentRole_ =
                std::max(presentRole_, *std::max_element(roles.begin(), roles.end()) + 1);
        }
    }
    endResetModel();
    if (count_ != before) {
        Q_EMIT countChanged();
    }
}

// With 4 columns and no minimum, growing from 5 entries to 9 goes from 2 rows to 3, so row 2 is
// inserted. Growing from 5 to 7 adds no row and only fills cells.
void CellTable::lengthChanged(int first) {
    const int before = count_;
    const QAbstractItemModel* const source = source_.data();
    const int now = source != nullptr ? source->rowCount() : 0;
    const int rowsBefore = rowsFor(before), rowsNow = rowsFor(now);
    if (rowsNow > rowsBefore) {
        beginInsertRows({}, rowsBefore, rowsNow - 1);
        // Changed between begin and end, so that views see the old row count before the insert and
        // the new one after it.
        count_ = now;
        endInsertRows();
    } else if (rowsNow < rowsBefore) {
        beginRemoveRows({}, rowsNow, rowsBefore - 1);
        count_ = now;
        endRemoveRows();
    } else {
        count_ = now;
    }
    // Rows added above were asked afresh; the ones kept from `first` on moved.
    const int firstRow = first / columns_, lastKept = std::min(rowsBefore, rowsNow) - 1;
    // For 5 entries growing to 9 from entry 5 on, row 1 is announced as changed; an append that
    // starts on a fresh row announces nothing.
    if (firstRow <= lastKept) {
        Q_EMIT dataChanged(index(firstRow, 0), index(lastKept, columns_ - 1));
    }
    if (count_ != before) {
        Q_EMIT countChanged();
    }
}

void CellTable::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                  const QList<int>& roles) {
    // An empty list has no last row to clamp to below.
    if (topLeft.parent().isValid() || count_ == 0) {
        return;
    }
    const int last = (count_ - 1) / columns_;
    // Clamped to the last row that holds an entry; whole rows are announced, even if a single
    // entry changed.
    const int from = std::min(topLeft.row() / columns_, last);
    const int to = std::min(bottomRight.row() / columns_, last);
    Q_EMIT dataChanged(index(from, 0), index(to, columns_ - 1), roles);
}
