/*
 * Sends a named call to the host with the argument 0, or only records it when none can go out.
 */
#include "game/host/MessageToJava.h"

#include "engine/core/EventLog.h"
#include "engine/host/HostBridge.h"
#include "game/common/GameSetting.h"

void MessageToJava::CallToJava(const std::string& _name) {
    if (GameSetting::isTest || !eng::HostBridge::HasHost()) {
        eng::EventLog::Record("host", {{"call", _name}, {"sent", false}});
        return;
    }
    eng::HostBridge::Call(_name, 0);
}
