#pragma once

#include <algorithm>

#include <QtQml/qqmlregistration.h>
#include <QAbstractTableModel>
#include <QPointer>

// A list shown as a table of `columns` cells a row, for a grid that recycles
// its cells: a TableView hands the cells scrolled out to the cells scrolling
// in, where Qt's GridView makes every incoming cell anew. A cell has the
// list's roles and `present`, false for the cells after the list's end in
// the last row (whose other roles are empty). With `minRows` the table has
// at least that many rows while it has a list, so a grid makes a screenful
// of cells while the list is short (or its panel hidden) and a growing list
// fills those cells rather than making new ones when the player opens it.
class CellTable : public QAbstractTableModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(int minRows READ minRows WRITE setMinRows NOTIFY minRowsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QAbstractItemModel* source() const { return source_; }
    void setSource(QAbstractItemModel* source);
    int columns() const { return columns_; }
    void setColumns(int columns);
    int minRows() const { return minRows_; }
    void setMinRows(int rows);
    // The list's length.
    int count() const { return count_; }

  Q_SIGNALS:
    void sourceChanged();
    void columnsChanged();
    void minRowsChanged();
    void countChanged();

  private:
    // Without a list there are no roles for a cell to take.
    int rowsFor(int count) const {
        return std::max(source_ ? minRows_ : 0, (count + columns_ - 1) / columns_);
    }
    void reset();
    // The list grew or shrank from `first` on: rows at the end come or go,
    // and every remaining cell from `first` on may show another entry.
    void lengthChanged(int first);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);

    QPointer<QAbstractItemModel> source_;
    QList<QMetaObject::Connection> connections_;
    int columns_ = 1;
    int minRows_ = 0;
    int count_ = 0;
    int presentRole_ = Qt::UserRole;
};
