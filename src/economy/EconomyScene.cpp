/*
 * Registers the economy's services and controllers on a scene. AddEconomyControllers supplies a
 * default for build settings and ad platform only where the scene has none, so what the caller
 * provided earlier takes precedence.
 */
#include "economy/EconomyScene.h"

#include "combat/fuben/FuBenFight.h"
#include "combat/fuben/MeiRiFuBen.h"
#include "economy/ads/RewardedAds.h"
#include "economy/ads/SimulatedAdProvider.h"
#include "economy/giftcode/LiBao.h"
#include "economy/platform/BuildSettings.h"
#include "engine/Scene.h"

namespace kelvora {

void AddEconomyControllers(Scene& scene) {
    if (scene.find<const BuildSettings>() == nullptr) {
        scene.provide<const BuildSettings>(std::make_shared<const BuildSettings>());
    }
    if (scene.find<AdProvider>() == nullptr) {
        scene.provide<AdProvider>(std::make_shared<SimulatedAdProvider>(scene.scheduler()));
    }
    // The services have to be in place before this point: RewardedAdsButton reads its ad space id
    // from BuildSettings in its constructor and keeps it, so settings provided later would not
    // reach it.
    scene.add<FuBenFight>();
    scene.add<MeiRiFuBen>();
    scene.add<AdsInitializer>();
    scene.add<RewardedAdsButton>();
    scene.add<LiBao>();
}

void ProvideBuildSettings(Scene& scene, const std::filesystem::path& file) {
    scene.provide<const BuildSettings>(std::make_shared<const BuildSettings>(loadBuildSettings(
        file, [&scene](std::string_view w) { scene.log(LogLevel::Warning, w); })));
}

}  // namespace kelvora
