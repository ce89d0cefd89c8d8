/*
 * Runs transfers side by side through one curl multi handle. Start adds a request's handle to it
 * and lists the request; Pump, called before each frame, moves bytes, matches finished transfers
 * to their requests and calls Finish. Stop takes a request out early.
 */
#include "engine/web/Web.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/web/WebRequest.h"

namespace eng {

Web& Web::Get() {
    // Never destroyed: requests may still be released during static teardown.
    static Web* web = new Web();
    return *web;
}

Web::Web() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

void Web::Install() {
    if (installed_) return;
    installed_ = true;
    World::Hooks hooks;
    hooks.beforeFrame = [] { Web::Get().Pump(); };
    World::Get().AddHooks(std::move(hooks));
}

bool Web::Start(WebRequest& request) {
    Install();
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.handle())) != CURLM_OK)
        return false;
    // Holds a bare pointer, so a request must be stopped before it is destroyed, as its Dispose
    // does.
    running_.push_back(&request);
    return true;
}

void Web::Stop(WebRequest& request) {
    auto it = std::find(running_.begin(), running_.end(), &request);
    // A finished request has already left the list, so stopping it does nothing.
    if (it == running_.end()) return;
    running_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.handle()));
}

void Web::Pump() {
    if (running_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        auto it = std::find_if(running_.begin(), running_.end(),
                               [easy](WebRequest* r) { return r->handle() == easy; });
        if (it == running_.end()) continue;
        WebRequest* request = *it;
        // The request leaves the list and the multi handle before Finish, which frees the easy
        // handle; curl wants it detached by then.
        running_.erase(it);
        // The message dies with the handle's removal, so it is read first.
        curl_multi_remove_handle(multi, easy);
        request->Finish(static_cast<int>(result));
    }
}

} // namespace eng
