#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <vector>

#include "ListModels.h"

namespace kelvora {
class TeXiaoManager;
}

// The floating texts and effects as QML shows them, each text made once: the
// fighters' numbers under the panels (`stage`), the tips over them (`tips`),
// the dungeon's numbers on its own screen (`dungeon`, also among the first),
// and the effects' rings (`effects`). The stage, tip and effect lists are
// slots whose delegates live on for the next text.
class FloatLayers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the game's float layers come with it")
    Q_PROPERTY(QObject* stage READ stage CONSTANT)
    Q_PROPERTY(QObject* tips READ tips CONSTANT)
    Q_PROPERTY(QObject* dungeon READ dungeon CONSTANT)
    Q_PROPERTY(QObject* effects READ effects CONSTANT)
    // The floating texts' fonts ([{size, bold}]), whose sizes the game sets.
    Q_PROPERTY(QVariantList fonts READ fonts CONSTANT)

  public:
    explicit FloatLayers(QObject* parent = nullptr);

    // The texts and effects of `effects` at scene time `now`; the battery
    // saver shows no effect, and one begun while it was on never plays.
    void refresh(kelvora::TeXiaoManager& effects, double now, bool batterySaver);

    QObject* stage() { return &stage_; }
    QObject* tips() { return &tips_; }
    QObject* dungeon() { return &dungeon_; }
    QObject* effects() { return &effects_; }
    static QVariantList fonts();

    // The floating texts on screen, fighters' and tips', oldest first.
    std::vector<QVariantMap> shownTexts() const;
    // The effects on screen now (the rest of `effects` are free slots).
    int effectsShown() const;
    // The slots made, for counting against the items that show them.
    int textSlots() const { return stage_.count() + tips_.count(); }
    int effectSlots() const { return effects_.count(); }

  Q_SIGNALS:
    // An attack, death or victory effect begins: the fight screen plays its
    // motion once (the effect's ring lives on in a slot of `effects`).
    void effectStarted(const QString& kind, const QString& target);

  private:
    RowsModel stage_;
    RowsModel tips_;
    RowsModel dungeon_;
    RowsModel effects_;
    uint64_t lastEffectStarted_ = 0;
};
