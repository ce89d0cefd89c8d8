#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/data/HeroInfo.h"
#include "game/data/XmlNodeList.h"

class ACTHeroData;

// Owns the play scene's hero record: reads "HeroInfo" when created and writes the
// attributes and the coins back on request.
class HeroInfoManager2D : public eng::Component {
public:
    // The texts of the health and mana bars, current over maximum.
    using ChangeBarInfo = eng::Event<std::string, std::string>;

    static HeroInfoManager2D* share() { return _share.get(); }

    XmlNodeList heroInfoList;
    eng::Ref<ACTHeroData> _heroDate;
    HeroInfo heroInfo;
    ChangeBarInfo OnChangeBarInfo;

    void Awake() override;
    void Start() override;

    void InitShare();
    // Fills heroInfo from every "/Infos/Info" element in turn, so the last one wins.
    void ReadHeroInfo();
    HeroInfo& GetHeroInfo() { return heroInfo; }
    // Four store writes on every "/Infos/Info": hp, mp, atk, def.
    void SaveHeroInfoToXml();
    void SetMoneyToXML(int money);
    void UpdateBarInfoShow(std::string hp, std::string mp);

private:
    static inline eng::Ref<HeroInfoManager2D> _share;
};
