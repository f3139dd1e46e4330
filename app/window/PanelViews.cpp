#include "PanelViews.h"

#include <QQmlEngine>
#include <set>

#include "JsonVariant.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/panels/PanelSwitching.h"
#include "feedback/tutorial/TutorialManager.h"

PanelViews::PanelViews(QObject* parent) : QObject(parent) {}

void PanelViews::setScene(kelvora::Scene* scene) {
    scene_ = scene;
}

void PanelViews::reloadViews() {
    for (auto& [name, panelView] : views_) {
        panelView->reload();
    }
}

void PanelViews::refresh() {
    // The main screen's own panels; every other panel reads its view through
    // view(name) while it is shown.
    static const std::set<std::string> kShown = {"Setting",      "GeRenXinXi", "LiXianShouYi",
                                                 "SoundManager", "Maps",       "HuanYingHuiLai",
                                                 "YueKa",        "SaveNotice", "StartNotices"};
    for (const auto& name : kShown) {
        nlohmann::json view;  // null, and undefined in QML, while the scene has no such panel
        if (scene_->actions().hasPanel(name)) {
            try {
                view = scene_->actions().panel(name);
            } catch (const std::exception& e) {
                view = {{"error", e.what()}};
            }
        }
        // One property a panel, made only when the game's view of it changed:
        // a binding converts only the panel it reads.
        const QString key = QString::fromStdString(name);
        nlohmann::json& last = mainRaw_[name];
        if (view != last || !main_.contains(key)) {
            main_.insert(key, view.is_null() ? QVariant() : toVariant(view));
            last = std::move(view);
        }
    }
    refreshViews();
    for (auto& [name, model] : lists_) {
        // A list belongs to the panel named before its dot ("TuJian.3"): while
        // that panel is hidden its rows wait for its next opening.
        const auto owner = views_.find(name.substr(0, name.find('.')));
        if (owner == views_.end() || owner->second->active()) {
            model->refresh();
        }
    }
}

void PanelViews::refreshViews() {
    for (auto& [name, view] : views_) {
        view->refresh();
    }
}

QObject* PanelViews::view(const QString& name) {
    auto& view = views_[name.toStdString()];
    if (!view) {
        view = std::make_unique<PanelView>([this, panel = name.toStdString()] {
            return scene_ && scene_->actions().hasPanel(panel) ? scene_->actions().panel(panel)
                                                               : nlohmann::json::object();
        });
        QQmlEngine::setObjectOwnership(view.get(), QQmlEngine::CppOwnership);
    }
    return view.get();
}

QAbstractItemModel* PanelViews::list(const QString& name) {
    auto& model = lists_[name.toStdString()];
    if (!model) {
        model = std::make_unique<SourceListModel>(scene_ ? &scene_->actions() : nullptr,
                                                  name.toStdString());
        // Kept by the bridge: QML's collector must not delete it.
        QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    } else {
        model->refresh();  // it may have waited while its panel was hidden
    }
    return model.get();
}

PanelTweenState* PanelViews::state(const QString& name) {
    auto& state = panelStates_[name.toStdString()];
    if (!state) {
        state = std::make_unique<PanelTweenState>();
        QQmlEngine::setObjectOwnership(state.get(), QQmlEngine::CppOwnership);
        const auto* tweens = scene_ ? scene_->find<kelvora::PanelAnimation>() : nullptr;
        if (tweens != nullptr) {
            if (const auto it = tweens->panels().find(name.toStdString());
                it != tweens->panels().end()) {
                state->set(it->second.shown, it->second.scale);
            }
        }
    }
    return state.get();
}

void PanelViews::refreshShown() {
    // Compared as the game holds them: most frames change neither, and the
    // maps QML reads are made only when one did.
    const auto& tweens = scene_->get<kelvora::PanelAnimation>().panels();
    if (tweens != shownRaw_) {
        shownRaw_ = tweens;
        QVariantMap shown;
        for (const auto& [name, s] : tweens) {
            shown.insert(QString::fromStdString(name),
                         QVariantMap{{"shown", s.shown}, {"scale", s.scale}});
            if (const auto it = panelStates_.find(name); it != panelStates_.end()) {
                it->second->set(s.shown, s.scale);
            }
        }
        if (shown != shown_) {
            shown_ = shown;
            Q_EMIT shownChanged();
        }
    }
    // A tab can change with no panel shown or hidden (战斗 over the fight
    // screen), so it has a signal of its own.
    if (const int tab = currentTab(); tab != currentTab_) {
        currentTab_ = tab;
        Q_EMIT currentTabChanged();
    }
    nlohmann::json tutorial = scene_->get<kelvora::TutorialManager>().PanelJson();
    if (tutorial != tutorialRaw_) {
        tutorialRaw_ = std::move(tutorial);
        tutorial_ = toVariant(tutorialRaw_).toMap();
        Q_EMIT tutorialChanged();
    }
}

int PanelViews::currentTab() const {
    if (!scene_) {
        return 1;
    }
    const auto* tabs = scene_->find<kelvora::UIQieHuan>();
    return tabs == nullptr ? 1 : tabs->currentTab();
}

QVariant PanelViews::panel(const QString& name) {
    if (!scene_ || !has(name)) {
        return {};
    }
    return toVariant(scene_->actions().panel(name.toStdString()));
}

bool PanelViews::has(const QString& name) const {
    return scene_ && scene_->actions().hasPanel(name.toStdString());
}

double PanelViews::scale(const QString& name) const {
    return scene_ ? scene_->get<kelvora::PanelAnimation>().scale(name.toStdString()) : 1.0;
}
