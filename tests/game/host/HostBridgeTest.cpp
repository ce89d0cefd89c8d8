/*
 * Tests both directions of the bridge between game and host: calls going out through
 * HostBridge::Call and the MessageToJava functions, and messages coming in to a component's
 * operation. Outgoing calls are checked on a RecordingHost, which keeps name and argument in
 * order. Incoming messages are queued and delivered by object name and operation name, either in
 * the next frame or by DeliverMessages.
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
// Registration runs while the program's statics are initialised, before a test starts. The
// operation's string is what a message names, and it leads to the member function given beside it.
const auto receiverType =
    eng::Register<Receiver>("HostTestReceiver").Op("ReliveFromJava", &Receiver::ReliveFromJava);

class HostBridgeTest : public WorldFixture {
protected:
    // The installed host is global, so it is removed after each test; the first test relies on
    // starting without one.
    void TearDown() override {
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
    // The call was made without an argument, and 0 is what the host receives in that case.
    EXPECT_EQ(host->calls[0], (std::pair<std::string, int>{"playVedio", 0}));
}

TEST_F(HostBridgeTest, MessagesArriveBetweenFramesAtTheNamedObject) {
    eng::HostBridge::Install();
    // The object's name is the address used by the messages below; the component's registered type
    // name is a different one and plays no part in it.
    auto* r = world().CreateObject("VedioWindow")->AddComponent<Receiver>();
    eng::HostBridge::SendMessage("VedioWindow", "ReliveFromJava", "true");
    EXPECT_TRUE(r->got.empty()) << "queued until the next frame";
    Frames(1);
    EXPECT_EQ(r->got, std::vector<std::string>{"true"});
    eng::HostBridge::SendMessage("Nobody", "ReliveFromJava", "true");
    eng::HostBridge::SendMessage("VedioWindow", "NoSuchOperation", "x");
    // Two failures wait in the queue: one names an object that does not exist, the other an
    // operation the receiver lacks. Delivery is called directly here to get at its result, which
    // is false.
    EXPECT_FALSE(eng::HostBridge::DeliverMessages());
    EXPECT_TRUE(Logged("found no receiver \"Nobody\""));
}

} // namespace

#include "game/common/GameSetting.h"
#include "game/host/MessageToJava.h"

namespace {

// Runs in two halves over the same host: with isTest true the calls leave no trace, with isTest
// false each function must arrive under its own name.
TEST_F(HostBridgeTest, GameCallsSkipTheHostInTestMode) {
    auto host = std::make_shared<eng::RecordingHost>();
    eng::HostBridge::SetHost(host);
    GameSetting::isTest = true;
    MessageToJava::PauseToJava();
    MessageToJava::VedioToJava();
    EXPECT_TRUE(host->calls.empty());
    GameSetting::isTest = false;
    // The order of the rows matters, because entry i is compared with the host's i-th recorded
    // call.
    const std::pair<void (*)(), const char*> calls[] = {
        {MessageToJava::StartToJava, "start"},
        {MessageToJava::ExitToJava, "exit"},
        {MessageToJava::MoreGameToJava, "moreGame"},
        {MessageToJava::StartButtonToJava, "startbutton"},
        {MessageToJava::MoreGame2ToJava, "moreGame2"},
        {MessageToJava::PauseToJava, "pause"},
        {MessageToJava::ResumeToJava, "resume"},
        {MessageToJava::RestartToJava, "restart"},
        {MessageToJava::ShopToJava, "shop"},
        {MessageToJava::GamePassToJava, "pass"},
        {MessageToJava::GameOverToJava, "gameOver"},
        {MessageToJava::VedioToJava, "playVedio"},
        {MessageToJava::VedioAgainToJava, "playVedio2"},
    };
    for (auto& [call, name] : calls)
        call();
    // Fatal, so that the index loop below cannot run past the end of a shorter list.
    ASSERT_EQ(host->calls.size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(host->calls[i].first, calls[i].second);
        EXPECT_EQ(host->calls[i].second, 0);
    }
    GameSetting::ResetToDefaults();
}

} // namespace
