#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace eng {
class Image;
class Text;
class TweenAnimation;
} // namespace eng

class ACTEnemy;

// The visiting boss's dialogue window. Reads every dialogue of the "chat" document once,
// shows one page at a time with the red, green and line-break markup, and tells its
// listeners when the reader has tapped past the last page.
class ChatWindow : public eng::Component {
public:
    using OnChatComplete = eng::Event<>;

    static ChatWindow* share() { return eng::World::Service<ChatWindow>(); }

    eng::Ref<eng::Text> text_content;
    eng::Ref<eng::TweenAnimation> _tween;
    bool isChat = false;
    int content_index = 0;
    int all_content_index = 0;
    std::map<int, std::vector<std::string>> dialogueDict;
    std::vector<std::string> currentContents;
    pugi::xml_document xmlDoc;
    OnChatComplete EventChatCompleteHandle;
    // The speaker's portrait and name plate; portraits of bosses 2001..2004 by chat id.
    eng::Ref<eng::Image> _portrait;
    eng::Ref<eng::Text> _name;
    std::vector<std::shared_ptr<eng::Sprite>> portraits;
    // Takes the taps while a dialogue is open, so they turn pages and press nothing beneath.
    eng::Ref<eng::SceneObject> _blocker;
    // "tap to go on", worded for the device the player used last.
    eng::Ref<eng::Text> _hint;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(int id);
    void Hide();
    std::vector<std::string> GetDialogueContent(int id) const;
    // The markup of a page turned into the text's colour and size tags.
    static std::string FormatPage(std::string page);

private:
    // A visiting boss waits for the end of a dialogue, or has stopped waiting.
    void OnBossAwaits(ACTEnemy& boss, bool waits);
    void LoadDialogues();
    void ShowPage();
    int currentId_ = 0;
    // A tap in the frame the dialogue opens belongs to whatever opened it.
    int64_t openedFrame_ = -1;
    std::map<int, std::string> speakers_;
};
