#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/data/SkillInfo2D.h"
#include "game/data/XmlNodeList.h"

// Owns the play scene's skill table: reads "SkillInfo" when created and writes the
// bought and loaded flags of single skills. The records keep the values read at creation;
// the writers change only the document.
class SkillManager2D : public eng::Component {
public:
    static SkillManager2D* share() { return eng::World::Service<SkillManager2D>(); }

    XmlNodeList skillInfoList;
    std::map<int, SkillInfo2D> dict;
    std::vector<int> skillIdList;
    // Icon resource paths of skills 2001, 2002, 2003 and of an empty slot; editor.
    std::string sprite_skill1;
    std::string sprite_skill2;
    std::string sprite_skill3;
    std::string sprite_skill_null;

    // Whether the last read found every value readable and within its range.
    bool readWhole = true;

    void Awake() override;

    void InitShare();
    // A duplicate id fails the read at its second occurrence; the rows before it stay. Other
    // bad values are logged and read as their fallback.
    void InitSKillDict();
    // Null when the table has no such id.
    SkillInfo2D* GetSkillInfoById(int skillId);
    // Empty for any id but 2001, 2002 and 2003.
    std::string GetSpriteBySkillId(int id) const;
    // A save that fails is logged and reported by the store; play goes on.
    void SetSkillBuyState(int skillId, bool isBuy);
    void SetSKillLockState(int skillId, bool isLock);
    const std::vector<int>& GetSkillIdList() const { return skillIdList; }

private:
    void Save(int skillId, const char* keyName, bool on);
};
