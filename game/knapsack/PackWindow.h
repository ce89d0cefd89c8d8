#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/data/DrugInfo.h"
#include "game/data/GridInfo.h"

namespace eng {
class Prefab;
class Sprite;
} // namespace eng

class Drug;
class PackGrid;

// The potion pack page: picked-up potions fill its grids; the pack and the quick slots
// are restored from "KnapsackInfo" when the level starts and written back when it ends.
class PackWindow : public eng::Component {
public:
    static PackWindow* share() { return eng::World::Service<PackWindow>(); }

    std::shared_ptr<eng::Prefab> drugItemTemplate;
    // The pack page's grids, in the order pickups fill them.
    std::vector<eng::Ref<PackGrid>> grids;
    std::map<int, DrugInfo> _dict;
    std::map<int, GridInfo> _dict2;
    // Named by the potion id.
    std::vector<std::shared_ptr<eng::Sprite>> drugSprites;
    // Every grid restored and saved. The quick-slot bar's grids join when the bar exists.
    std::vector<eng::Ref<PackGrid>> packGrids;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PickItem(int drugId, int count);
    void AddItem(int id, int count, int gridId);
    // Null when no record has the id.
    const DrugInfo* GetDrugInfoById(int id) const;
    const GridInfo* GetGridInfoById(int id) const;
    void SetAllItemToXml();

    // Loads both documents; a duplicate id raises XmlDataError.
    void LoadRecords();
    // The pack grids and the quick slots.
    std::vector<PackGrid*> AllGrids();
    // The scene ran the tutorial at some point: its pack is a lesson, never saved.
    bool InCourse();

private:
    eng::SceneObject* NewItem(PackGrid& grid, int drugId);
    // A grid asks for its saved stack.
    void RestoreGrid(PackGrid& grid);
    void OnDrugPicked(const Drug& drug);
    // Leaving the screen: the pack is written unless it is the tutorial's.
    void OnHostSave();
    // The scene ran the tutorial at some point.
    bool inCourse_ = false;
    // Both "DrugInfo" and "KnapsackInfo" read whole: only then is the pack saved.
    bool recordsWhole_ = true;
};
