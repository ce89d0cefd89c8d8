#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/Level.h"

// One level's button on a map panel: its face, lock and best grade, and the choice of
// the level when tapped; a locked one shakes and tells which level opens it. The level
// select listens to onChosen and onLocked.
class LevelEvent : public eng::Component {
public:
    Level level;
    eng::Ref<eng::Button> myButton;
    eng::Ref<eng::SceneObject> myLock;
    eng::Ref<eng::Image> myScore;
    // A ring round the chosen level, beside its red face.
    eng::Ref<eng::SceneObject> mySelected;
    // An open level is being chosen: the others let go of their choice first.
    eng::Event<> onChosen;
    // A locked level was tapped, with the line that says which level opens it.
    eng::Event<const std::string&> onLocked;

    void Awake() override;
    void Start() override;

    void SetLevelInfo(Level l);
    // The face shows `face`; an open level shows `grade` as its best grade.
    void SetLevelData(Level _level, std::shared_ptr<eng::Sprite> face, std::shared_ptr<eng::Sprite> grade);
    void OnClick();
    void Reset();

    bool IsSelected() const;

private:
    eng::Image* Face() const;
    // A locked level shakes and the hint line says which level opens it.
    void TellLocked();
    std::shared_ptr<eng::Tween> shake_;
};
