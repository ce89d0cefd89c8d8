#include "game/data/HeroInfoManager2D.h"

#include "engine/core/StorageError.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/data/XmlSchema.h"

namespace {
const auto registration = eng::Register<HeroInfoManager2D>("HeroInfoManager2D")
                              .Op("InitShare", &HeroInfoManager2D::InitShare)
                              .Op("SaveHeroInfoToXml", &HeroInfoManager2D::SaveHeroInfoToXml)
                              .Op("SetMoneyToXML", &HeroInfoManager2D::SetMoneyToXML);

constexpr const char* kDocument = "HeroInfo";
constexpr const char* kPath = "/Infos/Info";
} // namespace

void HeroInfoManager2D::Awake() {
    InitShare();
    try {
        ReadHeroInfo();
    } catch (const XmlDataError&) {
        // Already logged with the document, element and attribute; the hero plays on
        // with the new player's values and the record is not saved over.
    } catch (const eng::StorageError&) {
        // The first copy could not be made; the built-in values were read all the same.
    }
}

void HeroInfoManager2D::InitShare() {
    eng::World::Get().PublishService(*this);
}

void HeroInfoManager2D::ReadHeroInfo() {
    // Should the document not read at all, the hero plays as a new player, never with 0 health.
    const XmlSchema& schema = *XmlSchema::Find(kDocument);
    heroInfo.hp = schema.FallbackOf("hp");
    heroInfo.mp = schema.FallbackOf("mp");
    heroInfo.atk = schema.FallbackOf("atk");
    heroInfo.defend = schema.FallbackOf("def");
    heroInfo.costHPMoney = schema.FallbackOf("CHM");
    heroInfo.costMPMoney = schema.FallbackOf("CMM");
    heroInfo.costAtkMoney = schema.FallbackOf("CAM");
    heroInfo.costDefMoney = schema.FallbackOf("CDM");
    heroInfo.money = schema.FallbackOf("money");
    readWhole = false;
    heroInfoList = XmlManager::GetXml(kDocument, kPath, false);
    // A bad value does not stop the read: every readable one is used.
    int problems = 0;
    for (const pugi::xml_node& e : heroInfoList) {
        heroInfo.hp = XmlField::IntOr(e, "hp", kDocument, problems);
        heroInfo.mp = XmlField::IntOr(e, "mp", kDocument, problems);
        heroInfo.atk = XmlField::IntOr(e, "atk", kDocument, problems);
        heroInfo.defend = XmlField::IntOr(e, "def", kDocument, problems);
        heroInfo.costHPMoney = XmlField::IntOr(e, "CHM", kDocument, problems);
        heroInfo.costMPMoney = XmlField::IntOr(e, "CMM", kDocument, problems);
        heroInfo.costAtkMoney = XmlField::IntOr(e, "CAM", kDocument, problems);
        heroInfo.costDefMoney = XmlField::IntOr(e, "CDM", kDocument, problems);
        heroInfo.money = XmlField::IntOr(e, "money", kDocument, problems);
    }
    readWhole = problems == 0;
}

bool HeroInfoManager2D::Save(const std::vector<XmlManager::Change>& changes) {
    // A refused or failed save is logged and reported by the store; play goes on.
    return XmlManager::SetXml(kDocument, kPath, "id", changes);
}

void HeroInfoManager2D::SaveHeroInfoToXml() {
    // The vitals hold this same record, so it is what they show.
    const XmlSchema& schema = *XmlSchema::Find(kDocument);
    Save({{std::nullopt, "hp", std::to_string(schema.Clamp("hp", heroInfo.hp))},
          {std::nullopt, "mp", std::to_string(schema.Clamp("mp", heroInfo.mp))},
          {std::nullopt, "atk", std::to_string(schema.Clamp("atk", heroInfo.atk))},
          {std::nullopt, "def", std::to_string(schema.Clamp("def", heroInfo.defend))}});
}

void HeroInfoManager2D::SetMoneyToXML(int money) {
    Save({{std::nullopt, "money", std::to_string(XmlSchema::Find(kDocument)->Clamp("money", money))}});
}

void HeroInfoManager2D::UpdateBarInfoShow(std::string hp, std::string mp) {
    OnChangeBarInfo.Raise(hp, mp);
}
