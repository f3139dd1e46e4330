// Draws the game's SVG icon as square PNGs for the hicolor theme:
// kelvora-render-icon IN.svg OUT_DIR SIZE... writes OUT_DIR/<size>/kelvora.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s IN.svg OUT_DIR SIZE...\n", argv[0]);
        return 1;
    }
    // Creating the application loads a Qt platform plugin, so a machine without a display must
    // select one such as offscreen.
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // Each PNG is written before the next size is parsed: for the sizes 64 4 the first image is
    // saved, then 4 is refused and the exit code is 1.
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "bad size %s\n", argv[i]);
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, so without this fill the areas the SVG leaves
        // bare would show garbage.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString dir = QString::fromLocal8Bit(argv[2]) + '/' + QString::number(size);
        if (!QDir().mkpath(dir) || !image.save(dir + "/kelvora.png")) {
            std::fprintf(stderr, "cannot write %s/kelvora.png\n", dir.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
