/*
 * Reads the glyph list from the built-in resources on the first call and returns that same list
 * afterwards.
 */
#include "GlyphSet.h"

#include <QFile>
#include <QJsonDocument>

QVariantList GlyphSet::fonts() {
    static const QVariantList list = [] {
        QFile file(QStringLiteral(":/kelvora/glyphs/glyphs.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return QVariantList{};
        }
        return QJsonDocument::fromJson(file.readAll()).toVariant().toList();
    }();
    return list;
}
