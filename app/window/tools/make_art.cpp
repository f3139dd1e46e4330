// Cuts the stage pictures out of Debian's flare-game (CC-BY-SA 3.0) at build
// time: ten tower backdrops from its painted backgrounds, one stance frame of
// each creature sprite the game's monsters can wear, and the hero's portrait.
// Usage: kelvora-make-art FLARE_MODS_DIR TABLES_DIR OUT_DIR
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Backdrop {
    const char* source;   // under the mods folder
    double cropX;         // left edge of the portrait crop, 0 … 1
    unsigned tint;        // 0xAARRGGBB laid over the picture
    const char* overlay;  // a parallax layer on top, or nullptr
};

// One per tower, in tower order; a painting used twice gets another crop,
// light and weather so no two towers look alike.
const Backdrop kBackdrops[10] = {
    {"fantasycore/images/menus/backgrounds/badlands.png", 0.05, 0x3022aa44, nullptr},
    {"empyrean_campaign/images/cutscenes/arrival.png", 0.55, 0x302050c0, nullptr},
    {"empyrean_campaign/images/cutscenes/obelisk.png", 0.30, 0x506030a0, nullptr},
    {"fantasycore/images/menus/backgrounds/ice_palace.png", 0.10, 0x3030a0a0,
     "empyrean_campaign/images/parallax/fog.png"},
    {"fantasycore/images/menus/backgrounds/badlands.png", 0.60, 0x50a08010,
     "empyrean_campaign/images/parallax/rain.png"},
    {"empyrean_campaign/images/cutscenes/obelisk.png", 0.70, 0x60204030,
     "empyrean_campaign/images/parallax/fog.png"},
    {"empyrean_campaign/images/cutscenes/arrival.png", 0.05, 0x40a040a0,
     "empyrean_campaign/images/parallax/nebula.png"},
    {"fantasycore/images/menus/backgrounds/fire_temple.png", 0.05, 0x30c08020, nullptr},
    {"fantasycore/images/menus/backgrounds/ice_palace.png", 0.62, 0x30fff0a0,
     "empyrean_campaign/images/parallax/snow.png"},
    {"fantasycore/images/menus/backgrounds/fire_temple.png", 0.60, 0x60a00000, nullptr},
};

struct Sprite {
    const char* key;
    const char* animation;  // the sprite's frame list, under the mods folder
};

const Sprite kSprites[] = {
    {"goblin", "fantasycore/animations/enemies/goblin.txt"},
    {"goblin_elite", "fantasycore/animations/enemies/goblin_elite.txt"},
    {"skeleton", "fantasycore/animations/enemies/skeleton.txt"},
    {"skeleton_archer", "fantasycore/animations/enemies/skeleton_archer.txt"},
    {"skeleton_mage", "fantasycore/animations/enemies/skeleton_mage.txt"},
    {"zombie", "fantasycore/animations/enemies/zombie.txt"},
    {"minotaur", "fantasycore/animations/enemies/minotaur.txt"},
    {"wyvern", "fantasycore/animations/enemies/wyvern.txt"},
    {"wyvern_fire", "fantasycore/animations/enemies/wyvern_fire.txt"},
    {"wyvern_water", "fantasycore/animations/enemies/wyvern_water.txt"},
    {"wyvern_air", "fantasycore/animations/enemies/wyvern_air.txt"},
    {"antlion", "fantasycore/animations/enemies/antlion.txt"},
    {"fire_ant", "fantasycore/animations/enemies/fire_ant.txt"},
};

// Creature word of a monster's name → sprite; the longest word found wins.
// Words without a fitting creature keep their drawn icon.
const std::map<QString, QString> kCreatureSprites = {
    {"哥布林", "goblin"},      {"地精", "goblin"},        {"狗头人", "goblin_elite"},
    {"骸骨", "skeleton"},      {"骷髅兵", "skeleton"},    {"弓手", "skeleton_archer"},
    {"巫妖", "skeleton_mage"}, {"死灵", "skeleton_mage"}, {"僵尸", "zombie"},
    {"尸傀", "zombie"},        {"食尸鬼", "zombie"},      {"迷宫守卫", "minotaur"},
    {"蛟龙", "wyvern_water"},  {"魔龙", "wyvern_fire"},   {"圣龙", "wyvern_air"},
    {"蜃龙", "wyvern"},        {"骨龙", "wyvern"},        {"铸币龙王", "wyvern_fire"},
    {"魔蝎", "antlion"},       {"噬虫", "antlion"},       {"炎魔", "fire_ant"},
};

const char* kHeroPortrait = "fantasycore/images/portraits/male05.png";

int fail(const QString& message) {
    std::fprintf(stderr, "make_art: %s\n", qPrintable(message));
    return 1;
}

QImage load(const QString& mods, const QString& rel) {
    QImage image(mods + "/" + rel);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A 540 × 640 portrait cut from a landscape painting, darkened towards the
// combat log below it (baked in: one picture to draw, not two).
QImage backdrop(const QString& mods, const Backdrop& b, QString& error) {
    const QImage src = load(mods, b.source);
    if (src.isNull()) {
        error = QString("cannot read %1").arg(b.source);
        return {};
    }
    const int cropW = std::min(src.width(), src.height() * 540 / 640);
    const int x = static_cast<int>((src.width() - cropW) * b.cropX);
    QImage out = src.copy(x, 0, cropW, src.height())
                     .scaled(540, 640, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    if (b.overlay != nullptr) {
        const QImage layer = load(mods, b.overlay);
        if (layer.isNull()) {
            error = QString("cannot read %1").arg(b.overlay);
            return {};
        }
        p.setOpacity(0.55);
        p.drawImage(out.rect(), layer);
        p.setOpacity(1);
    }
    p.fillRect(out.rect(), QColor::fromRgba(b.tint));
    QLinearGradient shade(0, 0, 0, out.height());
    shade.setColorAt(0, QColor(0, 0, 0, 0x55));
    shade.setColorAt(0.6, QColor(0, 0, 0, 0x22));
    shade.setColorAt(1, QColor(0x0d, 0x0b, 0x16));
    p.fillRect(out.rect(), shade);
    p.end();
    return out.convertToFormat(QImage::Format_RGB32);
}

// The largest stance frame facing the viewer's left (direction 7), trimmed and
// fitted into 192 × 192.
QImage spriteFrame(const QString& mods, const Sprite& s, QString& error) {
    QFile file(mods + "/" + s.animation);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QString("cannot read %1").arg(s.animation);
        return {};
    }
    QTextStream in(&file);
    QString imagePath;
    QString section;
    QRect best;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith("image=")) {
            imagePath = line.mid(6);
        } else if (line.startsWith('[')) {
            section = line;
        } else if (section == "[stance]" && line.startsWith("frame=")) {
            const QStringList f = line.mid(6).split(',');
            if (f.size() >= 6 && f[1].toInt() == 7) {
                const QRect r(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
                if (r.width() * r.height() > best.width() * best.height()) {
                    best = r;
                }
            }
        }
    }
    const QString modDir = QString(s.animation).section('/', 0, 0);
    const QImage sheet = load(mods, modDir + "/" + imagePath);
    if (sheet.isNull() || best.isEmpty()) {
        error = QString("no stance frame in %1").arg(s.animation);
        return {};
    }
    const QImage frame = sheet.copy(best);
    const QImage fitted = frame.scaled(192, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage out(192, 192, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage((192 - fitted.width()) / 2, 192 - fitted.height(), fitted);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);  // for the image-format plugins
    if (argc != 4) {
        return fail("usage: kelvora-make-art FLARE_MODS_DIR TABLES_DIR OUT_DIR");
    }
    const QString mods = QString::fromLocal8Bit(argv[1]);
    const QString tables = QString::fromLocal8Bit(argv[2]);
    const QDir out(QString::fromLocal8Bit(argv[3]));
    if (!out.mkpath("stage") || !out.mkpath("monsters")) {
        return fail("cannot make " + out.path());
    }
    QString error;
    for (int i = 0; i < 10; ++i) {
        const QImage image = backdrop(mods, kBackdrops[i], error);
        if (image.isNull() ||
            !image.save(out.filePath(QString("stage/%1.jpg").arg(i + 1)), "JPG", 82)) {
            return fail(error.isEmpty() ? "cannot write a backdrop" : error);
        }
    }
    for (const Sprite& s : kSprites) {
        const QImage image = spriteFrame(mods, s, error);
        if (image.isNull() ||
            !image.save(out.filePath(QString("monsters/%1.png").arg(s.key)), "PNG")) {
            return fail(error.isEmpty() ? "cannot write a sprite" : error);
        }
    }
    const QImage hero = load(mods, kHeroPortrait);
    if (hero.isNull() || !hero.scaled(192, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              .save(out.filePath("hero.png"), "PNG")) {
        return fail(QString("cannot read %1").arg(kHeroPortrait));
    }

    // Every file with the picture it was cut from, for the about box.
    QFile credits(out.filePath("credits.txt"));
    if (!credits.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return fail("cannot write " + credits.fileName());
    }
    QTextStream said(&credits);
    said << "舞台图片取自 Flare（Debian 软件包 flare-game），作者 Clint Bellanger 及其他贡献者，"
            "以 CC BY-SA 3.0 许可发布（https://creativecommons.org/licenses/by-sa/3.0/）。"
            "已裁切、缩放并调色；本游戏的这些图片同样以 CC BY-SA 3.0 发布。\n";
    for (int i = 0; i < 10; ++i) {
        said << QString("stage/%1.jpg（第%1座塔的背景）← %2").arg(i + 1).arg(kBackdrops[i].source);
        if (kBackdrops[i].overlay != nullptr) {
            said << " + " << kBackdrops[i].overlay;
        }
        said << '\n';
    }
    for (const Sprite& s : kSprites) {
        said << "monsters/" << s.key << ".png（怪物）← " << s.animation << "\n";
    }
    said << "hero.png（英雄头像）← " << kHeroPortrait << '\n';

    // Monster picture index: icon/<Id> → sprite, by the creature word.
    QFile monsters(tables + "/GuaiWuShuJu.csv");
    if (!monsters.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return fail("cannot read " + monsters.fileName());
    }
    QFile index(out.filePath("index.txt"));
    if (!index.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return fail("cannot write " + index.fileName());
    }
    QTextStream rows(&monsters);
    QTextStream lines(&index);
    rows.readLine();  // header
    while (!rows.atEnd()) {
        const QStringList cells = rows.readLine().split(',');
        if (cells.size() < 2) {
            continue;
        }
        QString word;
        for (const auto& [creature, sprite] : kCreatureSprites) {
            if (cells[1].contains(creature) && creature.size() > word.size()) {
                word = creature;
            }
        }
        if (!word.isEmpty()) {
            lines << "icon/" << cells[0] << ' ' << kCreatureSprites.at(word) << '\n';
        }
    }
    return 0;
}
