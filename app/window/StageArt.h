#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The pictures cut from flare-game at build time (tools/make_art.cpp), as
// resource URLs; each answer is empty where the build has no such picture,
// and QML then shows the drawn icon or the plain gradient.
class StageArt {
  public:
    StageArt();
    // The sprite for a monster's picture path ("icon/1010011").
    QString monster(const QString& iconPath) const;
    // Every monster sprite once, sorted.
    QStringList monsters() const;
    // The backdrop of tower `map` (1 … 10).
    QString stage(int map) const;
    QString hero() const;
    // Where each picture came from and under which licence; empty without art.
    static QString credits();

  private:
    QHash<QString, QString> monsters_;
    QString stages_[11];
};
