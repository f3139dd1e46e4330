/*
 * Three list models for QML that differ in who owns the data. RowsModel takes a full set of rows
 * and works out what changed, LogModel grows and shows its newest line first, and SourceListModel
 * keeps just a count and fetches rows from the registry on request. Views follow through the
 * begin/end and dataChanged calls, so stored data has to change between the matching pair.
 */
#include "ListModels.h"

#include <QTextDocumentFragment>

#include "JsonVariant.h"
#include "engine/ActionRegistry.h"

RowsModel::RowsModel(QStringList roles, QString keyRole, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)), keyRole_(std::move(keyRole)) {}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    // Roles are numbered from Qt::UserRole in the order of roles_, as roleNames() gives them out:
    // UserRole + 2 is the third name. A smaller role makes the column negative and is turned away.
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

// With the same keys in the same order, only changed rows are reported and the view keeps its
// delegates. Otherwise the model resets: keys a, b followed by b, c reset it although the count
// stays 2.
void RowsModel::setRows(std::vector<QVariantMap> rows) {
    bool sameKeys = rows.size() == rows_.size();
    for (size_t i = 0; sameKeys && i < rows.size(); ++i) {
        sameKeys = rows[i].value(keyRole_) == rows_[i].value(keyRole_);
    }
    if (!sameKeys) {
        // Worked out before the move below replaces rows_.
        const bool countChanges = rows.size() != rows_.size();
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        if (countChanges) {
            Q_EMIT countChanged();
        }
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] != rows_[i]) {
            rows_[i] = std::move(rows[i]);
            const QModelIndex at = index(static_cast<int>(i));
            Q_EMIT dataChanged(at, at);
        }
    }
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
    // Lines are stored at the end but shown reversed, so three new ones appear as rows 0 to 2.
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

// Oldest first, the reverse of the order data() gives.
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
    refresh();
}

int SourceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant SourceListModel::data(const QModelIndex& index, int role) const {
    if (!actions_ || !index.isValid() || index.row() >= count_ || role != Qt::UserRole) {
        return {};
    }
    try {
        return toVariant(actions_->listRow(name_, index.row()));
    } catch (const kelvora::ActionError&) {
        return {};  // the list shrank since the last refresh
    }
}

QHash<int, QByteArray> SourceListModel::roleNames() const {
    return {{Qt::UserRole, "cell"}};
}

void SourceListModel::refresh() {
    // A null registry or an unknown list counts as empty.
    const int count = actions_ && actions_->hasList(name_) ? actions_->listCount(name_) : 0;
    if (count != count_) {
        beginResetModel();
        count_ = count;
        endResetModel();
        Q_EMIT countChanged();
    } else if (count_ > 0) {
        Q_EMIT dataChanged(index(0), index(count_ - 1));
    }
}

// The registry is not owned: it must outlive the model or be replaced here first.
void SourceListModel::rebind(const kelvora::ActionRegistry* actions) {
    actions_ = actions;
    refresh();
}
