#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

// One panel's tween state for QML: shown and scale. Each panel binds to its
// own object, so a tween frame of one panel re-evaluates that panel alone.
class PanelTweenState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)
  public:
    using QObject::QObject;
    bool shown() const { return shown_; }
    double scale() const { return scale_; }
    void set(bool shown, double scale) {
        if (shown == shown_ && scale == scale_) {
            return;
        }
        shown_ = shown;
        scale_ = scale;
        Q_EMIT changed();
    }

  Q_SIGNALS:
    void changed();

  private:
    bool shown_ = false;
    double scale_ = 1;
};
