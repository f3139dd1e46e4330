#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The game's tagged panel texts (<color=#64BCFF>稀有</color>, several lines)
// as the markup a QML Text with textFormat StyledText draws. The same
// converter as the combat log, with the texts' own line breaks kept.
class PanelRichText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(GameText)
    QML_SINGLETON
  public:
    using QObject::QObject;
    Q_INVOKABLE QString html(const QString& text) const;
};
