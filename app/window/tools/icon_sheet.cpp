// Contact sheet of the game's pictures as the window draws them (QtSvg
// through IconProvider), for checking the art by eye:
//   kelvora-icon-sheet OUT.png [PATH FRAME-PATH] ...
// With no pairs, every distinct picture is drawn once in its own cell.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <cstdio>

#include "IconProvider.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kelvora-icon-sheet OUT.png [PATH FRAME-PATH] ...\n");
        return 2;
    }
    IconProvider provider;
    QList<QPair<QString, QString>> cells;
    if (args.size() > 1) {
        for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
            cells.append({args[i], args[i + 1]});
        }
    } else {
        QStringList paths = provider.paths();
        paths.sort();
        QSet<QString> seen;
        for (const QString& p : paths) {
            if (!seen.contains(provider.fileFor(p))) {
                seen.insert(provider.fileFor(p));
                cells.append({p, QString()});
            }
        }
    }
    constexpr int cell = 80;
    constexpr int columns = 16;
    const auto rows = static_cast<int>((cells.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x26, 0x28, 0x33));
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QPoint at(static_cast<int>(i % columns) * cell, static_cast<int>(i / columns) * cell);
        if (!cells[i].second.isEmpty()) {
            painter.drawImage(at + QPoint(4, 4),
                              provider.requestImage(cells[i].second, nullptr, QSize(72, 72)));
        }
        painter.drawImage(at + QPoint(12, 12),
                          provider.requestImage(cells[i].first, nullptr, QSize(56, 56)));
    }
    painter.end();
    if (!sheet.save(args[0])) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(args[0]));
        return 1;
    }
    std::printf("%lld pictures in %s\n", static_cast<long long>(cells.size()), qPrintable(args[0]));
    return 0;
}
