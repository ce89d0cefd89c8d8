#include "game/data/SkillManager2D.h"

#include "engine/core/TypeRegistry.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"

namespace {
const auto registration = eng::Register<SkillManager2D>("SkillManager2D")
                              .Field("sprite_skill1", &SkillManager2D::sprite_skill1)
                              .Field("sprite_skill2", &SkillManager2D::sprite_skill2)
                              .Field("sprite_skill3", &SkillManager2D::sprite_skill3)
                              .Field("sprite_skill_null", &SkillManager2D::sprite_skill_null)
                              .Op("InitShare", &SkillManager2D::InitShare)
                              .Op("InitSKillDict", &SkillManager2D::InitSKillDict);

constexpr const char* kDocument = "SkillInfo";
constexpr const char* kPath = "/Infos/skill";
} // namespace

void SkillManager2D::Awake() {
    try {
        InitShare();
    } catch (const XmlDataError&) {
        // Already logged with the document, element and attribute; the rows read so far stay.
    }
}

void SkillManager2D::InitShare() {
    _share = this;
    InitSKillDict();
}

void SkillManager2D::InitSKillDict() {
    dict.clear();
    skillInfoList = XmlManager::GetXml(kDocument, kPath, false);
    for (const pugi::xml_node& e : skillInfoList) {
        SkillInfo2D info;
        info.id = XmlField::Int(e, "id", kDocument);
        info.BS = XmlField::Int(e, "BS", kDocument);
        info.LS = XmlField::Int(e, "LS", kDocument);
        info.name = XmlField::Text(e, "name");
        info.CMV = XmlField::Int(e, "CMV", kDocument);
        info.CT = XmlField::Int(e, "CT", kDocument);
        info.BM = XmlField::Int(e, "BM", kDocument);
        info.atkPoint = XmlField::Int(e, "atkPoint", kDocument);
        if (!dict.emplace(info.id, info).second)
            XmlDataError::Raise(kDocument, XmlField::PathOf(e), "id",
                                "skill id " + std::to_string(info.id) + " is used twice");
        skillIdList.push_back(info.id);
    }
}

SkillInfo2D* SkillManager2D::GetSkillInfoById(int skillId) {
    auto it = dict.find(skillId);
    return it == dict.end() ? nullptr : &it->second;
}

std::string SkillManager2D::GetSpriteBySkillId(int id) const {
    switch (id) {
    case 2001:
        return sprite_skill1;
    case 2002:
        return sprite_skill2;
    case 2003:
        return sprite_skill3;
    default:
        return {};
    }
}

void SkillManager2D::SetSkillBuyState(int skillId, bool isBuy) {
    XmlManager::SetXml(kDocument, kPath, skillId, "BS", isBuy ? "1" : "0");
}

void SkillManager2D::SetSKillLockState(int skillId, bool isLock) {
    XmlManager::SetXml(kDocument, kPath, skillId, "LS", isLock ? "1" : "0");
}
