#pragma once

#include <cstdint>

#include "core/records/Items.h"
#include "engine/Controller.h"

namespace kelvora {

class Scene;

// Materials: drops, bag counting and spending, the detail view.
class CaiLiao : public Controller {
  public:
    explicit CaiLiao(Scene& scene);

    // caiLiaoId -1: one roll of the drop table, cnt of every material won;
    // otherwise adds cnt of that material.
    void CaiLiaoGeneration(int32_t caiLiaoId, int32_t cnt);
};

}  // namespace kelvora
