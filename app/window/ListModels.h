#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

namespace kelvora {
class ActionRegistry;
}

// Rows of named values for a QML list (monster cards, floating texts). Rows
// with the same keys in the same order are updated in place, so delegates
// live on; a changed set of keys resets the model.
class RowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    RowsModel(QStringList roles, QString keyRole, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setRows(std::vector<QVariantMap> rows);
    // For a model keyed by "slot" with a "present" role: each row (told apart
    // by `idRole`) keeps its slot while it lives, a new row takes the first
    // free one, and a free slot keeps its last row hidden. The slots only
    // grow, so a view reuses its delegates for rows that come and go.
    void placeRows(std::vector<QVariantMap> rows, const QString& idRole);
    int count() const { return static_cast<int>(rows_.size()); }
    const std::vector<QVariantMap>& rows() const { return rows_; }

  Q_SIGNALS:
    void countChanged();

  private:
    QStringList roles_;
    QString keyRole_;
    std::vector<QVariantMap> rows_;
};

// The combat log as a list of lines (HTML for a label), so a new line never
// re-lays out the whole text. Rows run newest first, for a view that lays
// them out from the bottom up and so always shows the newest line.
class LogModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    explicit LogModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void append(const QStringList& lines);
    void clear();
    int count() const { return static_cast<int>(lines_.size()); }
    QStringList plainLines() const;

  Q_SIGNALS:
    void countChanged();

  private:
    QStringList lines_;
};

// One of the game's long lists (a bag page, a codex page) read by position:
// a view asks only for the rows it shows, so a bag of 500 pieces creates and
// fills only the visible cells. Each row is one role, `cell`, a map, and,
// where the list names its columns, one role a column: a cell that takes
// those as typed properties is filled without a script object or string per
// row, which keeps a long scroll clear of the script collector. A refresh
// re-reads the rows lately shown and announces only those that changed (and
// the rows it does not hold), so an unchanged page costs its cells nothing; a
// new row count adds or removes rows at the end.
class SourceListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    SourceListModel(const kelvora::ActionRegistry* actions, std::string name,
                    QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return count_; }
    // Re-reads the row count; the shown rows are asked again.
    void refresh();
    // The scene went away (a restart): the list is empty until rebound.
    void rebind(const kelvora::ActionRegistry* actions);

  Q_SIGNALS:
    void countChanged();

  private:
    struct Seen {
        nlohmann::json row;
        uint64_t readAt = 0;
    };
    // More than a screen of cells and their cache (the bag shows 35, a codex
    // page 24): every refresh re-reads them all. The oldest read goes first;
    // a row let go that still has a cell is announced and read again.
    static constexpr size_t kKept = 64;

    void remember(int row, nlohmann::json value) const;
    // `kept`: the rows there were before the refresh and still are.
    void announce(std::vector<int> changed, int kept);
    void readColumns();
    QVariant columnOf(const nlohmann::json& row, int column) const;

    const kelvora::ActionRegistry* actions_;
    std::string name_;
    // Roles after `cell`, in order; names a view gives rows of its own are left out.
    std::vector<std::string> columns_;
    int count_ = 0;
    mutable std::unordered_map<int, Seen> seen_;
    mutable uint64_t reads_ = 0;
};
