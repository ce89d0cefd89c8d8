#pragma once

#include <utility>
#include <vector>

struct emscripten_fetch_t;

namespace eng {

class WebRequest;

// The browser's side of the web requests: which request owns each fetch, the fetches
// that ended since the last pump, and the cancelled ones still in flight. A fetch is
// only freed once the browser is done with it: freeing one in flight lets its late
// callbacks write into freed memory.
class FetchQueue {
public:
    static void Track(emscripten_fetch_t* fetch, WebRequest* owner);
    static WebRequest* Owner(emscripten_fetch_t* fetch);
    // From the fetch's callbacks.
    static void Ended(emscripten_fetch_t* fetch, bool ok);
    // The pump takes the ended fetches of live requests, in the order they ended.
    static std::vector<std::pair<emscripten_fetch_t*, bool>> TakeEnded();
    // Frees the fetch now when it has ended, or as soon as it does.
    static void Release(emscripten_fetch_t* fetch);
};

} // namespace eng
