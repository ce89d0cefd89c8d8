/*
 * Keeps browser fetches alive until they are over. A fetch is tracked with its owner, recorded by
 * Ended, handed out by TakeEnded and closed by Release. One released in flight waits in a set
 * until Ended closes it.
 */
#ifdef __EMSCRIPTEN__
#include "engine/web/FetchQueue.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace eng {
namespace {
struct State {
    std::unordered_map<emscripten_fetch_t*, WebRequest*> owners;
    std::vector<std::pair<emscripten_fetch_t*, bool>> ended;
    std::unordered_set<emscripten_fetch_t*> released; // let go while in flight
};
State& state() {
    static State* s = new State(); // requests may be released during static teardown
    return *s;
}
} // namespace

void FetchQueue::Track(emscripten_fetch_t* fetch, WebRequest* owner) {
    state().owners[fetch] = owner;
}

WebRequest* FetchQueue::Owner(emscripten_fetch_t* fetch) {
    auto& owners = state().owners;
    auto it = owners.find(fetch);
    return it == owners.end() ? nullptr : it->second;
}

void FetchQueue::Ended(emscripten_fetch_t* fetch, bool ok) {
    State& s = state();
    if (s.released.erase(fetch)) {
        emscripten_fetch_close(fetch);
        return;
    }
    if (s.owners.count(fetch)) s.ended.emplace_back(fetch, ok);
}

std::vector<std::pair<emscripten_fetch_t*, bool>> FetchQueue::TakeEnded() {
    // Leaves an empty list behind, so fetches that end while the caller works through the result
    // wait for the next call.
    return std::exchange(state().ended, {});
}

void FetchQueue::Release(emscripten_fetch_t* fetch) {
    if (!fetch) return;
    State& s = state();
    s.owners.erase(fetch);
    auto it =
        std::find_if(s.ended.begin(), s.ended.end(), [fetch](const auto& e) { return e.first == fetch; });
    // A fetch already handed out by TakeEnded is no longer in the list, so readyState 4, the
    // finished state, shows that it can be closed.
    const bool over = it != s.ended.end() || fetch->readyState == 4;
    if (it != s.ended.end()) s.ended.erase(it);
    if (over)
        emscripten_fetch_close(fetch);
    else
        s.released.insert(fetch);
}

} // namespace eng
#endif
