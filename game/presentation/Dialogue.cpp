#include "game/presentation/Dialogue.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/data/XmlManager.h"
#include "game/presentation/SceneNotice.h"

namespace {
const auto registration =
    eng::Register<Dialogue>("Dialogue")
        .Op("Show", static_cast<void (Dialogue::*)(const std::string&)>(&Dialogue::Show))
        .Op("Hide", &Dialogue::Hide);
} // namespace

void Dialogue::Awake() {
    // From the box's own scale (normally 0) to full size; Hide plays it back there.
    tweener = eng::Tweens::Scale(transform(), {1, 1, 1}, 0.2f);
    tweener->SetAutoKill(false).SetUnscaled();
    tweener->Prime();
    tweener->Pause();
    // The store cannot show anything itself; a save the player caused and lost is told here.
    XmlManager::OnSaveFailed.Add(this, &Dialogue::OnSaveFailed);
}

void Dialogue::OnDestroy() {
    XmlManager::OnSaveFailed.Remove(this, &Dialogue::OnSaveFailed);
    if (!saveNoticeText_.empty() && eng::Time::unscaledTime() - saveNoticeAt_ < SceneNotice::kSeconds)
        SceneNotice::ShowOnNextScene(saveNoticeText_);
}

void Dialogue::OnSaveFailed(std::string document, std::string reason) {
    // One line: the document and the last part of the reason ("Permission denied", "No space
    // left on device", "\"x\" is not a decimal integer"); the log has the whole of it.
    const std::string tail = "; not saved, the file is kept as it is";
    if (reason.size() >= tail.size() && reason.compare(reason.size() - tail.size(), tail.size(), tail) == 0)
        reason.resize(reason.size() - tail.size());
    if (const auto colon = reason.rfind(": "); colon != std::string::npos) reason.erase(0, colon + 2);
    saveNotice_ = false;
    saveNoticeText_ = "Could not save " + document + ": " + reason;
    saveNoticeAt_ = eng::Time::unscaledTime();
    Show(eng::Color::Red(), saveNoticeText_);
    // A success told in the same click must not hide that it was not kept.
    saveNotice_ = true;
}

void Dialogue::Start() {
    FindText();
}

void Dialogue::FindText() {
    if (tips) return;
    if (eng::Transform* t = transform().Find("tips")) tips = t->gameObject().GetComponent<eng::Text>();
}

void Dialogue::Show(eng::Color color, const std::string& t) {
    if (saveNotice_) return;
    FindText();
    if (tips) {
        tips->color = color;
        tips->SetText(t);
    }
    tweener->PlayForward();
}

void Dialogue::Hide() {
    saveNotice_ = false;
    tweener->PlayBackwards();
    onHidden().Raise();
}

eng::Event<>& Dialogue::onHidden() {
    static eng::Event<> event;
    return event;
}
