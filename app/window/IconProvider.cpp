/*
 * Maps picture names to SVG files through an index read once in the constructor, and draws the
 * file at the size QML asks for. A request looks its name up, falls back when there is none, and
 * renders afresh each time, as no image is kept here. The index and the fallback do not change
 * after construction, so requests read them without a lock; only the set of warned names is
 * guarded.
 */
#include "IconProvider.h"

#include <QFile>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>

namespace {

QString readText(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

}  // namespace

IconProvider::IconProvider(const QString& root)
    : QQuickImageProvider(QQuickImageProvider::Image), root_(root) {
    const QString indexFile = root_ + QStringLiteral("/index.txt");
    const QString text = readText(indexFile);
    if (text.isEmpty()) {
        qWarning("no picture index at %s: every picture shows the fallback", qPrintable(indexFile));
    }
    static const QString fallbackTag = QStringLiteral("# fallback ");
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        // Tested before the plain '#' lines below, which would otherwise skip the fallback's line
        // as a remark.
        if (line.startsWith(fallbackTag)) {
            fallback_ = root_ + QStringLiteral("/svg/") + line.mid(fallbackTag.size()).trimmed();
            continue;
        }
        if (line.startsWith(u'#')) {
            continue;
        }
        // A line is name, tab, file: "hero", a tab and "a.svg" maps "hero" to root_ +
        // "/svg/a.svg". A line without a tab (-1) or with an empty name (0) is skipped, and a
        // repeated name keeps its last file.
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0) {
            continue;
        }
        // Only names from the index reach the file system, never the
        // requested path itself.
        files_.insert(line.left(tab),
                      root_ + QStringLiteral("/svg/") + line.mid(tab + 1).trimmed());
    }
}

QString IconProvider::fileFor(const QString& path) const {
    return files_.value(path);
}

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QString file = fileFor(id);
    if (file.isEmpty()) {
        {
            // QML may request images from several threads. The lock ends with this block, so
            // rendering does not wait on it.
            QMutexLocker lock(&warnedMutex_);
            if (!warned_.contains(id)) {
                warned_.insert(id);
                qWarning("no picture for \"%s\", showing the fallback", qPrintable(id));
            }
        }
        file = fallback_;
    }
    QImage image = render(file, requestedSize);
    if (size != nullptr) {
        *size = image.size();
    }
    return image;
}

QImage IconProvider::render(const QString& file, const QSize& requestedSize) const {
    // A missing side takes the other's length: 48 x 0 becomes 48 x 48, and with neither side given
    // the picture is kDefaultSize square.
    QSize target = requestedSize;
    if (target.width() <= 0 && target.height() <= 0) {
        target = QSize(kDefaultSize, kDefaultSize);
    } else if (target.width() <= 0) {
        target.setWidth(target.height());
    } else if (target.height() <= 0) {
        target.setHeight(target.width());
    }
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the margins left by the kept aspect ratio are
    // never painted: a 2:1 picture in 64 x 64 covers only 64 x 32.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer(file);
    if (renderer.isValid()) {
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    } else {
        // Even a broken build shows that something is missing.
        painter.fillRect(image.rect(), QColor(0xFF, 0x4F, 0xD8));
    }
    return image;
}

QString iconCredits() {
    const QString text =
        readText(QString::fromLatin1(IconProvider::kResourceRoot) + QStringLiteral("/credits.txt"));
    // A missing or empty credits file still yields a credit line.
    return text.isEmpty() ? QStringLiteral("Icons: Game Icons, licensed CC BY 3.0.")
                          : text.trimmed();
}
