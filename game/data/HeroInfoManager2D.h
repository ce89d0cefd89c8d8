#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/data/HeroInfo.h"
#include "game/data/XmlManager.h"
#include "game/data/XmlNodeList.h"

class ACTHeroData;

// Owns the play scene's hero record: reads "HeroInfo" when created and writes the
// attributes and the coins back on request.
class HeroInfoManager2D : public eng::Component {
public:
    // The texts of the health and mana bars, current over maximum.
    using ChangeBarInfo = eng::Event<std::string, std::string>;

    static HeroInfoManager2D* share() { return eng::World::Service<HeroInfoManager2D>(); }

    XmlNodeList heroInfoList;
    // The hero's vitals, handed down by the character manager on its first frame.
    eng::Ref<ACTHeroData> _heroDate;
    HeroInfo heroInfo;
    ChangeBarInfo OnChangeBarInfo;

    void Awake() override;

    void InitShare();
    // Whether the last read found every value readable and within its range.
    bool readWhole = true;

    // Fills heroInfo from every "/Infos/Info" element in turn, so the last one wins. A bad
    // value is logged and read as its fallback; the other values are read all the same.
    void ReadHeroInfo();
    HeroInfo& GetHeroInfo() { return heroInfo; }
    // One store write of hp, mp, atk and def on every "/Infos/Info". A save that fails is
    // logged and reported by the store (XmlManager::OnSaveFailed); play goes on.
    void SaveHeroInfoToXml();
    void SetMoneyToXML(int money);
    void UpdateBarInfoShow(std::string hp, std::string mp);

private:
    bool Save(const std::vector<XmlManager::Change>& changes);
};
