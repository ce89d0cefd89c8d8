#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Timed input from a --script file: one command a line, "FRAME COMMAND ARGS...",
// '#' starts a comment, frames ascending. Commands of frame F run at the start of
// frame F (the first frame is 1; frame 0 runs before it).
class ScriptPlayer {
public:
    struct Command {
        int64_t frame = 0;
        std::string verb; // "key", "tap", "press", "release", "drag", "joystick", "app", "quit"
        std::vector<std::string> args;
        int line = 0;
    };

    // Reads and checks the whole file; false with `error` naming the file and line.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, const std::string& name, std::string& error);
    // Runs the commands due by this frame. Returns false once a quit command ran.
    bool Apply(int64_t frame);
    bool Finished() const { return next_ >= commands_.size() && pendingKeyUps_.empty(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    bool Run(const Command& c);

    std::vector<Command> commands_;
    size_t next_ = 0;
    struct KeyUp {
        int64_t frame;
        std::string key;
    };
    std::vector<KeyUp> pendingKeyUps_;
};
