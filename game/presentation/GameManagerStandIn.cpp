/*
 * Sets up a level in two stages and then holds its play state. Awake copies the chosen level id
 * and makes sure the templates are loaded before the hero and the enemies are set up. Start spawns
 * the map object, looks up the level's record for its map id, switches play on, and then builds
 * the map and loads the level XML. The running flag itself lives in GameSetting, so hero death and
 * revival write it there.
 */
#include "game/presentation/GameManagerStandIn.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Joystick.h"
#include "game/actors/ACTHero.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/flow/GameSetting.h"
#include "game/level/AssetManager.h"
#include "game/level/CharacterManager.h"
#include "game/level/EnemyManager.h"
#include "game/level/LoadLevelXml.h"
#include "game/level/Map.h"
#include "game/level/SpawnManager.h"

namespace {
const auto registration = eng::Register<GameManagerStandIn>("GameManagerStandIn")
                              .Field("mCharacterManager", &GameManagerStandIn::mCharacterManager)
                              .Field("myJoystick", &GameManagerStandIn::myJoystick)
                              .Field("loadXmlManager", &GameManagerStandIn::loadXmlManager)
                              .Field("_soundSource", &GameManagerStandIn::_soundSource)
                              .Op("AddMoney", &GameManagerStandIn::AddMoney)
                              .Op("OnReliveClick", &GameManagerStandIn::OnReliveClick);
constexpr const char* kMapInfo = "MapInfo";
} // namespace

void GameManagerStandIn::Awake() {
    _share = this;
    curLevelId = GameSetting::curLevelId;
    // Opened straight from the command line, the start menu never filled the templates.
    if (AssetManager::assetDict.empty()) AssetManager::LoadTemplates();
    // InitShare is called by hand so that it has run before SpawnHero, whatever order the
    // components wake in.
    if (auto* spawner = eng::World::Get().FindObjectOfType<SpawnManager>()) spawner->InitShare();
    if (mCharacterManager) {
        mCharacterManager->InitShare();
        mCharacterManager->SpawnHero();
    }
    if (EnemyManager* enemies = EnemyManager::share()) enemies->InitEnemy();
}

void GameManagerStandIn::Start() {
    if (eng::SceneObject* map = AssetManager::Spawn("Map")) mapHerlper = map->GetComponent<Map>();
    // The loop does not stop at a match: of two records for one level the last mapId wins. With no
    // match play is not switched on here, and the map is built with the id myMapId already had, 0
    // by default.
    for (const pugi::xml_node& e : XmlManager::GetXml(kMapInfo, "/Infos/Info", false)) {
        if (XmlField::Int(e, "levelId", kMapInfo) != curLevelId) continue;
        myMapId = XmlField::Int(e, "mapId", kMapInfo);
        eng::EventLog::Record("level_start",
                              {{"level", curLevelId}, {"time", XmlField::Int(e, "time", kMapInfo)}});
        SetGame(true);
    }
    if (mapHerlper) mapHerlper->CreateMap(myMapId);
    if (loadXmlManager) loadXmlManager->LoadXML();
}

void GameManagerStandIn::PlaySound(const std::shared_ptr<eng::AudioClip>& _sound) {
    if (!GameSetting::isSound || !_sound) return;
    GameManagerStandIn* manager = share();
    if (manager && manager->_soundSource) manager->_soundSource->PlayOneShot(_sound);
}

// The stick is enabled for either value, which is why OnHeroDie disables it after this call and
// not before.
void GameManagerStandIn::SetGame(bool isGame) {
    GameSetting::isGame = isGame;
    if (myJoystick) myJoystick->SetEnable(true);
}

void GameManagerStandIn::OnHeroDie() {
    SetGame(false);
    if (myJoystick) myJoystick->SetEnable(false);
}

void GameManagerStandIn::OnReliveClick() {
    if (CharacterManager* characters = CharacterManager::share())
        if (characters->currentACTHero) characters->currentACTHero->Relive();
    GameSetting::isGame = true;
}
