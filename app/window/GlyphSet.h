#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

// The window's fonts with the characters each can show (written at build
// time by tools/glyph_set.py): the start screen lays them out while the
// login waits, so that no panel loads a glyph the first time it opens.
class GlyphSet : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(GlyphSet)
    QML_SINGLETON
  public:
    using QObject::QObject;
    // [{size, bold, text}], a part of a font each; empty when the list is
    // missing.
    static QVariantList fonts();
    // The same parts with every character for fonts the QML does not name
    // ([{size, bold}]: the floating texts' sizes come from the game).
    Q_INVOKABLE static QVariantList partsOf(const QVariantList& fonts);
    // The listed parts, then partsOf(`more`): what the start screen lays out.
    Q_INVOKABLE static QVariantList fontsAnd(const QVariantList& more);
};
