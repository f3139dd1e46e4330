/*
 * Runs the start scene frame by frame, copies what it shows into the fields QML reads, and hands
 * over the main scene once the start is finished. begin() must have succeeded before step(), which
 * works on the scene made there.
 */
#include "GameStart.h"

QString GameStart::stateName(State state) {
    switch (state) {
        case State::Start:
            return QStringLiteral("start");
        case State::Main:
            return QStringLiteral("main");
        case State::Error:
            return QStringLiteral("error");
    }
    return {};
}

GameStart::GameStart(QObject* parent) : QObject(parent) {}

GameStart::~GameStart() = default;

// The callback keeps a reference to `host`, so the host must outlive the start scene. An empty
// `quit` is allowed: the refusal is then only logged.
void GameStart::begin(kelvora::Host& host, const QString& tablesDir, std::function<void()> quit) {
    startUp_ = std::make_unique<StartUp>(host, tablesDir, [&host, quit = std::move(quit)] {
        host.log(kelvora::LogLevel::Info, "login refused: quitting");
        if (quit) {
            quit();
        }
    });
}

std::unique_ptr<kelvora::Scene> GameStart::step(double dt) {
    startUp_->frame(dt);
    const kelvora::StartMenuView& view = startUp_->view();
    const QString login = QString::fromStdString(view.dengLuText);
    const QString text = QString::fromStdString(view.text);
    if (login != loginText_ || text != loadText_ || view.slider != loadProgress_) {
        loginText_ = login;
        loadText_ = view.loadScreenVisible ? text : QString();
        loadProgress_ = view.slider;
        Q_EMIT startChanged();
    }
    if (!startUp_->finished()) {
        return nullptr;
    }
    return startUp_->takeMainScene();
}

void GameStart::showMain() {
    state_ = State::Main;
    Q_EMIT stateChanged();
}

void GameStart::showError(const QString& message) {
    // Set before the signal: errorText has no signal of its own and is read again on stateChanged.
    errorText_ = message;
    state_ = State::Error;
    Q_EMIT stateChanged();
}
