#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class GameBridge;

// What QML presses: the same actions as the console, each answered on screen
// in the frame it was pressed.
class GameActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the game's actions come with it")

  public:
    explicit GameActions(GameBridge& game);

    Q_INVOKABLE bool press(const QString& action, const QStringList& args = {});
    // Presses of one input, each [action, [args]], in order, and the screen
    // refreshed once after them (a panel's opening presses its `OnEnable`
    // and its refresh). False if any was refused.
    Q_INVOKABLE bool pressAll(const QVariantList& presses);
    Q_INVOKABLE bool hasAction(const QString& action) const;
    Q_INVOKABLE bool renameHero(const QString& name);
    // Leaves the store account and the compliance service, saves and quits.
    Q_INVOKABLE void logout();
    Q_INVOKABLE void openPanel(const QString& name);
    Q_INVOKABLE void closePanel(const QString& name);

  private:
    // The action alone, without the refresh that shows its answer.
    bool act(const QString& action, const QStringList& args);

    GameBridge& game_;
};
