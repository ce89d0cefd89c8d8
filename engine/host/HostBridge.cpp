/*
 * Carries calls out to the host and its messages back into the scene. Calls run at once on the
 * caller's thread, while messages wait in a locked queue until the world's beforeFrame hook
 * delivers them. Install adds that hook, and without it the queue drains only when DeliverMessages
 * is called directly.
 */
#include "engine/host/HostBridge.h"

#include <mutex>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {
struct Message {
    std::string object, operation, value;
};
struct State {
    std::shared_ptr<Host> host;
    std::mutex queueMutex; // the host answers from its own thread
    std::vector<Message> queue;
    // Keeps Install from adding a second hook; Reset leaves it set because the hook stays too.
    bool installed = false;
};
State& state() {
    static State s;
    return s;
}
} // namespace

#ifndef __ANDROID__
void HostBridge::InstallPlatformHost() {} // no host outside Android
#endif

void HostBridge::SetHost(std::shared_ptr<Host> host) {
    state().host = std::move(host);
}
Host* HostBridge::host() {
    return state().host.get();
}

bool HostBridge::Call(const std::string& method, int argument) {
    Host* h = host();
    // Recorded even with no host, with sent as false.
    EventLog::Record("host", {{"call", method}, {"sent", h != nullptr}});
    if (!h) return false;
    h->Call(method, argument);
    return true;
}

void HostBridge::SendMessage(const std::string& objectName, const std::string& operation,
                             const std::string& value) {
    std::lock_guard lock(state().queueMutex);
    state().queue.push_back({objectName, operation, value});
}

bool HostBridge::DeliverMessages() {
    std::vector<Message> messages;
    {
        // Swapping the queue out keeps the lock short and lets a receiver call SendMessage without
        // locking the same mutex twice; its message waits for the next delivery.
        std::lock_guard lock(state().queueMutex);
        messages.swap(state().queue);
    }
    bool all = true;
    for (const Message& m : messages) {
        // Find sees active objects only, so a message for an inactive one is logged and dropped,
        // not retried.
        SceneObject* target = World::Get().Find(m.object);
        if (!target || !target->SendMessage(m.operation, m.value)) {
            Log::Warning("host message " + m.operation + "(\"" + m.value + "\") found no receiver \"" +
                         m.object + "\"");
            all = false;
        }
    }
    return all;
}

void HostBridge::Install() {
    if (state().installed) return;
    state().installed = true;
    World::Hooks hooks;
    hooks.beforeFrame = [] { DeliverMessages(); };
    World::Get().AddHooks(std::move(hooks));
}

bool HostBridge::Can(HostFeature feature) {
    Host* h = host();
    return h && h->Can(feature);
}

void HostBridge::Reset() {
    {
        // The lock ends before the host is released, so a host destructor run here does not hold
        // it.
        std::lock_guard lock(state().queueMutex);
        state().queue.clear();
    }
    state().host.reset();
}

} // namespace eng
