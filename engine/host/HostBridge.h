#pragma once

#include <memory>
#include <string>

#include "engine/host/Host.h"

namespace eng {

// Calls out to the host and messages back from it. Messages name a scene object and one
// of its registered operations and carry one string; they may come from any thread and
// are delivered on the main thread between frames.
class HostBridge {
public:
    // The platform's host: JNI through SDL's activity on Android, none elsewhere.
    static void InstallPlatformHost();
    static void SetHost(std::shared_ptr<Host> host);
    static Host* host();
    static bool HasHost() { return host() != nullptr; }

    // Sends the call when there is a host; records a "host" event either way (with
    // "sent" telling whether it reached one). Returns whether it was sent.
    static bool Call(const std::string& method, int argument = 0);

    // Whether there is a host and it can show the feature.
    static bool Can(HostFeature feature);

    // Queues a message for the object of that name; delivered before the next frame.
    static void SendMessage(const std::string& objectName, const std::string& operation,
                            const std::string& value);
    // Delivers queued messages now (the frame hook does this); false for any that found
    // no object or operation.
    static bool DeliverMessages();
    static void Install(); // frame hook, once
    static void Reset();
};

} // namespace eng
