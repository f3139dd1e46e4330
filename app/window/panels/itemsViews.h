#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractItemModel>
#include <QObject>
#include <QVariantMap>
#include <map>
#include <memory>
#include <string>

class SourceListModel;
namespace kelvora {
class ActionRegistry;
}

// What the bag panel reads besides the panels every panel reads: its own
// texts without the rows of its page, and its two pages as lists read by
// position. The bag's rows change only with the bag's refreshes, which come
// from the panel's own presses, so its lists refresh then and not with the
// window's periodic refresh (a 500-piece bag would re-read its shown cells
// five times a second for nothing).
class BagViewReader : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BagView)
    QML_SINGLETON
  public:
    BagViewReader();
    ~BagViewReader() override;

    // `game` is the window's bridge; an empty map before the main scene.
    Q_INVOKABLE QVariantMap read(QObject* game);
    // "BeiBao.ZhuangBei" or "BeiBao.CaiLiao"; the same model for a name.
    Q_INVOKABLE QAbstractItemModel* list(QObject* game, const QString& name);
    // Re-reads the lists' counts and shown rows after a press: the one named,
    // or every list.
    Q_INVOKABLE void refresh(QObject* game, const QString& name = QString());

  private:
    const kelvora::ActionRegistry* bind(QObject* game);

    std::map<std::string, std::unique_ptr<SourceListModel>> lists_;
    const kelvora::ActionRegistry* boundTo_ = nullptr;
};
