/*
 * Maps the game's picture names to resource URLs. The constructor checks which stage and monster
 * pictures exist and stores the answers, with index.txt linking an icon path to a sprite name; the
 * hero and the credits are looked up on each call.
 */
#include "StageArt.h"

#include <QFile>
#include <QTextStream>

namespace {

const QString kRoot = QStringLiteral(":/kelvora/art/");

QString urlIfPresent(const QString& path) {
    // QFile takes ":/kelvora/art/hero.png", while QML needs "qrc:/kelvora/art/hero.png", hence the
    // prefix.
    return QFile::exists(kRoot + path) ? QStringLiteral("qrc") + kRoot + path : QString();
}

}  // namespace

StageArt::StageArt() {
    for (int map = 1; map <= 10; ++map) {
        stages_[map] = urlIfPresent(QString("stage/%1.jpg").arg(map));
    }
    QFile index(kRoot + "index.txt");
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QTextStream in(&index);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(' ');
        if (parts.size() == 2) {
            monsters_.insert(parts[0], urlIfPresent("monsters/" + parts[1] + ".png"));
        }
    }
}

QString StageArt::monster(const QString& iconPath) const {
    return monsters_.value(iconPath);
}

QStringList StageArt::monsters() const {
    QStringList urls;
    for (const QString& url : monsters_) {
        // Several icon paths may share a sprite, and a missing sprite is stored as an empty
        // string.
        if (!url.isEmpty() && !urls.contains(url)) {
            urls.append(url);
        }
    }
    // QHash iterates in no fixed order.
    urls.sort();
    return urls;
}

QString StageArt::stage(int map) const {
    return map >= 1 && map <= 10 ? stages_[map] : QString();
}

QString StageArt::hero() const {
    return urlIfPresent("hero.png");
}

QString StageArt::credits() {
    QFile file(kRoot + "credits.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}
