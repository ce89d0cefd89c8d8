/*
 * Checks the host bridge in both directions: outgoing calls reach an installed recording host, and
 * incoming messages are queued, then dispatched by object name and registered operation name.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "support/WorldFixture.h"

namespace {

class Receiver : public eng::Component {
public:
    std::vector<std::string> got;
    void ReliveFromJava(const std::string& key) { got.push_back(key); }
};
// Binds the text name to the method, which is how a message that carries only strings can reach
// it.
const auto receiverType =
    eng::Register<Receiver>("HostTestReceiver").Op("ReliveFromJava", &Receiver::ReliveFromJava);

class HostBridgeTest : public WorldFixture {
protected:
    void TearDown() override {
        // The bridge is static, so a host left installed would break the test that expects a call
        // to fail without one.
        eng::HostBridge::Reset();
        WorldFixture::TearDown();
    }
};

TEST_F(HostBridgeTest, CallsReachOnlyAnInstalledHost) {
    EXPECT_FALSE(eng::HostBridge::Call("pause")) << "no host on the desktop";
    auto host = std::make_shared<eng::RecordingHost>();
    eng::HostBridge::SetHost(host);
    EXPECT_TRUE(eng::HostBridge::Call("playVedio"));
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0], (std::pair<std::string, int>{"playVedio", 0}));
}

TEST_F(HostBridgeTest, MessagesArriveBetweenFramesAtTheNamedObject) {
    eng::HostBridge::Install();
    auto* r = world().CreateObject("VedioWindow")->AddComponent<Receiver>();
    eng::HostBridge::SendMessage("VedioWindow", "ReliveFromJava", "true");
    EXPECT_TRUE(r->got.empty()) << "queued until the next frame";
    Frames(1);
    EXPECT_EQ(r->got, std::vector<std::string>{"true"});
    eng::HostBridge::SendMessage("Nobody", "ReliveFromJava", "true");
    eng::HostBridge::SendMessage("VedioWindow", "NoSuchOperation", "x");
    // Neither message has a taker: one names a missing object, the other an unregistered
    // operation.
    EXPECT_FALSE(eng::HostBridge::DeliverMessages());
    EXPECT_TRUE(Logged("found no receiver \"Nobody\""));
}

} // namespace
