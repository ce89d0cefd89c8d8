#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace eng {
class Text;
}

// The play screen's one-line notice box; it grows open with a coloured line and is
// closed by the player.
class Dialogue : public eng::Component {
public:
    static Dialogue* share() { return eng::World::Service<Dialogue>(); }

    eng::Ref<eng::Text> tips;
    eng::TweenPtr tweener;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show(eng::Color color, const std::string& t);
    void Show(const std::string& t) { Show(eng::Color::White(), t); }
    void Hide();

    // Every notice put away by the player, as its box starts to close.
    static eng::Event<>& onHidden();

private:
    void FindText();
    void OnSaveFailed(std::string document, std::string reason);

    // A "Could not save" notice stands until it is put away.
    bool saveNotice_ = false;
    // When the screen closes soon after it (Pause -> Menu), it goes along to the next one.
    std::string saveNoticeText_;
    float saveNoticeAt_ = 0;
};
