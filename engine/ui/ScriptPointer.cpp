/*
 * Turns script verbs into pointer changes at the centres of UI objects. Run acts at once for the
 * joystick, tap, press and release, while a drag fills a queue that Step empties by one entry per
 * call. Entries hold scene paths, not points, and Feed looks them up when they fall due, so an
 * object that moves meanwhile is followed and one that is gone gives a warning.
 */
#include "engine/ui/ScriptPointer.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ScriptPointer& ScriptPointer::Get() {
    static ScriptPointer p;
    return p;
}

std::optional<Vector2> ScriptPointer::CentreOf(const std::string& path) {
    SceneObject* o = World::Get().Find(path);
    if (!o) return std::nullopt;
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenRect().center();
}

void ScriptPointer::Feed(const StepItem& s) {
    auto from = CentreOf(s.path);
    if (!from) {
        Log::Warning("script pointer: no UI object at \"" + s.path + "\"");
        return;
    }
    Vector2 at = *from;
    // If the second object can't be found, the point stays at the first.
    if (!s.towards.empty())
        if (auto to = CentreOf(s.towards)) at = Vector2::Lerp(*from, *to, s.along);
    auto kind = s.kind == 0   ? PointerChange::Kind::Down
                : s.kind == 1 ? PointerChange::Kind::Move
                              : PointerChange::Kind::Up;
    Input::FeedPointer(kind, Input::kMousePointerId, at);
}

bool ScriptPointer::Run(const std::string& verb, const std::vector<std::string>& args) {
    if (verb == "joystick") {
        if (args.size() != 2) return false;
        Joystick* stick = World::Get().FindObjectOfType<Joystick>();
        if (!stick) return false;
        stick->SetScriptedAxes(
            {std::strtof(args[0].c_str(), nullptr), std::strtof(args[1].c_str(), nullptr)});
        return true;
    }
    if (verb == "tap" || verb == "press" || verb == "release") {
        if (args.size() != 1 || !CentreOf(args[0])) return false;
        // These go out immediately, even while drag entries are still queued.
        if (verb != "release") Feed({0, args[0]});
        if (verb != "press") Feed({2, args[0]});
        return true;
    }
    if (verb == "drag") {
        if (args.size() != 2 || !CentreOf(args[0]) || !CentreOf(args[1])) return false;
        // A drag given while another runs waits for it to finish.
        std::vector<std::vector<StepItem>> plan;
        // With an empty queue the press goes out now and 15 entries follow (8 holds, 6 moves, 1
        // release); otherwise the press is queued as well, making 16.
        if (steps_.empty())
            Feed({0, args[0]});
        else
            plan.push_back({{0, args[0]}});
        for (int i = 0; i < kHoldFrames; ++i)
            plan.push_back({{1, args[0]}});
        // Fractions run from 1/6 to 6/6, so the last move is already on the target before the
        // release.
        for (int i = 1; i <= kMoveFrames; ++i)
            plan.push_back({{1, args[0], args[1], static_cast<float>(i) / kMoveFrames}});
        plan.push_back({{2, args[1]}});
        for (auto& frame : plan)
            steps_.push_back(std::move(frame));
        return true;
    }
    return false;
}

void ScriptPointer::Step() {
    if (steps_.empty()) return;
    // The entry leaves the queue before it is fed, so the loop does not depend on steps_ staying
    // unchanged.
    auto now = std::move(steps_.front());
    steps_.pop_front();
    for (const StepItem& s : now)
        Feed(s);
}

void ScriptPointer::Clear() {
    steps_.clear();
}

} // namespace eng
