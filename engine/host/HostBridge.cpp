#include "engine/host/HostBridge.h"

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
    std::vector<Message> queue;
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
    EventLog::Record("host", {{"call", method}, {"sent", h != nullptr}});
    if (!h) return false;
    h->Call(method, argument);
    return true;
}

void HostBridge::SendMessage(const std::string& objectName, const std::string& operation,
                             const std::string& value) {
    state().queue.push_back({objectName, operation, value});
}

bool HostBridge::DeliverMessages() {
    std::vector<Message> messages;
    messages.swap(state().queue);
    bool all = true;
    for (const Message& m : messages) {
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

void HostBridge::Reset() {
    state().queue.clear();
    state().host.reset();
}

} // namespace eng
