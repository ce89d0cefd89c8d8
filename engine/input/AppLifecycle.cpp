/*
 * Turns SDL's application events into AppState changes and raises them through Enter, which the
 * event pump and Serve both use. A report made on another thread goes by way of the watch:
 * WatchEvent queues it under a mutex and waits, and Serve raises it on the main thread and then
 * wakes the waiter. SDL still puts the same event in its queue, so servedAhead counts the copies
 * that HandleEvent must swallow. InstallWatch has to be called on the main thread, as it records
 * the calling thread as such.
 */
#include "engine/input/AppLifecycle.h"

#include <SDL_thread.h>
#include <SDL_timer.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/input/InputObserver.h"

namespace eng {
namespace {
// The main thread waits at most this long to serve a report from another thread; a
// frame that takes longer must not hold the host past its own deadline.
constexpr auto kServeWait = std::chrono::milliseconds(500);

struct Watch {
    std::mutex mutex;
    std::condition_variable served;
    std::vector<AppState> requests;
    // Running ticket numbers: posted counts the reports queued, done is the highest one served.
    // With posted at 3 and done at 2, only the third reporter still waits.
    uint64_t posted = 0, done = 0;
    SDL_threadID mainThread = 0;
    bool installed = false;
    // Reports already served from the watch, whose copies in the event queue are skipped.
    std::array<int, 4> servedAhead{};
};
Watch& watch() {
    static Watch w;
    return w;
}
struct State {
    bool background = false;
    Event<AppState> changed;
};
State& state() {
    static State s;
    return s;
}

std::optional<AppState> FromSdl(Uint32 type) {
    switch (type) {
    case SDL_APP_WILLENTERBACKGROUND:
        return AppState::Background;
    case SDL_APP_DIDENTERFOREGROUND:
        return AppState::Foreground;
    case SDL_APP_TERMINATING:
        return AppState::Terminating;
    case SDL_APP_LOWMEMORY:
        return AppState::LowMemory;
    default:
        return std::nullopt;
    }
}

// SDL runs a watch on the thread that adds the event, which is why the thread can be held here.
int WatchEvent(void*, SDL_Event* event) {
    auto s = FromSdl(event->type);
    // Foreground is heard in the event pump as usual; on the main thread so is the rest.
    if (!s || *s == AppState::Foreground) return 0;
    Watch& w = watch();
    // Waiting on the main thread would stall the very thread that has to serve the report.
    if (SDL_ThreadID() == w.mainThread) return 0;
    std::unique_lock lock(w.mutex);
    w.requests.push_back(*s);
    const uint64_t mine = ++w.posted;
    // The wait gives up the mutex, so Serve can take the queue meanwhile. Ticket numbers make a
    // spurious wake-up harmless: the thread sleeps on until its own report is done.
    w.served.wait_for(lock, kServeWait, [&] { return w.done >= mine; });
    return 0;
}
} // namespace

bool AppLifecycle::HandleEvent(const SDL_Event& event) {
    auto s = FromSdl(event.type);
    if (s) {
        // For example, a low-memory report served ahead leaves a count of 1; its queued copy
        // lowers that to 0 and raises nothing, and the next such event is raised again. Enter
        // alone would not stop the repeat, since it filters just background and foreground.
        int& ahead = watch().servedAhead[static_cast<size_t>(*s)];
        if (ahead > 0)
            --ahead;
        else
            Enter(*s);
    }
    return s.has_value() || event.type == SDL_APP_DIDENTERBACKGROUND ||
           event.type == SDL_APP_WILLENTERFOREGROUND;
}

void AppLifecycle::Enter(AppState s) {
    State& st = state();
    if (s == AppState::Background) {
        if (st.background) return;
        // Set before anyone is told, so that inBackground already agrees with the state being
        // raised.
        st.background = true;
    }
    if (s == AppState::Foreground) {
        if (!st.background) return;
        st.background = false;
    }
    EventLog::Record("app", {{"state", Name(s)}});
    if (InputObserver* o = InputObserver::current()) o->OnAppState(s);
    st.changed.Raise(s);
}

bool AppLifecycle::inBackground() {
    return state().background;
}

Event<AppState>& AppLifecycle::changed() {
    return state().changed;
}

const char* AppLifecycle::Name(AppState s) {
    switch (s) {
    case AppState::Background:
        return "background";
    case AppState::Foreground:
        return "foreground";
    case AppState::Terminating:
        return "terminating";
    case AppState::LowMemory:
        return "low_memory";
    }
    return "";
}

std::optional<AppState> AppLifecycle::FromName(std::string_view name) {
    // Searching through Name keeps the spellings in one place.
    for (AppState s :
         {AppState::Background, AppState::Foreground, AppState::Terminating, AppState::LowMemory})
        if (name == Name(s)) return s;
    return std::nullopt;
}

void AppLifecycle::InstallWatch() {
    Watch& w = watch();
    w.mainThread = SDL_ThreadID();
    if (w.installed) return;
    w.installed = true;
    SDL_AddEventWatch(WatchEvent, nullptr);
}

void AppLifecycle::RemoveWatch() {
    Watch& w = watch();
    if (!w.installed) return;
    SDL_DelEventWatch(WatchEvent, nullptr);
    w.installed = false;
}

void AppLifecycle::Serve() {
    Watch& w = watch();
    // The queue is taken under the lock but raised outside it, so handlers can run long without
    // blocking a thread that wants to post.
    std::vector<AppState> requests;
    uint64_t upTo = 0;
    {
        std::lock_guard lock(w.mutex);
        requests.swap(w.requests);
        upTo = w.posted;
    }
    if (requests.empty()) return;
    for (AppState s : requests) {
        ++w.servedAhead[static_cast<size_t>(s)];
        Enter(s);
    }
    {
        std::lock_guard lock(w.mutex);
        // Marked done after the handlers have run, since the waiting host goes on from here. A
        // report posted meanwhile has a number above upTo and waits for the next Serve.
        w.done = upTo;
    }
    w.served.notify_all();
}

void AppLifecycle::Reset() {
    RemoveWatch();
    {
        std::lock_guard lock(watch().mutex);
        watch().requests.clear();
        watch().done = watch().posted;
    }
    watch().servedAhead.fill(0);
    state().background = false;
    state().changed.Clear();
}

} // namespace eng
