#include "panels/itemsViews.h"

#include <QQmlEngine>

#include "GameBridge.h"
#include "JsonVariant.h"
#include "ListModels.h"
#include "core/json/ViewJson.h"
#include "items/BeiBao.h"

namespace {

kelvora::Scene* sceneOf(QObject* game) {
    auto* bridge = qobject_cast<GameBridge*>(game);
    return bridge != nullptr ? bridge->panels()->scene() : nullptr;
}

}  // namespace

BagViewReader::BagViewReader() = default;
BagViewReader::~BagViewReader() = default;

const kelvora::ActionRegistry* BagViewReader::bind(QObject* game) {
    // A new scene (or none, on the error screen) leaves no row to read from
    // the old one.
    kelvora::Scene* scene = sceneOf(game);
    const kelvora::ActionRegistry* actions = scene != nullptr ? &scene->actions() : nullptr;
    if (actions != boundTo_) {
        boundTo_ = actions;
        for (auto& [name, model] : lists_) {
            model->rebind(actions);
        }
    }
    return boundTo_;
}

QVariantMap BagViewReader::read(QObject* game) {
    kelvora::Scene* scene = sceneOf(game);
    const kelvora::BeiBao* bag = scene != nullptr ? scene->find<kelvora::BeiBao>() : nullptr;
    if (bag == nullptr) {
        return {};
    }
    return toVariant(kelvora::viewToJson(bag->view())).toMap();
}

QAbstractItemModel* BagViewReader::list(QObject* game, const QString& name) {
    bind(game);
    auto& model = lists_[name.toStdString()];
    if (!model) {
        model = std::make_unique<SourceListModel>(boundTo_, name.toStdString());
        QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    }
    return model.get();
}

void BagViewReader::refresh(QObject* game, const QString& name) {
    const kelvora::ActionRegistry* before = boundTo_;
    if (bind(game) != before) {
        return;  // rebinding has refreshed them
    }
    const std::string only = name.toStdString();
    for (auto& [listName, model] : lists_) {
        if (only.empty() || listName == only) {
            model->refresh();
        }
    }
}
