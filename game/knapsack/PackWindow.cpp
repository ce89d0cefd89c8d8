/*
 * Reads the potion and grid records, refills the grids from them, takes in picked-up potions and
 * writes the grids' state back. Awake subscribes to static events and then loads _dict and _dict2;
 * from then on a grid's restore request, a pickup or a debug key arrives as a callback. A stack
 * has two halves: an icon object made by NewItem, and the id and count held by its PackGrid, which
 * are what gets saved. Each save needs recordsWhole_, and the ones on destroy and on the host's
 * event also need the tutorial flag inCourse_ to be off.
 */
#include "game/knapsack/PackWindow.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/StorageError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/common/Tags.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/flow/DebugKeys.h"
#include "game/flow/GameManager2D.h"
#include "game/host/AppLifecycleHandler.h"
#include "game/knapsack/PackGrid.h"
#include "game/knapsack/PackItem.h"
#include "game/knapsack/ShortCutController.h"
#include "game/level/Drug.h"

namespace {
const auto registration = eng::Register<PackWindow>("PackWindow")
                              .Field("drugItemTemplate", &PackWindow::drugItemTemplate)
                              .Field("grids", &PackWindow::grids)
                              .Field("drugSprites", &PackWindow::drugSprites)
                              .Field("packGrids", &PackWindow::packGrids)
                              .Op("SetAllItemToXml", &PackWindow::SetAllItemToXml);

constexpr const char* kDrugs = "DrugInfo";
constexpr const char* kGrids = "KnapsackInfo";
} // namespace

void PackWindow::Awake() {
    // Each subscription here has its matching Remove in OnDestroy. Add both together, or the event
    // would keep calling a window that is gone.
    PackGrid::onRestore().Add(this, &PackWindow::RestoreGrid);
    Drug::onPicked().Add(this, &PackWindow::OnDrugPicked);
    DebugKeys::onGivePotions().Add(this, &PackWindow::PickItem);
    DebugKeys::onSavePack().Add(this, &PackWindow::SetAllItemToXml);
    AppLifecycleHandler::onSavePack().Add(this, &PackWindow::OnHostSave);
    try {
        LoadRecords();
    } catch (const XmlDataError&) {
        // Logged with the document and element where it was found; the load stops there.
    } catch (const eng::StorageError&) {
        // The first copy could not be made; logged and reported by the store.
    }
}

void PackWindow::LoadRecords() {
    _dict.clear();
    _dict2.clear();
    // Until both read whole, a grid whose potion went unread would be saved as empty.
    recordsWhole_ = false;
    int problems = 0;
    for (const pugi::xml_node& e : XmlManager::GetXml(kDrugs, "/Infos/drug", false)) {
        // Read reports a bad record by raising the running count: if it goes from 2 to 3, this
        // record is left out and the loop goes on with the next one.
        const int before = problems;
        DrugInfo info = DrugInfo::Read(e, kDrugs, problems);
        if (problems != before) continue;
        if (!_dict.emplace(info.id, info).second)
            XmlDataError::Raise(kDrugs, XmlField::PathOf(e), "id",
                                "potion id " + std::to_string(info.id) + " is used twice");
    }
    for (const pugi::xml_node& e : XmlManager::GetXml(kGrids, "/Infos/grid", false)) {
        const int before = problems;
        GridInfo info = GridInfo::Read(e, kGrids, problems);
        if (problems != before) continue;
        if (!_dict2.emplace(info.id, info).second)
            XmlDataError::Raise(kGrids, XmlField::PathOf(e), "id",
                                "grid id " + std::to_string(info.id) + " is used twice");
    }
    // A duplicate id or a storage error throws before this line, so the flag stays false then as
    // well. After a bad record the ones that did read remain in use for play, but nothing is saved
    // from them.
    recordsWhole_ = problems == 0;
}

void PackWindow::Start() {
    // The bar's slots are saved with the pack even if the bar goes first at the end.
    for (PackGrid* g : AllGrids())
        if (std::find(packGrids.begin(), packGrids.end(), eng::Ref<PackGrid>(g)) == packGrids.end())
            packGrids.emplace_back(g);
    InCourse();
}

bool PackWindow::InCourse() {
    // Once a tutorial, always: closing the knapsack ends the lesson but not its pack.
    if (GameManager2D* manager = GameManager2D::share(); manager && manager->isCourse) inCourse_ = true;
    return inCourse_;
}

void PackWindow::OnDestroy() {
    PackGrid::onRestore().Remove(this, &PackWindow::RestoreGrid);
    Drug::onPicked().Remove(this, &PackWindow::OnDrugPicked);
    DebugKeys::onGivePotions().Remove(this, &PackWindow::PickItem);
    DebugKeys::onSavePack().Remove(this, &PackWindow::SetAllItemToXml);
    AppLifecycleHandler::onSavePack().Remove(this, &PackWindow::OnHostSave);
    // The tutorial's potions are a lesson, not the player's.
    if (!InCourse()) SetAllItemToXml();
}

void PackWindow::Update() {
    // Polled each frame so that a tutorial which starts after Start and ends before OnDestroy
    // still sets the latch.
    InCourse();
}

// Lists the live grids once each, packGrids first and then the bar's. The duplicate check matters
// because Start copies the bar's grids into packGrids; without it AddItem would restore such a
// grid twice.
std::vector<PackGrid*> PackWindow::AllGrids() {
    std::vector<PackGrid*> all;
    auto add = [&all](const eng::Ref<PackGrid>& g) {
        if (g && std::find(all.begin(), all.end(), g.get()) == all.end()) all.push_back(g.get());
    };
    for (const auto& g : packGrids)
        add(g);
    if (ShortCutController* bar = ShortCutController::share())
        for (const auto& g : bar->packGrids)
            add(g);
    return all;
}

// The pointer leads into the map itself, so it must not be kept across LoadRecords, which clears
// both maps.
const DrugInfo* PackWindow::GetDrugInfoById(int id) const {
    auto it = _dict.find(id);
    return it == _dict.end() ? nullptr : &it->second;
}

const GridInfo* PackWindow::GetGridInfoById(int id) const {
    auto it = _dict2.find(id);
    return it == _dict2.end() ? nullptr : &it->second;
}

// Makes only the icon; the caller must follow up with grid.Add for the id and count. Null means no
// template or no record for the id, and callers then skip Add, so a grid is not given a count
// without an icon.
eng::SceneObject* PackWindow::NewItem(PackGrid& grid, int drugId) {
    const DrugInfo* record = GetDrugInfoById(drugId);
    if (!drugItemTemplate || !record) return nullptr;
    eng::SceneObject* o = eng::Instantiate(*drugItemTemplate, {}, {}, &grid.gameObject());
    o->name = PackGrid::kItemName;
    o->transform().localPosition = {0, 0, 0};
    o->transform().localScale = {1, 1, 1};
    if (auto* item = o->GetComponent<PackItem>()) item->SetItemInfo(*record, drugSprites);
    return o;
}

// A grid without a record, or with a saved count of 0 or less, stays as it is.
void PackWindow::RestoreGrid(PackGrid& grid) {
    const GridInfo* saved = GetGridInfoById(grid.id);
    if (saved && saved->count > 0) AddItem(saved->childId, saved->count, grid.id);
}

void PackWindow::AddItem(int id, int count, int gridId) {
    for (PackGrid* grid : AllGrids()) {
        if (grid->id != gridId) continue;
        eng::SceneObject* o = NewItem(*grid, id);
        if (!o) continue;
        grid->Add(id, count);
        // NewItem has just set the scale to 1, so the quick slot's smaller size (0.5 by default)
        // has to be applied after it.
        if (grid->CompareTag(Tags::ShortCut))
            if (auto* item = o->GetComponent<PackItem>())
                o->transform().localScale = {item->scaleWhenShortCut, item->scaleWhenShortCut, 1};
    }
}

void PackWindow::OnHostSave() {
    // A window that is no longer the registered service must not write its grids over those of the
    // current one.
    if (share() == this && !InCourse()) SetAllItemToXml();
}

void PackWindow::OnDrugPicked(const Drug& drug) {
    PickItem(drug.id, 1);
}

// The first grid that is either empty or holds the same potion takes the pickup. With grids
// holding 2, nothing and 1, a pickup of potion 1 starts a new stack in the second grid. If no grid
// fits, nothing is added.
void PackWindow::PickItem(int drugId, int count) {
    for (const auto& g : grids) {
        PackGrid* grid = g.get();
        if (!grid) continue;
        if (grid->isNull) {
            if (NewItem(*grid, drugId)) grid->Add(drugId, count);
            return;
        }
        if (grid->childId == drugId) {
            grid->Add(drugId, count);
            return;
        }
    }
}

void PackWindow::SetAllItemToXml() {
    if (!recordsWhole_) {
        // What the pack shows is what was read of it: saving that would empty grids that hold potions.
        const std::string reason = "document \"" + std::string(kGrids) +
                                   "\": not saved, the pack or its potions (\"" + kDrugs +
                                   "\") did not read whole; the file is kept as it is";
        eng::Log::Error(reason);
        XmlManager::ReportSaveFailure(kGrids, reason);
        return;
    }
    std::vector<XmlManager::Change> changes;
    for (PackGrid* grid : AllGrids()) {
        // Two changes per grid, matched by its id: grid 3 with five of potion 2 gives (3, childId,
        // 2) and (3, count, 5). They go to the store in a single call after the loop.
        changes.push_back({grid->id, "childId", std::to_string(grid->childId)});
        changes.push_back({grid->id, "count", std::to_string(grid->itemCount)});
    }
    // A refused or failed save is logged and reported by the store; play goes on.
    XmlManager::SetXml(kGrids, "/Infos/grid", "id", changes);
}
