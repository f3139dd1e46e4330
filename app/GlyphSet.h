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
    // [{size, bold, text}], one a font; empty when the list is missing.
    Q_PROPERTY(QVariantList fonts READ fonts CONSTANT)
  public:
    using QObject::QObject;
    static QVariantList fonts();
};
