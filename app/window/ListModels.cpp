#include "ListModels.h"

#include <QSet>
#include <QTextDocumentFragment>
#include <algorithm>

#include "JsonVariant.h"
#include "engine/ActionRegistry.h"

RowsModel::RowsModel(QStringList roles, QString keyRole, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)), keyRole_(std::move(keyRole)) {}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || column < 0 || column >= roles_.size()) {
        return {};
    }
    return rows_[static_cast<size_t>(index.row())].value(roles_[column]);
}

QHash<int, QByteArray> RowsModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i) {
        names.insert(Qt::UserRole + i, roles_[i].toUtf8());
    }
    return names;
}

void RowsModel::setRows(std::vector<QVariantMap> rows) {
    const int before = count();
    // Rows that went are removed, new ones inserted where they belong and
    // the others updated in place, so the delegates of rows that stay live
    // on (a new floating text does not rebuild the others).
    QSet<QString> wanted;
    for (const QVariantMap& row : rows) {
        wanted.insert(row.value(keyRole_).toString());
    }
    for (int i = count() - 1; i >= 0; --i) {
        if (wanted.contains(rows_[static_cast<size_t>(i)].value(keyRole_).toString())) {
            continue;
        }
        int first = i;
        while (first > 0 &&
               !wanted.contains(rows_[static_cast<size_t>(first - 1)].value(keyRole_).toString())) {
            --first;
        }
        beginRemoveRows({}, first, i);
        rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
        endRemoveRows();
        i = first;
    }
    QSet<QString> kept;
    for (const QVariantMap& row : rows_) {
        kept.insert(row.value(keyRole_).toString());
    }
    // The rows that stay must keep their order; a reordered list is reset.
    size_t k = 0;
    for (const QVariantMap& row : rows) {
        if (kept.contains(row.value(keyRole_).toString())) {
            if (k >= rows_.size() || rows_[k].value(keyRole_) != row.value(keyRole_)) {
                beginResetModel();
                rows_ = std::move(rows);
                endResetModel();
                if (count() != before) {
                    Q_EMIT countChanged();
                }
                return;
            }
            ++k;
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int at = static_cast<int>(i);
        if (i < rows_.size() && rows_[i].value(keyRole_) == rows[i].value(keyRole_)) {
            if (rows_[i] == rows[i]) {
                continue;  // most often the same map, shared: no role to compare
            }
            // Only the roles that changed: a delegate re-evaluates just
            // those bindings (a rising number, not its text and colours).
            QList<int> changed;
            for (int r = 0; r < roles_.size(); ++r) {
                if (rows_[i].value(roles_[r]) != rows[i].value(roles_[r])) {
                    changed.append(Qt::UserRole + r);
                }
            }
            if (!changed.isEmpty()) {
                rows_[i] = std::move(rows[i]);
                Q_EMIT dataChanged(index(at), index(at), changed);
            }
            continue;
        }
        beginInsertRows({}, at, at);
        rows_.insert(rows_.begin() + at, std::move(rows[i]));
        endInsertRows();
    }
    if (count() != before) {
        Q_EMIT countChanged();
    }
}

void RowsModel::placeRows(std::vector<QVariantMap> rows, const QString& idRole) {
    QHash<QString, size_t> slotOf;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].value("present").toBool()) {
            slotOf.insert(rows_[i].value(idRole).toString(), i);
        }
    }
    std::vector<QVariantMap> placed = rows_;
    std::vector<bool> taken(placed.size(), false);
    std::vector<QVariantMap*> fresh;
    const auto put = [&](QVariantMap& row, size_t slot) {
        row.insert("slot", static_cast<int>(slot));
        row.insert("present", true);
        placed[slot] = std::move(row);
        taken[slot] = true;
    };
    for (QVariantMap& row : rows) {
        const auto it = slotOf.constFind(row.value(idRole).toString());
        if (it != slotOf.cend()) {
            put(row, *it);
        } else {
            fresh.push_back(&row);
        }
    }
    size_t next = 0;
    for (QVariantMap* row : fresh) {
        while (next < taken.size() && taken[next]) {
            ++next;
        }
        if (next == placed.size()) {
            placed.emplace_back();
            taken.push_back(false);
        }
        put(*row, next);
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        // A slot already free keeps its map as it is, shared with the last.
        if (!taken[i] && placed[i].value("present").toBool()) {
            placed[i].insert("present", false);
        }
    }
    setRows(std::move(placed));
}

int LogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size() || role != Qt::UserRole) {
        return {};
    }
    // Newest first: the view grows upwards from the bottom line.
    return lines_[lines_.size() - 1 - index.row()];
}

QHash<int, QByteArray> LogModel::roleNames() const {
    return {{Qt::UserRole, "html"}};
}

void LogModel::append(const QStringList& lines) {
    if (lines.isEmpty()) {
        return;
    }
    beginInsertRows({}, 0, static_cast<int>(lines.size()) - 1);
    lines_.append(lines);
    endInsertRows();
    Q_EMIT countChanged();
}

void LogModel::clear() {
    if (lines_.isEmpty()) {
        return;
    }
    beginResetModel();
    lines_.clear();
    endResetModel();
    Q_EMIT countChanged();
}

QStringList LogModel::plainLines() const {
    QStringList plain;
    for (const QString& line : lines_) {
        plain.append(QTextDocumentFragment::fromHtml(line).toPlainText());
    }
    return plain;
}

SourceListModel::SourceListModel(const kelvora::ActionRegistry* actions, std::string name,
                                 QObject* parent)
    : QAbstractListModel(parent), actions_(actions), name_(std::move(name)) {
    readColumns();
    refresh();
}

void SourceListModel::readColumns() {
    columns_.clear();
    if (!actions_ || !actions_->hasList(name_)) {
        return;
    }
    for (const std::string& column : actions_->listColumns(name_)) {
        if (column != "index" && column != "model" && column != "modelData" && column != "cell") {
            columns_.push_back(column);
        }
    }
}

int SourceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant SourceListModel::data(const QModelIndex& index, int role) const {
    const int column = role - Qt::UserRole - 1;
    if (!actions_ || !index.isValid() || index.row() >= count_ || column < -1 ||
        column >= static_cast<int>(columns_.size())) {
        return {};
    }
    if (column >= 0) {
        // A cell asks for its columns one after another: the row as read for
        // the first serves the rest (a refresh keeps held rows current).
        if (const auto held = seen_.find(index.row()); held != seen_.end()) {
            return columnOf(held->second.row, column);
        }
    }
    try {
        nlohmann::json row = actions_->listRow(name_, index.row());
        QVariant value = column < 0 ? toVariant(row) : columnOf(row, column);
        remember(index.row(), std::move(row));
        return value;
    } catch (const kelvora::ActionError&) {
        return {};  // the list shrank since the last refresh
    }
}

QVariant SourceListModel::columnOf(const nlohmann::json& row, int column) const {
    const auto value = row.find(columns_[static_cast<size_t>(column)]);
    return value != row.end() ? toVariant(*value) : QVariant();
}

void SourceListModel::remember(int row, nlohmann::json value) const {
    seen_[row] = {std::move(value), ++reads_};
    if (seen_.size() > kKept) {
        const auto oldest = std::min_element(
            seen_.begin(), seen_.end(),
            [](const auto& a, const auto& b) { return a.second.readAt < b.second.readAt; });
        seen_.erase(oldest);
    }
}

QHash<int, QByteArray> SourceListModel::roleNames() const {
    QHash<int, QByteArray> names{{Qt::UserRole, "cell"}};
    for (size_t i = 0; i < columns_.size(); ++i) {
        names.insert(Qt::UserRole + 1 + static_cast<int>(i),
                     QByteArray::fromStdString(columns_[i]));
    }
    return names;
}

void SourceListModel::refresh() {
    const int count = actions_ && actions_->hasList(name_) ? actions_->listCount(name_) : 0;
    const int before = count_;
    // A new count grows or shrinks the list at its end rather than resetting
    // it: cells of unchanged rows live on, and rows whose contents moved are
    // found by the comparison below like any other change.
    if (count > count_) {
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
        Q_EMIT countChanged();
    } else if (count < count_) {
        beginRemoveRows({}, count, count_ - 1);
        count_ = count;
        std::erase_if(seen_, [count](const auto& held) { return held.first >= count; });
        endRemoveRows();
        Q_EMIT countChanged();
    }
    if (count_ == 0) {
        return;
    }
    std::vector<int> changed;
    for (auto& [row, seen] : seen_) {
        nlohmann::json now;
        try {
            now = actions_->listRow(name_, row);
        } catch (const kelvora::ActionError&) {
            changed.push_back(row);
            continue;
        }
        if (now != seen.row) {
            seen.row = std::move(now);
            changed.push_back(row);
        }
    }
    announce(std::move(changed), std::min(before, count_));
}

void SourceListModel::announce(std::vector<int> changed, int kept) {
    // Rows not held may still have a cell (read before the oldest was let
    // go): they are announced too, in runs, as is every changed row. Rows
    // just added have no cell yet: a view asks for them anyway.
    for (int row = 0; row < kept; ++row) {
        if (!seen_.contains(row)) {
            changed.push_back(row);
        }
    }
    std::sort(changed.begin(), changed.end());
    for (size_t i = 0; i < changed.size();) {
        size_t j = i;
        while (j + 1 < changed.size() && changed[j + 1] == changed[j] + 1) {
            ++j;
        }
        Q_EMIT dataChanged(index(changed[i]), index(changed[j]));
        i = j + 1;
    }
}

void SourceListModel::rebind(const kelvora::ActionRegistry* actions) {
    actions_ = actions;
    // Another scene's rows: nothing held is worth comparing with.
    beginResetModel();
    seen_.clear();
    readColumns();
    count_ = actions_ && actions_->hasList(name_) ? actions_->listCount(name_) : 0;
    endResetModel();
    Q_EMIT countChanged();
}
