/*
 * Reads the glyph list from the compiled-in resources and cuts its characters into short texts for
 * each requested font.
 */
#include "GlyphSet.h"

#include <QFile>
#include <QJsonDocument>
#include <QVariantMap>
#include <algorithm>

namespace {

QVariantMap listed() {
    // Read on the first call and kept for the whole run. A file that does not open leaves an empty
    // map, and from it come empty lists, not errors.
    static const QVariantMap list = [] {
        QFile file(QStringLiteral(":/kelvora/glyphs/glyphs.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return QVariantMap{};
        }
        return QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
    }();
    return list;
}

}  // namespace

QVariantList GlyphSet::fonts() {
    return listed().value("fonts").toList();
}

QVariantList GlyphSet::fontsAnd(const QVariantList& more) {
    return fonts() + partsOf(more);
}

QVariantList GlyphSet::partsOf(const QVariantList& fonts) {
    const QString characters = listed().value("characters").toString();
    // At least 1, or a missing part size would keep the loop below at the same start forever. With
    // 100 characters and a part of 40, the parts start at 0, 40 and 80, and the last holds 20.
    const qsizetype part = std::max(1, listed().value("part").toInt());
    QVariantList parts;
    for (const QVariant& font : fonts) {
        const QVariantMap f = font.toMap();
        for (qsizetype start = 0; start < characters.size(); start += part) {
            parts.append(QVariantMap{{"size", f.value("size").toInt()},
                                     {"bold", f.value("bold").toBool()},
                                     {"text", characters.mid(start, part)}});
        }
    }
    return parts;
}
