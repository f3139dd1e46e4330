#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>
#include <QString>

// The first shown item of that object name under `root`, in scene order;
// hidden branches and `skip` with its children are passed over.
QQuickItem* firstShown(QQuickItem* root, const QString& name, const QQuickItem* skip = nullptr);

// The same for QML: a walk over the whole screen costs milliseconds in
// script and microseconds here.
class ShownItems : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShownItems)
    QML_SINGLETON
  public:
    using QObject::QObject;
    Q_INVOKABLE QQuickItem* first(QQuickItem* root, const QString& name,
                                  QQuickItem* skip = nullptr) const {
        return firstShown(root, name, skip);
    }
};
