#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// Scripted pointer and joystick input ("tap PATH", "drag A B", "joystick X Y") is carried
// out by the UI layer, which installs its handler here. It returns false when it cannot.
class ScriptInput {
public:
    using Handler = std::function<bool(const std::string& verb, const std::vector<std::string>& args)>;
    static void SetHandler(Handler handler) { handler_() = std::move(handler); }
    static bool Dispatch(const std::string& verb, const std::vector<std::string>& args) {
        return handler_() ? handler_()(verb, args) : false;
    }

private:
    static Handler& handler_() {
        static Handler h;
        return h;
    }
};

} // namespace eng
