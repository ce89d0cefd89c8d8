/*
 * Loads the chat dialogues and plays them page by page for the visiting bosses. An enemy's request
 * reaches Show, which opens the window on the first page; Update turns pages on a key or tap, and
 * Hide closes the window and raises EventChatCompleteHandle. Bosses join and leave that event
 * through OnBossAwaits. content_index, all_content_index and currentContents describe the open
 * dialogue and are set together in Show.
 */
#include "game/level/ChatWindow.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/mBossBar.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"

namespace {
const auto registration = eng::Register<ChatWindow>("ChatWindow")
                              .Field("text_content", &ChatWindow::text_content)
                              .Field("_tween", &ChatWindow::_tween)
                              .Field("_portrait", &ChatWindow::_portrait)
                              .Field("_name", &ChatWindow::_name)
                              .Field("portraits", &ChatWindow::portraits)
                              .Field("_blocker", &ChatWindow::_blocker)
                              .Field("_hint", &ChatWindow::_hint)
                              .Op("Show", &ChatWindow::Show)
                              .Op("Hide", &ChatWindow::Hide);
constexpr const char* kChat = "chat";

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

void ChatWindow::Awake() {
    ACTEnemy::onAsksChat().Add(this, &ChatWindow::Show);
    ACTEnemy::onAwaitsChat().Add(this, &ChatWindow::OnBossAwaits);
    LoadDialogues();
}

// Takes back both subscriptions made in Awake, so the enemies' events no longer call this window
// once it is gone.
void ChatWindow::OnDestroy() {
    ACTEnemy::onAsksChat().Remove(this, &ChatWindow::Show);
    ACTEnemy::onAwaitsChat().Remove(this, &ChatWindow::OnBossAwaits);
}

// Puts the boss's own handler on the completion event only while it waits, so other bosses are not
// told of the close.
void ChatWindow::OnBossAwaits(ACTEnemy& boss, bool waits) {
    if (waits)
        EventChatCompleteHandle.Add(&boss, &ACTEnemy::share_EventChatCompleteHandle);
    else
        EventChatCompleteHandle.Remove(&boss, &ACTEnemy::share_EventChatCompleteHandle);
}

void ChatWindow::LoadDialogues() {
    // pugixml copies the whole tree on reset, so the nodes read below belong to this window's own
    // document.
    xmlDoc.reset(XmlManager::GetXmlDoc(kChat));
    for (const pugi::xml_node& info : XmlManager::SelectElements(xmlDoc, kChat, "/Infos/Info")) {
        // The id and the page texts are the elements' first attributes, whatever their names.
        int id = 0;
        if (!XmlField::TryParseInt(info.first_attribute().value(), id))
            XmlDataError::Raise(kChat, XmlField::PathOf(info), info.first_attribute().name(),
                                "the dialogue id is not a whole number");
        std::vector<std::string> pages;
        // A content element without attributes becomes an empty page. An Info without content
        // elements is stored with no pages, and Show then treats it like an unknown id.
        for (const pugi::xml_node& page : info.children("content"))
            pages.emplace_back(page.first_attribute().value());
        // emplace keeps the first dialogue under an id; the repeated one is reported instead of
        // replacing it.
        if (!dialogueDict.emplace(id, std::move(pages)).second)
            XmlDataError::Raise(kChat, XmlField::PathOf(info), info.first_attribute().name(),
                                "dialogue id " + std::to_string(id) + " is repeated");
        // The speaker's name is optional; without it Show clears the name plate.
        if (const pugi::xml_attribute name = info.attribute("name")) speakers_[id] = name.value();
    }
}

std::vector<std::string> ChatWindow::GetDialogueContent(int id) const {
    auto it = dialogueDict.find(id);
    return it == dialogueDict.end() ? std::vector<std::string>{} : it->second;
}

// One closing mark serves both colours: "%42*" becomes "<color=red><size=25>42</size></color>".
// None of the inserted tags contains a mark, so the later passes leave them intact. A backslash
// followed by n, two characters in the data, becomes a real line break.
std::string ChatWindow::FormatPage(std::string page) {
    ReplaceAll(page, "%", "<color=red><size=25>");
    ReplaceAll(page, "#", "<color=green><size=25>");
    ReplaceAll(page, "*", "</size></color>");
    ReplaceAll(page, "\\n", "\n");
    return page;
}

void ChatWindow::Show(int id) {
    currentContents = GetDialogueContent(id);
    content_index = 0;
    all_content_index = static_cast<int>(currentContents.size());
    currentId_ = id;
    if (currentContents.empty()) {
        // Nothing to say: the speaker is let go at once rather than left waiting.
        eng::Log::Warning("chat: no dialogue " + std::to_string(id));
        isChat = false;
        // Raised directly, without Hide, because this path has not opened the window.
        EventChatCompleteHandle.Raise();
        return;
    }
    // A negative index turns into a huge size_t and fails the range check, so the portrait shown
    // before stays.
    const size_t face = static_cast<size_t>(mBossBar::PortraitIndex(id));
    if (_portrait && face < portraits.size() && portraits[face]) _portrait->sprite = portraits[face];
    if (_name) {
        auto it = speakers_.find(id);
        _name->SetText(it == speakers_.end() ? std::string() : it->second);
    }
    if (_tween) _tween->PlayForward();
    if (_blocker) _blocker->SetActive(true);
    ShowPage();
    isChat = true;
    openedFrame_ = eng::Time::frameCount();
    eng::EventLog::Record("chat", {{"id", id}, {"state", "open"}, {"pages", all_content_index}});
}

// The hint is chosen anew for each page, so it follows a player who changes device in the middle
// of a dialogue. content_index must lie inside currentContents; Show and Update check this before
// they call.
void ChatWindow::ShowPage() {
    if (_hint) {
        switch (eng::Input::LastDevice()) {
        case eng::InputDevice::Touch:
            _hint->SetText("tap to go on");
            break;
        case eng::InputDevice::Mouse:
            _hint->SetText("click to go on");
            break;
        case eng::InputDevice::Keyboard:
            _hint->SetText("press J to go on");
            break;
        case eng::InputDevice::Controller:
            _hint->SetText("press A to go on");
            break;
        }
    }
    if (!text_content) return;
    text_content->SetText(FormatPage(currentContents[static_cast<size_t>(content_index)]));
}

void ChatWindow::Update() {
    // A tap, or the attack and confirm keys: a keyboard or a controller turns pages too.
    const bool next = eng::Input::PointerDown() || eng::Input::GetKeyDown(SDLK_j) ||
                      eng::Input::GetKeyDown(SDLK_RETURN) || eng::Input::GetKeyDown(SDLK_KP_ENTER) ||
                      eng::Input::GetKeyDown(SDLK_SPACE) || eng::Input::GetButtonDown("Attack");
    if (!isChat || !next || eng::Time::frameCount() == openedFrame_) return;
    // With three pages the first two presses show pages 1 and 2, counted from 0; the third makes
    // the index 3 and closes the window.
    ++content_index;
    if (content_index < all_content_index) {
        ShowPage();
        eng::EventLog::Record("chat", {{"id", currentId_}, {"state", "page"}, {"page", content_index}});
        return;
    }
    isChat = false;
    Hide();
}

void ChatWindow::Hide() {
    // Closed from outside too, the window must stop turning pages.
    isChat = false;
    if (_tween) _tween->PlayBackwards();
    if (_blocker) _blocker->SetActive(false);
    eng::EventLog::Record("chat", {{"id", currentId_}, {"state", "close"}});
    // Raised last, when the window is already closed: a listener may call Show at once, and
    // nothing after it would undo the new dialogue.
    EventChatCompleteHandle.Raise();
}
