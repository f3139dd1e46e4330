// The pictures behind every path the game names, read through the same
// provider and resources the window uses.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "IconProvider.h"
#include "buffs/StackBuffs.h"
#include "buffs/TalentBuffs.h"
#include "core/records/PlayerSaveData.h"
#include "core/tables/Loader.h"

namespace {

// Shared by the tests and filled by collect(). A test that counts warnings clears it first, since
// those of earlier tests are still in it.
QStringList g_warnings;

// Replaces Qt's own message output, so a warning is stored and not printed; the tests add the list
// to their failure texts for that reason.
void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        g_warnings.append(message);
    }
}

// Counts the pixels with alpha above 128, so faint edges left by smoothing don't make an empty
// picture look drawn. An image without pixels gives 0.
int opaquePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    return n;
}

// Initialize runs before the path is read, so a path that a buff sets only there is seen too. The
// two scene objects exist just to satisfy the call.
template <class Buff>
std::string buffIcon() {
    Buff buff;
    buff.Initialize(std::make_shared<kelvora::SceneObject>("hero"),
                    std::make_shared<kelvora::SceneObject>("monster"), "monster", 0);
    return buff.IconPath();
}

// Every picture path the shipped tables and the buffs name, built the way
// the game builds them ("icon/" and the id).
std::vector<std::string> namedPaths() {
    const auto tables = kelvora::loadTables(KELVORA_TABLES_DIR);
    std::vector<std::string> paths;
    // An id such as 1001 becomes "icon/1001". Ids that several rows share are added each time; a
    // repeat only costs another check.
    const auto icon = [&](int32_t id) { paths.push_back("icon/" + std::to_string(id)); };
    for (const auto& m : tables->monsterExcelData) {
        icon(m.Id);
        icon(m.waiKuangId);
    }
    for (const auto& row : tables->zhuangBeiDengJiXiangGuanExcelData) {
        icon(row.imageId);
    }
    for (const auto& row : tables->zhuangBeiPinZhiXiangGuanExcelData) {
        icon(row.waiKuangId);
    }
    for (const auto& row : tables->caiLiaoExcelData) {
        icon(row.imageId);
        icon(row.waiKuangId);
    }
    for (const auto& row : tables->shenQiExcelData) {
        icon(row.shenQiId);
        icon(row.shenQiwaiKuangId);
    }
    for (const auto& row : tables->shangPinExcelData) {
        icon(row.shangPinId);
        icon(row.shangPinWaiKuangId);
    }
    // A default-constructed save supplies the ids a player has before anything is changed, which
    // the table loops need not cover.
    const kelvora::PlayerSaveData fresh;
    icon(fresh.touXiangId);
    icon(fresh.waiKuangId);
    paths.push_back("hero");
    for (const std::string& p : {buffIcon<kelvora::Buff21001>(), buffIcon<kelvora::Buff21002>(),
                                 buffIcon<kelvora::Buff21003>(), buffIcon<kelvora::Buff21006>(),
                                 buffIcon<kelvora::Buff21007>(), buffIcon<kelvora::Buff21008>(),
                                 buffIcon<kelvora::Buff21009>(), buffIcon<kelvora::Buff21011>(),
                                 buffIcon<kelvora::Buff21012>(), buffIcon<kelvora::Buff002>(),
                                 buffIcon<kelvora::Buff003>(), buffIcon<kelvora::Buff004>(),
                                 buffIcon<kelvora::Buff005>()}) {
        paths.push_back(p);
    }
    return paths;
}

// Two paths may share a file and still pass: a path fails when it has no file, gets the fallback
// or draws almost nothing. Failures are gathered, so one run lists every gap.
TEST(IconProvider, EveryNamedPathHasItsOwnPicture) {
    IconProvider provider;
    ASSERT_FALSE(provider.fallbackFile().isEmpty());
    // Cleared after the provider is built, so the final check covers warnings from loading the
    // tables, finding the files and drawing.
    g_warnings.clear();
    QStringList failures;
    for (const std::string& p : namedPaths()) {
        const QString path = QString::fromStdString(p);
        const QString file = provider.fileFor(path);
        if (file.isEmpty() || file == provider.fallbackFile()) {
            failures << path + " has no picture";
            continue;
        }
        QSize size;
        const QImage image = provider.requestImage(path, &size, QSize(24, 24));
        // 24 of the 576 pixels is about 4%, low enough for a thin shape and still above an empty
        // drawing.
        if (size != QSize(24, 24) || opaquePixels(image) < 24) {
            failures << path + " renders empty from " + file;
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

TEST(IconProvider, SizesFollowTheRequest) {
    IconProvider provider;
    struct Case {
        QSize requested;
        QSize expected;
    };
    // QSize() is -1 by -1 and gets the default square. A side of 0 takes the length of the other,
    // so 40x0 gives 40x40, while two positive sides are kept even when they differ.
    const Case cases[] = {
        {QSize(), QSize(IconProvider::kDefaultSize, IconProvider::kDefaultSize)},
        {QSize(40, 0), QSize(40, 40)},
        {QSize(0, 72), QSize(72, 72)},
        {QSize(64, 32), QSize(64, 32)},
    };
    for (const Case& c : cases) {
        QSize size;
        const QImage image = provider.requestImage("icon/2000001", &size, c.requested);
        EXPECT_EQ(image.size(), c.expected) << c.requested.width() << "x" << c.requested.height();
        EXPECT_EQ(size, c.expected);
    }
}

TEST(IconProvider, ItemAndMonsterFramesAreDistinctPictures) {
    IconProvider provider;
    QStringList frames;
    for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1101, 1102, 1103, 1104}) {
        frames << provider.fileFor(QStringLiteral("icon/%1").arg(id));
    }
    // Twelve ids must leave twelve files. If two share one, or two fall back, at most 11 remain.
    frames.removeDuplicates();
    EXPECT_EQ(frames.size(), 12) << frames.join(' ').toStdString();
    // The frame of an ordinary piece and of a mythic one must not look alike.
    const QImage worn = provider.requestImage("icon/1001", nullptr, QSize(32, 32));
    const QImage mythic = provider.requestImage("icon/1008", nullptr, QSize(32, 32));
    // Different files could still draw alike, so the drawings are compared too, at one point near
    // the left edge and halfway down the 32-pixel image.
    EXPECT_NE(worn.pixel(3, 16), mythic.pixel(3, 16));
}

TEST(IconProvider, UnknownPathShowsTheFallbackAndWarnsOnce) {
    IconProvider provider;
    // Drawn before the list is cleared, so that nothing it logs is counted. It serves as a real
    // picture that the fallback must differ from.
    const QImage hero = provider.requestImage("hero", nullptr, QSize(32, 32));
    g_warnings.clear();
    // Path-like input only ever selects from the index.
    const QStringList unknown = {"icon/9999999", "../index.txt", "Icon/buff/none", ""};
    for (const QString& path : unknown) {
        // Asking three times shows that the warning is given once per path: 4 paths make 12
        // requests but only 4 warnings.
        for (int i = 0; i < 3; ++i) {
            QSize size;
            const QImage image = provider.requestImage(path, &size, QSize(32, 32));
            ASSERT_EQ(size, QSize(32, 32));
            EXPECT_GT(opaquePixels(image), 32) << path.toStdString();
            EXPECT_NE(image, hero) << path.toStdString();
        }
    }
    // Has to stop the test on a mismatch, because the loop below indexes g_warnings by the
    // position in `unknown`.
    ASSERT_EQ(g_warnings.size(), unknown.size()) << g_warnings.join('\n').toStdString();
    for (int i = 0; i < unknown.size(); ++i) {
        // Warnings arrive in the order the paths were first requested, so both lists share an
        // index. The quotes make the whole path match, not a part of a longer one.
        EXPECT_TRUE(g_warnings[i].contains("\"" + unknown[i] + "\""))
            << g_warnings[i].toStdString();
    }
    // All unknown paths share one picture, the fallback.
    const QImage a = provider.requestImage("icon/9999999", nullptr, QSize(32, 32));
    const QImage b = provider.requestImage("Icon/buff/none", nullptr, QSize(32, 32));
    EXPECT_EQ(a, b);
    // Both paths had their warning in the loop above, so drawing them again must add none.
    EXPECT_EQ(g_warnings.size(), unknown.size());
}

TEST(IconProvider, MissingIndexStillDrawsSomething) {
    g_warnings.clear();
    IconProvider provider(":/no/such/place");
    // The constructor itself reports the missing index. This is checked before the first request,
    // which could log something of its own.
    EXPECT_EQ(g_warnings.size(), 1);
    const QImage image = provider.requestImage("hero", nullptr, QSize(16, 16));
    // With no files to read, the picture must still cover the full square, all 256 pixels.
    EXPECT_EQ(opaquePixels(image), 16 * 16);
}

TEST(IconProvider, CreditsNameTheSetLicenceAndAuthor) {
    const QString credits = iconCredits();
    EXPECT_TRUE(credits.contains("Game Icons")) << credits.toStdString();
    EXPECT_TRUE(credits.contains("CC BY 3.0"));
    EXPECT_TRUE(credits.contains("GameIcons"));
    // The generated list of the shapes in use, not the short built-in line.
    EXPECT_TRUE(credits.contains("visored-helm"));
}

}  // namespace

// The order matters here. The platform is set before QGuiApplication reads it, so the tests run
// without a display. The handler goes in after the application is built, which keeps startup
// messages out of g_warnings, and before any test runs. The application object lives until the
// tests have finished.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(collect);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
