#pragma once

#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSet>
#include <QString>
#include <QStringList>

// Pictures for QML under "image://icons/<path>", where path is what the game
// names: "icon/2000001", "icon/1004", "Icon/buff/21001", "hero". The SVGs and
// their index (app/window/assets/icons, written by app/window/tools/make_icons.mjs) are
// compiled into the binary as resources under kResourceRoot.
class IconProvider : public QQuickImageProvider {
  public:
    static constexpr const char* kResourceRoot = ":/kelvora/icons";
    // Size of a picture that QML asked for without a sourceSize.
    static constexpr int kDefaultSize = 128;

    explicit IconProvider(const QString& root = QString::fromLatin1(kResourceRoot));

    // A path without a picture gets the fallback, and one warning per path:
    // QML asks again on every rebuilt delegate, which would flood the log.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The SVG file of a path, or an empty string when it has none.
    QString fileFor(const QString& path) const;
    QString fallbackFile() const { return fallback_; }
    QStringList paths() const { return files_.keys(); }

  private:
    QImage render(const QString& file, const QSize& requestedSize) const;

    QString root_;
    QHash<QString, QString> files_;
    QString fallback_;
    QMutex warnedMutex_;
    QSet<QString> warned_;
};

// The pictures' credit for the about box: set, authors, licence.
QString iconCredits();
