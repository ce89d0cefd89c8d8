/*
 * Reads a timed input script and plays it into the engine's input, frame by frame. Loading checks
 * every line first and keeps the commands in frame order, so playing needs only the index next_,
 * which moves forward. Apply runs once a frame, after the window's events and before the axes are
 * updated. It first lets go of keys pressed by earlier commands, then runs what is due. A one-shot
 * key press is split in two: down now, with the release waiting in pendingKeyUps_.
 */
#include "app/ScriptPlayer.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptInput.h"

namespace {
// verb -> number of arguments (after "key": its action and the key name)
int ArgCount(const std::string& verb) {
    if (verb == "key") return 2;
    if (verb == "tap" || verb == "press" || verb == "release") return 1;
    if (verb == "drag" || verb == "joystick") return 2;
    if (verb == "app") return 1;
    if (verb == "quit") return 0;
    // No verb takes a negative count, so -1 tells LoadText that the verb is unknown.
    return -1;
}
} // namespace

bool ScriptPlayer::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), path, error);
}

bool ScriptPlayer::LoadText(const std::string& text, const std::string& name, std::string& error) {
    commands_.clear();
    // Playing starts again from the first command of the newly loaded text.
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Starts below 0 so that a first command at frame 0 is accepted.
    int64_t lastFrame = -1;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string w; words >> w;)
            parts.push_back(w);
        if (parts.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        Command c;
        c.line = lineNo;
        try {
            size_t used = 0;
            c.frame = std::stoll(parts[0], &used);
            // stoll would read "12a" as 12; comparing the characters used with the length refuses
            // it.
            if (used != parts[0].size() || c.frame < 0) throw std::invalid_argument(parts[0]);
        } catch (const std::exception&) {
            return fail("\"" + parts[0] + "\" is not a frame number");
        }
        // Equal frames are allowed and run in file order. Apply stops at the first command that is
        // not yet due, so an earlier frame further down would run late.
        if (c.frame < lastFrame) return fail("frames must be in ascending order");
        lastFrame = c.frame;
        if (parts.size() < 2) return fail("a command is missing after the frame");
        c.verb = parts[1];
        c.args.assign(parts.begin() + 2, parts.end());
        int expected = ArgCount(c.verb);
        if (expected < 0) return fail("unknown command \"" + c.verb + "\"");
        if (static_cast<int>(c.args.size()) != expected)
            return fail("\"" + c.verb + "\" takes " + std::to_string(expected) + " argument(s)");
        if (c.verb == "key") {
            const std::string& action = c.args[0];
            if (action != "down" && action != "up" && action != "press")
                return fail("key action must be down, up or press");
            // Names are checked at load, so a misspelt key stops the start instead of doing
            // nothing in mid-run.
            if (eng::Input::KeyFromName(c.args[1]) == SDLK_UNKNOWN)
                return fail("unknown key name \"" + c.args[1] + "\"");
        }
        if (c.verb == "app" && !eng::AppLifecycle::FromName(c.args[0]))
            return fail("app takes background, foreground, terminating or low_memory");
        if (c.verb == "joystick") {
            try {
                // Converted only to see whether it throws; the arguments stay as text, which is
                // how Dispatch takes them.
                std::stof(c.args[0]);
                std::stof(c.args[1]);
            } catch (const std::exception&) {
                return fail("joystick takes two numbers");
            }
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

bool ScriptPlayer::Run(const Command& c) {
    if (c.verb == "quit") return false;
    if (c.verb == "app") {
        // FromName has a result to dereference here because LoadText refused the other names.
        eng::AppLifecycle::Enter(*eng::AppLifecycle::FromName(c.args[0]));
        return true;
    }
    if (c.verb == "key") {
        SDL_Keycode key = eng::Input::KeyFromName(c.args[1]);
        if (c.args[0] == "down")
            eng::Input::SetKey(key, true);
        else if (c.args[0] == "up")
            eng::Input::SetKey(key, false);
        else {
            eng::Input::SetKey(key, true);
            // The key stays down for a frame so that the world's step can see it. A press stamped
            // 10 is released at frame 11, ahead of that frame's own commands.
            pendingKeyUps_.push_back({c.frame + 1, c.args[1]});
        }
        return true;
    }
    // The verbs left over are tap, press, release, drag and joystick. One that cannot be carried
    // out is only logged, and the script goes on.
    if (!eng::ScriptInput::Dispatch(c.verb, c.args))
        eng::Log::Warning("script line " + std::to_string(c.line) + ": \"" + c.verb +
                          "\" could not be carried out");
    return true;
}

bool ScriptPlayer::Apply(int64_t frame) {
    // Releases of earlier presses first, so a press then a new press of one key works.
    for (auto it = pendingKeyUps_.begin(); it != pendingKeyUps_.end();) {
        // A press stamped 0 runs in the call for frame 1, after this loop, so its release, due at
        // 1, goes out at frame 2. Testing for equality would leave that key held down.
        if (it->frame <= frame) {
            eng::Input::SetKey(eng::Input::KeyFromName(it->key), false);
            it = pendingKeyUps_.erase(it);
        } else {
            ++it;
        }
    }
    bool keepGoing = true;
    // Takes everything due up to this frame, which is how commands stamped 0 run in the first
    // call, made with frame 1. A quit does not cut the loop short: the other commands of that
    // frame still run.
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        if (!Run(commands_[next_])) keepGoing = false;
        ++next_;
    }
    return keepGoing;
}
