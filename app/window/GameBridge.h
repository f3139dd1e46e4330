#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "FightView.h"
#include "FloatLayers.h"
#include "GameActions.h"
#include "GameClock.h"
#include "GameStart.h"
#include "PanelViews.h"
#include "SoundPlayer.h"
#include "StageArt.h"
#include "engine/Host.h"
#include "engine/Scene.h"

// Owns the running game for the window: the scene made by the start, its
// frames, and what they changed handed to the screen. What QML reads comes
// in typed parts: `start`, `actions`, `clock`, `fight`, `floats` and
// `panels`. QML calls the same actions as the console.
class GameBridge : public QObject {
    Q_OBJECT
    // QML reaches the one running game as the singleton Game, typed, so that
    // the QML compiler compiles the bindings that read it.
    QML_NAMED_ELEMENT(Game)
    QML_SINGLETON
    QML_UNCREATABLE("the window starts the game")
    // The login, the loading bar and which screen shows.
    Q_PROPERTY(GameStart* start READ start CONSTANT)
    // The presses.
    Q_PROPERTY(GameActions* actions READ actions CONSTANT)
    // The game clock; QML reads its battery saver.
    Q_PROPERTY(GameClock* clock READ clock CONSTANT)
    // The panels, their views and lists, the tabs and the tutorial.
    Q_PROPERTY(PanelViews* panels READ panels CONSTANT)
    // The fight screen: texts, bars, cards, buffs and the log.
    Q_PROPERTY(FightView* fight READ fight CONSTANT)
    // The monster cards' frame pictures, one a quality of the monster table.
    Q_PROPERTY(QStringList monsterFrames READ monsterFrames NOTIFY monsterFramesChanged)
    // The floating texts and effects, by where they show.
    Q_PROPERTY(FloatLayers* floats READ floats CONSTANT)
    // The about box's credits of the pictures and of the stage art.
    Q_PROPERTY(QString iconCredits READ iconCredits CONSTANT)
    Q_PROPERTY(QString artCredits READ artCredits CONSTANT)

  public:
    struct Options {
        QString tablesDir;
        QString dataDir;
        // Called when a refused login ends the application.
        std::function<void()> quit;
        // Offscreen runs count the sounds instead of opening an audio device.
        bool audible = true;
    };
    GameBridge(kelvora::Host& host, Options options, QObject* parent = nullptr);
    ~GameBridge() override;
    // The singleton's instance: the bridge made last (one a process), kept
    // by C++, not by the engine.
    static GameBridge* create(QQmlEngine* engine, QJSEngine* script);

    static QString iconCredits();
    static QString artCredits();

    // One game frame of 1/60 s, as in a window.
    static constexpr double kFrame = 1.0 / 60.0;

    GameStart* start() { return &start_; }
    const GameStart* start() const { return &start_; }
    GameActions* actions() { return &actions_; }
    GameClock* clock() { return &clock_; }
    const GameClock* clock() const { return &clock_; }
    PanelViews* panels() { return &panels_; }
    FightView* fight() { return &fight_; }
    QStringList monsterFrames() const;
    FloatLayers* floats() { return &floats_; }

  Q_SIGNALS:
    // The main scene came or went, and with it the monster table.
    void monsterFramesChanged();
    // A tick or a press has handed over all it changed.
    void published();

  private:
    friend class GameActions;
    friend class GameClock;
    // The checks' and measures' reads (app/drive).
    friend struct BridgeProbe;
    // One frame of `dt` unscaled seconds, shown at once (the checks').
    void advance(double dt);
    // Settings for the main scene in place of the build's file; only while
    // the start scene runs.
    void setBuildSettings(const kelvora::BuildSettings& settings);
    void startUpStep(double dt);
    void fail(const QString& message);
    void playFrame(double dt);
    void stepGame(double dt);
    void publish(double dt);
    // Shows the answer of the presses in the same frame.
    void showPressed();
    void refreshPresentation();

    kelvora::Host& host_;
    Options options_;
    GameStart start_;
    std::unique_ptr<kelvora::Scene> scene_;

    PanelViews panels_;
    int pressesAnswered_ = 0;
    double panelTimer_ = 0;
    StageArt art_;
    FightView fight_;
    FloatLayers floats_;
    SoundPlayer sounds_;
    GameClock clock_;
    GameActions actions_;
    double mainScreenMs_ = 0;
    // What the floating texts and effects were last shown for.
    struct PresentedKey {
        double now = -1;
        size_t texts = 0;
        uint64_t lastText = 0;
        size_t effects = 0;
        uint64_t lastEffect = 0;
        bool saver = false;
        bool operator==(const PresentedKey&) const = default;
    };
    PresentedKey presented_;
};
