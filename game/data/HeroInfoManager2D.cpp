#include "game/data/HeroInfoManager2D.h"

#include "engine/core/TypeRegistry.h"
#include "game/actors/ACTHeroData.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/level/CharacterManager.h"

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
        // Already logged with the document, element and attribute; the read stops here.
    }
}

void HeroInfoManager2D::Start() {
    if (CharacterManager* characters = CharacterManager::share()) _heroDate = characters->currentHeroData;
}

void HeroInfoManager2D::InitShare() {
    _share = this;
}

void HeroInfoManager2D::ReadHeroInfo() {
    heroInfoList = XmlManager::GetXml(kDocument, kPath, false);
    for (const pugi::xml_node& e : heroInfoList) {
        heroInfo.hp = XmlField::Int(e, "hp", kDocument);
        heroInfo.mp = XmlField::Int(e, "mp", kDocument);
        heroInfo.atk = XmlField::Int(e, "atk", kDocument);
        heroInfo.defend = XmlField::Int(e, "def", kDocument);
        heroInfo.costHPMoney = XmlField::Int(e, "CHM", kDocument);
        heroInfo.costMPMoney = XmlField::Int(e, "CMM", kDocument);
        heroInfo.costAtkMoney = XmlField::Int(e, "CAM", kDocument);
        heroInfo.costDefMoney = XmlField::Int(e, "CDM", kDocument);
        heroInfo.money = XmlField::Int(e, "money", kDocument);
    }
}

void HeroInfoManager2D::SaveHeroInfoToXml() {
    // The vitals hold this same record, so it is what they show.
    XmlManager::SetXml(kDocument, kPath, "hp", std::to_string(heroInfo.hp));
    XmlManager::SetXml(kDocument, kPath, "mp", std::to_string(heroInfo.mp));
    XmlManager::SetXml(kDocument, kPath, "atk", std::to_string(heroInfo.atk));
    XmlManager::SetXml(kDocument, kPath, "def", std::to_string(heroInfo.defend));
}

void HeroInfoManager2D::SetMoneyToXML(int money) {
    XmlManager::SetXml(kDocument, kPath, "money", std::to_string(money));
}

void HeroInfoManager2D::UpdateBarInfoShow(std::string hp, std::string mp) {
    OnChangeBarInfo.Raise(hp, mp);
}
