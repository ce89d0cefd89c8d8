// The Android project cannot be built on this machine; what can be checked is that the
// names the activity and the game use for each other agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "game/common/GameSetting.h"
#include "game/host/MessageToJava.h"

namespace {

// The resources macro points two levels below the project root, at content/Resources, so two steps
// up give the base for the paths used below.
const std::filesystem::path kRoot = std::filesystem::path(RL_SOURCE_RESOURCES) / ".." / "..";

// A file that does not open is reported with its path, but the function still returns an empty
// string, so the searches in the caller fail after it as well.
std::string Read(const std::filesystem::path& relative) {
    std::ifstream in(kRoot / relative);
    EXPECT_TRUE(in) << relative;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const char* kActivity = "android/app/src/main/java/com/rumblelane/game/RumbleLaneActivity.java";

// Lets the game make its calls against a recording host and then looks for each recorded name in
// the activity's Java source. The names therefore come from running code, and a renamed call shows
// up here without a second list to keep.
TEST(AndroidHostNames, TheActivityHasAMethodForEveryCallTheGameMakes) {
    auto host = std::make_shared<eng::RecordingHost>();
    eng::HostBridge::SetHost(host);
    // In test mode the calls would skip the host and nothing would be recorded.
    GameSetting::isTest = false;
    for (auto call : {MessageToJava::StartToJava, MessageToJava::ExitToJava, MessageToJava::MoreGameToJava,
                      MessageToJava::StartButtonToJava, MessageToJava::MoreGame2ToJava,
                      MessageToJava::PauseToJava, MessageToJava::ResumeToJava, MessageToJava::RestartToJava,
                      MessageToJava::ShopToJava, MessageToJava::GamePassToJava, MessageToJava::GameOverToJava,
                      MessageToJava::VedioToJava, MessageToJava::VedioAgainToJava})
        call();
    // The global settings and the host are put back before the first fatal check, which would
    // leave the function early. The local pointer keeps the recorded calls alive after the reset.
    GameSetting::ResetToDefaults();
    eng::HostBridge::Reset();
    // Thirteen functions are listed above. Without this check, a call that never reached the host
    // would simply be absent from the loop below.
    ASSERT_EQ(host->calls.size(), 13u);
    const std::string java = Read(kActivity);
    // For "pause" the pattern is a public void method pause with one int parameter. The bracket
    // right after the name keeps "playVedio" from being satisfied by playVedio2.
    for (const auto& [method, argument] : host->calls)
        EXPECT_TRUE(std::regex_search(java, std::regex("public void " + method + "\\(int \\w+\\)")))
            << method;
    EXPECT_TRUE(std::regex_search(java, std::regex(R"(public boolean hostCan\(String \w+\))")));
    // The quotes are part of the search, so the feature must appear as a whole string literal and
    // not inside a longer word.
    for (const char* feature : {"\"videoAds\"", "\"moreGames\""})
        EXPECT_NE(java.find(feature), std::string::npos) << feature;
}

// Follows an answer along its whole path: the Java constant and call, the native export, the
// registered operation and the content object that carries the component. A rename at one of these
// places alone breaks the delivery by name, and no compiler would notice.
TEST(AndroidHostNames, TheActivitysAnswersReachTheGamesObjectsAndOperations) {
    const std::string java = Read(kActivity);
    // The native method and its JNI export name the same package, class and method.
    EXPECT_NE(java.find("package com.rumblelane.game;"), std::string::npos);
    EXPECT_NE(
        java.find("static native boolean nativeHostMessage(String object, String operation, String value)"),
        std::string::npos);
    EXPECT_NE(Read("engine/host/HostNative.cpp")
                  .find("Java_com_rumblelane_game_RumbleLaneActivity_nativeHostMessage"),
              std::string::npos);
    // Each answer goes to an object of the shipped content that carries the operation.
    struct Answer {
        // The Java constant and the object name it holds, then the component type, the operation
        // on it and the content file in which the object is found.
        const char *constant, *object, *type, *operation, *content;
    };
    for (const Answer& a :
         {Answer{"VIDEO_WINDOW", "VedioWindow", "ShowVedioWindow", "LoadVedioSeccessFromJava",
                 "content/Resources/Prefabs/UI/VedioWindow.xml"},
          Answer{"VIDEO_WINDOW", "VedioWindow", "ShowVedioWindow", "ReliveFromJava",
                 "content/Resources/Prefabs/UI/VedioWindow.xml"},
          Answer{"START_MENU", "StartMenu", "StartScene", "ExitFromJava",
                 "content/Resources/Scenes/StartMenu.xml"}}) {
        SCOPED_TRACE(a.operation);
        EXPECT_NE(java.find(std::string("String ") + a.constant + " = \"" + a.object + "\""),
                  std::string::npos);
        // Looks for text such as nativeHostMessage(VIDEO_WINDOW, "ReliveFromJava", so the Java
        // side has to pass the constant, with this spacing, and not a repeated literal.
        EXPECT_NE(java.find(std::string("nativeHostMessage(") + a.constant + ", \"" + a.operation + "\""),
                  std::string::npos);
        const eng::TypeInfo* type = eng::TypeRegistry::Find(a.type);
        // Fatal because the type is used on the next line; a failure here also ends the loop for
        // the answers still to come.
        ASSERT_TRUE(type);
        EXPECT_TRUE(type->FindOperation(a.operation));
        const std::string content = Read(a.content);
        // Accepts the wanted component anywhere in the run of component tags that directly follows
        // the object's tag. Earlier components must be single tags, as a closing tag or a child
        // element between them stops the match. The name and type attributes have to come first in
        // their tags.
        EXPECT_TRUE(std::regex_search(
            content, std::regex(std::string("<Object name=\"") + a.object +
                                "\"[^>]*>\\s*(<Component[^>]*>\\s*)*<Component type=\"" + a.type + "\"")))
            << a.object << " carries " << a.type;
    }
    // An instance can carry a name of its own, and messages are addressed by object name, so the
    // right name in the prefab alone would not be enough.
    EXPECT_NE(Read("content/Resources/Scenes/Play.xml")
                  .find("<Instance prefab=\"Prefabs/UI/VedioWindow\" name=\"VedioWindow\""),
              std::string::npos)
        << "the play scene keeps the window's name";
}

TEST(AndroidHostNames, TheAppIsLandscapeAndLoadsTheGameAsMain) {
    const std::string manifest = Read("android/app/src/main/AndroidManifest.xml");
    EXPECT_NE(manifest.find("android:screenOrientation=\"sensorLandscape\""), std::string::npos);
    EXPECT_NE(manifest.find("android:name=\".RumbleLaneActivity\""), std::string::npos);
    // The library name loaded in Java and the output name in CMake have to agree, or the activity
    // would not find the native code when it starts.
    EXPECT_NE(Read(kActivity).find("\"main\""), std::string::npos);
    EXPECT_NE(Read("CMakeLists.txt").find("OUTPUT_NAME main"), std::string::npos);
    EXPECT_NE(Read("android/app/build.gradle").find("path \"${rlRoot}/CMakeLists.txt\""), std::string::npos);
}

} // namespace
