#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputObserver.h"

namespace eng {
class SceneObject;
}

// Writes the session's input down as a --script file that plays the session back frame
// for frame: keys as they change; pointer presses and releases on UI objects by scene
// path (a press and release in one frame as a tap, a scripted drag as a drag); the
// on-screen joystick's axes whenever they change, touches on the stick included; the
// app's going to the background and coming back.
// Controller buttons, and keys or objects whose names hold spaces, have no script form;
// they are kept as comments.
class ScriptRecorder : public eng::InputObserver {
public:
    ScriptRecorder() = default;
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;
    ~ScriptRecorder() override { Stop(); }

    void Start(); // installs it as the input observer
    void Stop();
    bool recording() const { return installed_; }

    // The program's frame numbers, as the script player counts them.
    void BeginFrame(int64_t frame) { frame_ = frame; }
    // Once the frame has run: reads the joystick the script player would drive.
    void EndFrame();
    void RecordJoystick(eng::Vector2 axes);

    // The script so far, ending with a quit on `lastFrame`.
    std::string Text(int64_t lastFrame) const;
    bool Write(const std::string& path, int64_t lastFrame, std::string& error) const;

    void OnKeyChanged(SDL_Keycode key, bool down) override;
    void OnUiPointer(const eng::PointerChange& change, eng::SceneObject* hit) override;
    void OnAppState(eng::AppState state) override;

    // "Canvas/Fight/Pause": the names from the root down.
    static std::string PathOf(const eng::SceneObject& o);
    // A scene path whose centre, hit as the script player hits it, reaches the same press,
    // click, drag and drop handlers as a pointer on `hit`; none when no object does.
    static std::optional<std::string> ReplayPath(eng::SceneObject* hit);

private:
    struct Line {
        int64_t frame;
        std::string text; // "key down Right", or a "#" comment
    };
    struct Gesture {
        size_t line = 0; // its "press" line, turned into a tap or a drag when it ends so
        int64_t frame = 0;
        std::string path;
        bool skipped = false; // the joystick's, or nothing to replay it on
    };
    void Add(std::string text) { lines_.push_back({frame_, std::move(text)}); }

    std::vector<Line> lines_;
    std::map<int, Gesture> pressed_; // by pointer id
    int64_t frame_ = 0;
    std::optional<eng::Vector2> joystick_;
    bool installed_ = false;
};
