#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractItemModel>
#include <QObject>
#include <QQmlPropertyMap>
#include <QVariantMap>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ListModels.h"
#include "PanelTweenState.h"
#include "PanelView.h"
#include "engine/Scene.h"
#include "feedback/effects/PanelAnimation.h"

// The panels as QML reads them: the main screen's own panels by name
// (`main`), every other panel's view, list and tween state by name while it
// is shown, which panels are shown, the current tab and the tutorial.
class PanelViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the game's panels come with it")
    Q_PROPERTY(QObject* main READ main CONSTANT)
    Q_PROPERTY(QVariantMap shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QVariantMap tutorial READ tutorial NOTIFY tutorialChanged)

  public:
    explicit PanelViews(QObject* parent = nullptr);

    // The scene the panels read, or none (before the main scene, after a
    // failed start).
    void setScene(kelvora::Scene* scene);
    kelvora::Scene* scene() const { return scene_; }
    // The main screen's panels, the shown panels' views and their lists.
    void refresh();
    // The shown panels, their tweens and the tutorial, as the game holds them.
    void refreshShown();
    // Every view read again (the main screen was made just now).
    void reloadViews();

    QObject* main() { return &main_; }
    QVariantMap shown() const { return shown_; }
    QVariantMap tutorial() const { return tutorial_; }
    int currentTab() const;

    Q_INVOKABLE QVariant panel(const QString& name);
    Q_INVOKABLE bool has(const QString& name) const;
    Q_INVOKABLE double scale(const QString& name) const;
    // A long list of the game by name ("BeiBao.ZhuangBei"), as a model that
    // reads only the rows a view shows. The same object for the same name.
    Q_INVOKABLE QAbstractItemModel* list(const QString& name);
    // A panel's shown state and scale (never null; hidden until shown).
    Q_INVOKABLE PanelTweenState* state(const QString& name);
    // A panel's view record by name ("TuJian"), re-read while the panel sets
    // it active; the same object for the same name.
    Q_INVOKABLE QObject* view(const QString& name);

  Q_SIGNALS:
    void shownChanged();
    void currentTabChanged();
    void tutorialChanged();

  private:
    void refreshViews();

    kelvora::Scene* scene_ = nullptr;
    QQmlPropertyMap main_;
    std::map<std::string, nlohmann::json> mainRaw_;  // as last handed to `main_`
    std::map<std::string, std::unique_ptr<SourceListModel>> lists_;
    std::map<std::string, std::unique_ptr<PanelTweenState>> panelStates_;
    std::map<std::string, std::unique_ptr<PanelView>> views_;
    QVariantMap shown_;
    int currentTab_ = 1;  // as last announced
    QVariantMap tutorial_;
    std::map<std::string, kelvora::PanelAnimation::PanelState> shownRaw_;
    nlohmann::json tutorialRaw_;
};
