#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <string>

#include "ListModels.h"
#include "StageArt.h"
#include "combat/CombatLog.h"
#include "engine/Scene.h"
#include "feedback/effects/HealthBar.h"
#include "fighters/Fighters.h"

// The fight screen as QML shows it: the fight's texts and place (`view`),
// the hero's bar and frame, the monster cards (a card a slot, kept between
// waves), the buff row and the combat log as a list of lines.
class FightView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the game's fight view comes with it")
    Q_PROPERTY(QVariantMap view READ view NOTIFY viewChanged)
    Q_PROPERTY(double heroFill READ heroFill NOTIFY barsChanged)
    Q_PROPERTY(double heroTrail READ heroTrail NOTIFY barsChanged)
    Q_PROPERTY(QString heroFrame READ heroFrame NOTIFY viewChanged)
    Q_PROPERTY(QString heroArt READ heroArt CONSTANT)
    Q_PROPERTY(QStringList monsterArt READ monsterArt CONSTANT)
    Q_PROPERTY(QObject* buffs READ buffs CONSTANT)
    Q_PROPERTY(QObject* monsters READ monsters CONSTANT)
    // The monsters in the fight; `monsters` also holds the empty card slots.
    Q_PROPERTY(int monsterCount READ monsterCount NOTIFY monsterCountChanged)
    Q_PROPERTY(QObject* log READ log CONSTANT)

  public:
    explicit FightView(const StageArt& art, QObject* parent = nullptr);

    // Read from the fight itself (its panel view copies the whole log text);
    // nothing when the scene has no fight.
    void refreshFight(kelvora::Scene& scene);
    // The buff row follows its buffs every frame (the mask darkens smoothly).
    void refreshBuffs(kelvora::Scene& scene);
    // The bars' fill and trail follow their targets by `step` scaled seconds.
    void tickBars(float step);

    QVariantMap view() const { return view_; }
    double heroFill() const { return heroBar_.fill(); }
    double heroTrail() const { return heroBar_.trailFill(); }
    QString heroFrame() const { return heroFrame_; }
    QString heroArt() const { return art_.hero(); }
    QStringList monsterArt() const { return art_.monsters(); }
    QObject* buffs() { return &buffs_; }
    QObject* monsters() { return &monsters_; }
    int monsterCount() const { return monsterCount_; }
    QObject* log() { return &log_; }
    LogModel& logModel() { return log_; }

  Q_SIGNALS:
    void viewChanged();
    void barsChanged();
    void monsterCountChanged();

  private:
    void refreshLog(const kelvora::CombatLog& log, const kelvora::ActionRegistry& actions);

    const StageArt& art_;
    QVariantMap view_;
    uint64_t logCursor_ = 0;  // the newest log line already in the list
    size_t logLength_ = 0;    // the log text's length when last read
    QString heroFrame_;
    kelvora::XueTiaoHuanChong heroBar_;
    kelvora::HealthBarTarget heroTarget_;
    std::map<std::string, kelvora::XueTiaoHuanChong> monsterBars_;
    size_t monsterSlots_ = 0;
    int monsterCount_ = 0;
    std::map<std::string, kelvora::HealthBarTarget> monsterTargets_;
    RowsModel monsters_;
    RowsModel buffs_;
    LogModel log_;
    double heroFillShown_ = -1;
    double heroTrailShown_ = -1;
};
