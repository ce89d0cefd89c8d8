#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

// The visiting bosses: one per boss level, made inactive when the map is built and woken
// on its own level once the tutorial is over. It walks in, talks, leaves, and only then
// does the fight begin.
class BossChanllengeManager : public eng::Component {
public:
    static BossChanllengeManager* share() { return eng::World::Service<BossChanllengeManager>(); }

    // Template names, in boss order.
    std::vector<std::string> bossNames;
    std::vector<eng::Ref<eng::SceneObject>> bosses;
    // The fight banner holds back while this is true.
    bool BossShow = false;

    void Init();
    // Which element of `bosses` visits a level; -1 for none.
    static int BossIndexOfLevel(int levelId);
    // The boss of this level is still waiting for the tutorial or on its way.
    bool BossVisiting() const;

    // The boss of this level appears; play holds from this frame on.
    static eng::Event<>& onBossArrives();

private:
    eng::Routine ShowBoss();
};
