#include "game/data/SkillManager2D.h"

#include "engine/core/StorageError.h"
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
    } catch (const eng::StorageError&) {
        // The first copy could not be made; logged and reported by the store.
    }
}

void SkillManager2D::InitShare() {
    eng::World::Get().PublishService(*this);
    InitSKillDict();
}

void SkillManager2D::InitSKillDict() {
    dict.clear();
    skillInfoList = XmlManager::GetXml(kDocument, kPath, false);
    // A bad value does not stop the read: the row keeps its other values, the rows after it
    // are read, and a row whose id cannot be read is left out.
    int problems = 0;
    for (const pugi::xml_node& e : skillInfoList) {
        const int before = problems;
        SkillInfo2D info;
        info.id = XmlField::IntOr(e, "id", kDocument, problems);
        if (problems != before) continue;
        info.BS = XmlField::IntOr(e, "BS", kDocument, problems);
        info.LS = XmlField::IntOr(e, "LS", kDocument, problems);
        info.name = XmlField::Text(e, "name");
        info.CMV = XmlField::IntOr(e, "CMV", kDocument, problems);
        info.CT = XmlField::IntOr(e, "CT", kDocument, problems);
        info.BM = XmlField::IntOr(e, "BM", kDocument, problems);
        info.atkPoint = XmlField::IntOr(e, "atkPoint", kDocument, problems);
        if (!dict.emplace(info.id, info).second)
            XmlDataError::Raise(kDocument, XmlField::PathOf(e), "id",
                                "skill id " + std::to_string(info.id) + " is used twice");
        skillIdList.push_back(info.id);
    }
    readWhole = problems == 0;
}

void SkillManager2D::Save(int skillId, const char* keyName, bool on) {
    // A refused or failed save is logged and reported by the store; play goes on.
    XmlManager::SetXml(kDocument, kPath, skillId, keyName, on ? "1" : "0");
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
    Save(skillId, "BS", isBuy);
}

void SkillManager2D::SetSKillLockState(int skillId, bool isLock) {
    Save(skillId, "LS", isLock);
}
