#pragma once

#include <string>

// The game's named calls to the Android host. Outside Android, or in test mode, no call
// reaches a host (the events file still shows each one, marked as not sent).
class MessageToJava {
public:
    MessageToJava() = delete;

    static void StartToJava() { CallToJava("start"); }
    static void ExitToJava() { CallToJava("exit"); }
    static void MoreGameToJava() { CallToJava("moreGame"); }
    static void StartButtonToJava() { CallToJava("startbutton"); }
    static void MoreGame2ToJava() { CallToJava("moreGame2"); }
    static void PauseToJava() { CallToJava("pause"); }
    static void ResumeToJava() { CallToJava("resume"); }
    static void RestartToJava() { CallToJava("restart"); }
    static void ShopToJava() { CallToJava("shop"); }
    static void GamePassToJava() { CallToJava("pass"); }
    static void GameOverToJava() { CallToJava("gameOver"); }
    static void VedioToJava() { CallToJava("playVedio"); }
    static void VedioAgainToJava() { CallToJava("playVedio2"); }

    static void CallToJava(const std::string& _name);
};
