#pragma once

#include <QtQml/qqmlregistration.h>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlPropertyMap>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "FightView.h"
#include "FloatLayers.h"
#include "FrameClock.h"
#include "ListModels.h"
#include "PanelTweenState.h"
#include "PanelView.h"
#include "PanelViews.h"
#include "SoundPlayer.h"
#include "StageArt.h"
#include "StartUp.h"
#include "combat/CombatLog.h"
#include "engine/Host.h"
#include "engine/Scene.h"
#include "feedback/effects/HealthBar.h"
#include "feedback/effects/PanelAnimation.h"
#include "fighters/Fighters.h"

// Owns the running game for the window: the start-up (login, loading bar),
// the scene and its frames on the game clock, the background, the saves, the
// presses and sounds. What QML reads comes in typed parts: `fight`, `floats`
// and `panels`. QML calls the same actions as the console.
class GameBridge : public QObject {
    Q_OBJECT
    // QML reaches the one running game as the singleton Game, typed, so that
    // the QML compiler compiles the bindings that read it.
    QML_NAMED_ELEMENT(Game)
    QML_SINGLETON
    QML_UNCREATABLE("the window starts the game")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString loginText READ loginText NOTIFY startChanged)
    Q_PROPERTY(double loadProgress READ loadProgress NOTIFY startChanged)
    Q_PROPERTY(QString loadText READ loadText NOTIFY startChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The panels, their views and lists, the tabs and the tutorial.
    Q_PROPERTY(PanelViews* panels READ panels CONSTANT)
    // The fight screen: texts, bars, cards, buffs and the log.
    Q_PROPERTY(FightView* fight READ fight CONSTANT)
    // The monster cards' frame pictures, one a quality of the monster table.
    Q_PROPERTY(QStringList monsterFrames READ monsterFrames NOTIFY stateChanged)
    // The floating texts and effects, by where they show.
    Q_PROPERTY(FloatLayers* floats READ floats CONSTANT)
    Q_PROPERTY(bool batterySaver READ batterySaver NOTIFY batterySaverChanged)
    // The about box's credits of the pictures and of the stage art.
    Q_PROPERTY(QString iconCredits READ iconCredits CONSTANT)
    Q_PROPERTY(QString artCredits READ artCredits CONSTANT)

  public:
    // Which screen the window shows: the start scene, the game, or the error
    // screen of a start that could not load.
    enum class State { Start, Main, Error };
    Q_ENUM(State)
    // The state's name in the window's state report.
    static QString stateName(State state);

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

    // One frame of `dt` unscaled seconds, shown at once. Tests and the
    // screenshot run call it themselves.
    void advance(double dt);
    // What the window's game clock does on each of its timer ticks: the whole
    // frames of kFrame in `elapsed` wall seconds (the rest carried), then
    // what they changed handed to the screen once. The window draws only
    // when a shown item changed; nothing runs in the background.
    void tick(double elapsed);
    // Starts the game clock for a shown window and follows its visibility.
    void attach(QQuickWindow* window);
    // Saves and waits for the write; the window closes after it.
    void finalSave();
    void notifyApplicationState(Qt::ApplicationState state);
    // A suspended application, or a hidden or minimised window, is in the
    // background: the game loses the focus, gets the pause and stops until
    // it is shown. An inactive one only loses the focus and plays on.
    void notifyWindowShown(bool shown);
    bool inBackground() const { return background_; }
    // The saved preference, as the window follows it: a slower clock and no
    // cosmetic effects.
    bool batterySaver() const { return batterySaver_; }
    // How long the game clock waits between ticks now, in milliseconds.
    int tickInterval() const;
    // Settings for the main scene in place of the build's file; only while
    // the start scene runs.
    void setBuildSettings(const kelvora::BuildSettings& settings);

    State state() const { return state_; }
    QString loginText() const { return loginText_; }
    double loadProgress() const { return loadProgress_; }
    QString loadText() const { return loadText_; }
    QString errorText() const { return errorText_; }
    PanelViews* panels() { return &panels_; }
    FightView* fight() { return &fight_; }
    QStringList monsterFrames() const;
    FloatLayers* floats() { return &floats_; }
    kelvora::Scene* scene() { return scene_.get(); }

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

  Q_SIGNALS:
    void stateChanged();
    void startChanged();
    void batterySaverChanged();
    // A tick or a press has handed over all it changed.
    void published();

  private:
    // The checks' and measures' reads (app/drive).
    friend struct BridgeProbe;
    void startUpStep(double dt);
    void fail(const QString& message);
    void playFrame(double dt);
    void stepGame(double dt);
    void publish(double dt);
    // The action alone, without the refresh that shows its answer.
    bool act(const QString& action, const QStringList& args);
    // Shows the answer of the presses in the same frame.
    void showPressed();
    void setBackground(bool background);
    void setFocus(bool focused);
    void followState();
    void drainSaves();
    void followBatterySaver();
    void refreshPresentation();
    void setLoad(double progress);

    kelvora::Host& host_;
    Options options_;
    State state_ = State::Start;
    QString loginText_;
    double loadProgress_ = 0;
    QString loadText_;
    QString errorText_;
    std::unique_ptr<StartUp> startUp_;
    std::unique_ptr<kelvora::Scene> scene_;

    PanelViews panels_;
    int pressesAnswered_ = 0;
    double panelTimer_ = 0;
    StageArt art_;
    FightView fight_;
    FloatLayers floats_;
    SoundPlayer sounds_;
    QElapsedTimer clock_;
    QTimer gameTimer_;
    // A hitch past half a second is dropped; real absences are the pause's.
    FrameClock frames_{kFrame, 0.5};
    bool attached_ = false;
    Qt::ApplicationState appState_ = Qt::ApplicationActive;
    bool focused_ = true;
    bool windowShown_ = true;
    bool background_ = false;
    bool batterySaver_ = false;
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
