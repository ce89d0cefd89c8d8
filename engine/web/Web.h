#pragma once

#include <vector>

namespace eng {

class WebRequest;

// Drives every running web request: one non-blocking turn of the transfer engine per
// frame, before anything else runs, so requests finish while the game keeps going.
class Web {
public:
    static Web& Get();

    // Hooks the pump into the world's frame (once); requests install it themselves.
    void Install();
    // One non-blocking turn: moves bytes and finishes the transfers that ended.
    void Pump();
    int RunningCount() const { return static_cast<int>(running_.size()); }

    // WebRequest side.
    bool Start(WebRequest& request);
    void Stop(WebRequest& request);

private:
    Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    void* multi_ = nullptr; // CURLM*
    std::vector<WebRequest*> running_;
    bool installed_ = false;
};

} // namespace eng
