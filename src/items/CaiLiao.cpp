#include "items/CaiLiao.h"

#include "engine/Scene.h"

namespace kelvora {

CaiLiao::CaiLiao(Scene& scene) : Controller(scene) {}

void CaiLiao::CaiLiaoGeneration(int32_t /*caiLiaoId*/, int32_t /*cnt*/) {}

}  // namespace kelvora
