/*
 * Turns the level's spawn records into enemy objects in two ways. InitEnemy reads the records and
 * SpawnEnemy places them inactive under this object; CheckEenemy, run once a second, then
 * activates those the camera shows. SpawnEnemyOnBoss answers the help event by drawing one record
 * from a list of its own and placing it under a separate helper object. Both ways look templates
 * up in enemyTemplateList, which Awake fills, so Awake has to come first.
 */
#include "game/level/EnemyManager.h"

#include <charconv>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/CharacterManager.h"
#include "game/assets/AssetManager.h"
#include "game/common/GameSetting.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<EnemyManager>("EnemyManager")
                              .Field("enemyNames", &EnemyManager::enemyNames)
                              .Op("InitEnemy", &EnemyManager::InitEnemy)
                              .Op("CheckEenemy", &EnemyManager::CheckEenemy)
                              .Op("SpawnEnemyOnBoss", &EnemyManager::SpawnEnemyOnBoss);

// Accepts the attribute only if the whole text parses: "1.5" passes, while "1.5s" stops short of
// the end and raises. from_chars ignores the locale and takes neither leading spaces nor a plus
// sign.
float Decimal(const pugi::xml_node& e, const char* attribute) {
    const std::string text = XmlField::RequiredText(e, attribute, EnemyManager::kDocument);
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        XmlDataError::Raise(EnemyManager::kDocument, XmlField::PathOf(e), attribute,
                            "is not a decimal number");
    return value;
}

int Integer(const pugi::xml_node& e, const char* attribute) {
    XmlField::RequiredText(e, attribute, EnemyManager::kDocument);
    return XmlField::Int(e, attribute, EnemyManager::kDocument);
}
} // namespace

void EnemyManager::Awake() {
    // Needs the matching Remove in OnDestroy, or the static event would keep an entry for a
    // destroyed manager.
    ACTEnemy::onCallsHelp().Add(this, &EnemyManager::SpawnEnemyOnBoss);
    // Opened straight from the command line, the start menu never filled the templates.
    if (AssetManager::assetDict.empty()) AssetManager::LoadTemplates();
    // Has to follow the template load, because it looks each name up in AssetManager.
    LoadEnemyTemplates();
}

void EnemyManager::OnDestroy() {
    ACTEnemy::onCallsHelp().Remove(this, &EnemyManager::SpawnEnemyOnBoss);
}

void EnemyManager::Start() {
    // The first check comes after one second and then one each second, so an enemy entering the
    // view can take about that long to wake.
    InvokeRepeating("CheckEenemy", 1, 1);
}

void EnemyManager::LoadEnemyTemplates() {
    // emplace keeps the first entry, so a name listed twice changes nothing. A null template is
    // stored as it is, and GetEnemy then returns null just as for an unknown name.
    for (const std::string& name : enemyNames)
        enemyTemplateList.emplace(name, AssetManager::TryGetTemplate(name));
}

void EnemyManager::InitEnemy() {
    mEnemyParent = &transform();
    if (CharacterManager* characters = CharacterManager::share()) characters->placedEnemies = mEnemyParent;
    // Cleared before the read, so a later success does not keep the message of an earlier failure.
    loadError.clear();
    try {
        mSpawnDataList = GetSpawnDataList();
    } catch (const XmlDataError& e) {
        // Nothing placed: a level with no enemies would count as won at once.
        mSpawnDataList.clear();
        loadError = e.what();
        return;
    }
    SpawnEnemy();
}

std::vector<ACTEnemyData> EnemyManager::GetSpawnDataList() const {
    std::vector<ACTEnemyData> list;
    for (const pugi::xml_node& root : XmlManager::GetXml(kDocument, "/*", false))
        if (std::string_view(root.name()) != "Infos")
            XmlDataError::Raise(kDocument, XmlField::PathOf(root), "",
                                "is the wrong root element: the enemy list is \"Infos\"");
    // With curLevelId 3 the records are the elements at /Infos/level3/Info.
    const std::string level = "/Infos/level" + std::to_string(GameSetting::curLevelId);
    const XmlNodeList records = XmlManager::GetXml(kDocument, level + "/Info", false);
    if (records.empty())
        XmlDataError::Raise(kDocument, level, "", "holds no \"Info\" element: the level has no enemies");
    for (const pugi::xml_node& e : records) {
        ACTEnemyData d;
        d.enemyId = Integer(e, "enemyId");
        d.hp = Integer(e, "hp");
        d.atk = Integer(e, "atk");
        d.thinkTime = Decimal(e, "thinkTime");
        d.addMoney = Integer(e, "addMoney");
        d.atkRate = Decimal(e, "atkRate");
        d.skillRate = Decimal(e, "skillRate");
        d.posX = Decimal(e, "posX");
        d.posY = Decimal(e, "posY");
        list.push_back(d);
    }
    return list;
}

void EnemyManager::SpawnEnemy() {
    CharacterManager* characters = CharacterManager::share();
    while (!mSpawnDataList.empty()) {
        // Copied rather than referenced, because the erase that follows would leave a reference to
        // the front element dangling.
        const ACTEnemyData record = mSpawnDataList.front();
        mSpawnDataList.erase(mSpawnDataList.begin());
        auto prefab = GetEnemy(std::to_string(record.enemyId));
        // A kind the scene has no template for places nothing.
        if (!prefab) continue;
        eng::SceneObject* o = eng::World::Get().Instantiate(*prefab, {record.posX, record.posY, 0}, {},
                                                            &mEnemyParent->gameObject());
        o->transform().SetPosition({record.posX, record.posY, 0});
        if (characters) characters->AddCharacter(o);
        if (auto* enemy = o->GetComponent<ACTEnemy>()) enemy->SetData(record);
        onSpawned.Raise(*o, record);
        // Comes last, so SetData and the onSpawned listeners work on an active object. The cleared
        // activeSelf is also what later makes CheckEenemy consider this enemy.
        o->SetActive(false);
    }
    canShowEnemy = true;
}

void EnemyManager::CheckEenemy() {
    // Nobody wakes until SpawnEnemy has finished its list and play is running.
    if (!canShowEnemy || !GameSetting::isGame || !mEnemyParent || mEnemyParent->childCount() == 0) return;
    CharacterManager* characters = CharacterManager::share();
    MainCamera* camera = MainCamera::share();
    if (!characters || !camera) return;
    // The loop runs over this manager's own list, so a change to CharacterManager's list while an
    // enemy wakes does not disturb it.
    enemysList = characters->GetEnemyList();
    for (const eng::Ref<eng::SceneObject>& entry : enemysList) {
        eng::SceneObject* o = entry.get();
        if (!o || o->IsDestroying() || o->activeSelf()) continue;
        if (camera->isCameraShot(&o->transform())) o->SetActive(true);
    }
}

void EnemyManager::SpawnEnemyOnBoss(int maxCount) {
    // The list is read on the first call and kept. Records are not removed from it, so the same
    // one can be drawn again.
    if (curSpawnDataList.empty()) {
        curSpawnDataList = GetSpawnDataList();
        EnemyHelper = eng::World::Get().CreateObject("EnemyHelper");
    }
    if (curSpawnDataList.empty() || !EnemyHelper) return;
    if (static_cast<int>(EnemyHelper->children().size()) > maxCount) return;
    // The upper bound is excluded, so side is 0 or 1: 1 places the newcomer at the camera's left
    // point, 0 at its right point. Without a camera x stays 0.
    const int side = eng::Random::Range(0, 2);
    const float y = eng::Random::Range(GameSetting::BottomPosY, GameSetting::UpPosY);
    const int n = static_cast<int>(curSpawnDataList.size());
    // The draw excludes count - 1, and an empty draw would be no index at all.
    const int index = n > 1 ? eng::Random::Range(0, n - 1) : 0;
    const ACTEnemyData& record = curSpawnDataList[static_cast<size_t>(index)];
    auto prefab = GetEnemy(std::to_string(record.enemyId));
    if (!prefab) return;
    float x = 0;
    if (MainCamera* camera = MainCamera::share())
        x = side == 1 ? camera->currentPosLeftPoint().x : camera->currentPosRightPoint().x;
    eng::SceneObject* o = eng::World::Get().Instantiate(*prefab, {x, y, 0}, {}, EnemyHelper.get());
    o->transform().SetPosition({x, y, 0});
    if (CharacterManager* characters = CharacterManager::share()) characters->AddCharacter(o);
    if (auto* enemy = o->GetComponent<ACTEnemy>()) enemy->SetData(record);
    onSpawned.Raise(*o, record);
    o->SetActive(false);
}

// Enemies still asleep are children too and keep this false, while reinforcements under
// EnemyHelper are not counted. It is also true before InitEnemy has run, and can be true after a
// failed read, when loadError is set.
bool EnemyManager::EnemyAllDead() const {
    const bool noneLeft = !mEnemyParent || mEnemyParent->childCount() == 0;
    return noneLeft && mSpawnDataList.empty();
}

// The map's std::less<> comparator lets find take a string_view without building a std::string.
std::shared_ptr<eng::Prefab> EnemyManager::GetEnemy(std::string_view name) const {
    auto it = enemyTemplateList.find(name);
    return it == enemyTemplateList.end() ? nullptr : it->second;
}
