#pragma once

#include <QObject>
#include <QVariant>
#include <functional>
#include <nlohmann/json.hpp>

// One panel's view record for QML. While the panel is shown (`active`) the
// window re-reads it after each press and a few times a second, but `data`
// changes, and so re-evaluates the panel's bindings, only when the record
// itself changed: a press elsewhere, or a refresh that changes nothing,
// costs the panel nothing but the read.
class PanelView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant data READ data NOTIFY dataChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  public:
    // Throws what the game's panel reader throws; the view then shows the
    // message under "error".
    using Reader = std::function<nlohmann::json()>;
    explicit PanelView(Reader reader, QObject* parent = nullptr);

    QVariant data() const { return data_; }
    bool active() const { return active_; }
    // Becoming active reads the record at once.
    void setActive(bool active);
    // Re-reads the record; `data` changes only if the record did.
    Q_INVOKABLE void reload();
    // Re-reads only while active.
    void refresh();

  Q_SIGNALS:
    void dataChanged();
    void activeChanged();

  private:
    Reader reader_;
    nlohmann::json last_;
    QVariant data_;
    bool active_ = false;
    bool read_ = false;
};
