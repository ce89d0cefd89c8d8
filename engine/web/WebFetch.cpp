// The web pump in the browser: the browser moves the bytes; each frame's pump hands the
// fetches that ended to their requests, so requests still finish at the start of a frame.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/web/FetchQueue.h"
#include "engine/web/Web.h"
#include "engine/web/WebRequest.h"

namespace eng {

Web& Web::Get() {
    static Web* web = new Web();
    return *web;
}

Web::Web() = default;

void Web::Install() {
    if (installed_) return;
    installed_ = true;
    World::Hooks hooks;
    hooks.beforeFrame = [] { Web::Get().Pump(); };
    World::Get().AddHooks(std::move(hooks));
}

bool Web::Start(WebRequest& request) {
    Install();
    running_.push_back(&request);
    return true;
}

void Web::Stop(WebRequest& request) {
    auto it = std::find(running_.begin(), running_.end(), &request);
    if (it != running_.end()) running_.erase(it);
}

void Web::Pump() {
    // Files of the page's own file system have no fetch: they are read here.
    for (size_t i = 0; i < running_.size();) {
        if (running_[i]->handle()) {
            ++i;
            continue;
        }
        WebRequest* request = running_[i];
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        request->Finish(0);
    }
    for (const auto& [ended, ok] : FetchQueue::TakeEnded()) {
        emscripten_fetch_t* fetch = ended;
        auto it = std::find_if(running_.begin(), running_.end(),
                               [fetch](WebRequest* r) { return r->handle() == fetch; });
        if (it == running_.end()) continue;
        WebRequest* request = *it;
        running_.erase(it);
        request->Finish(ok ? 0 : 1);
    }
}

} // namespace eng
#endif
