#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "StartUp.h"
#include "engine/Host.h"
#include "engine/Scene.h"

// The start of the game as the start and error screens read it: the login,
// the loading bar, and which screen shows.
class GameStart : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the game's start comes with it")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString loginText READ loginText NOTIFY startChanged)
    Q_PROPERTY(double loadProgress READ loadProgress NOTIFY startChanged)
    Q_PROPERTY(QString loadText READ loadText NOTIFY startChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

  public:
    // Which screen the window shows: the start scene, the game, or the error
    // screen of a start that could not load.
    enum class State { Start, Main, Error };
    Q_ENUM(State)
    // The state's name in the window's state report.
    static QString stateName(State state);

    explicit GameStart(QObject* parent = nullptr);
    ~GameStart() override;

    // Makes the start scene; a table fault is thrown. `quit` ends the
    // application after a refused login.
    void begin(kelvora::Host& host, const QString& tablesDir, std::function<void()> quit);
    // One frame of the start scene and its loading step; the main scene once
    // it is made, still to be shown with show().
    std::unique_ptr<kelvora::Scene> step(double dt);
    // The main screen from here on: QML makes it in this call.
    void showMain();
    // The error screen with its reason.
    void showError(const QString& message);

    State state() const { return state_; }
    QString loginText() const { return loginText_; }
    double loadProgress() const { return loadProgress_; }
    QString loadText() const { return loadText_; }
    QString errorText() const { return errorText_; }
    // The start scene: its account and compliance service outlive the login
    // for the logout button; none when it could not be made.
    StartUp* startUp() { return startUp_.get(); }
    const StartUp* startUp() const { return startUp_.get(); }

  Q_SIGNALS:
    void stateChanged();
    void startChanged();

  private:
    State state_ = State::Start;
    QString loginText_;
    double loadProgress_ = 0;
    QString loadText_;
    QString errorText_;
    std::unique_ptr<StartUp> startUp_;
};
