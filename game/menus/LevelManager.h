#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/data/Level.h"

// A plain level list from "level_01": level buttons coloured locked or playable, boss
// levels (every third) with faces of their own, the next level flashing.
class LevelManager : public eng::Component {
public:
    std::vector<Level> m_levels;
    std::vector<eng::Ref<eng::Button>> levelItems;
    std::shared_ptr<eng::Sprite> LockSprite;
    std::shared_ptr<eng::Sprite> UnLockSprite;
    std::vector<std::shared_ptr<eng::Sprite>> bossLockSprie;
    std::vector<std::shared_ptr<eng::Sprite>> bossUnLockSprie;

    void Awake() override;

    // Which of the four boss faces level k wears, or -1 for an ordinary level.
    static int BossIndex(size_t k);
};
