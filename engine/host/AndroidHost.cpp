// The Android host: calls a method of the game's activity through JNI. Built only for
// Android, where SDL runs inside that activity.
#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"

namespace eng {
namespace {
// These strings are what the activity's hostCan receives, so both sides must agree on them.
const char* FeatureName(HostFeature feature) {
    switch (feature) {
    case HostFeature::VideoAds:
        return "videoAds";
    case HostFeature::MoreGames:
        return "moreGames";
    }
    return "";
}

class AndroidHost : public Host {
public:
    void Call(const std::string& method, int argument) override {
        auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!env || !activity) return;
        jclass cls = env->GetObjectClass(activity);
        // The signature must match exactly: one Java int in, nothing back.
        jmethodID id = env->GetMethodID(cls, method.c_str(), "(I)V");
        if (id) {
            env->CallVoidMethod(activity, id, static_cast<jint>(argument));
        } else {
            // A failed lookup returns null and leaves a Java exception pending, which must be
            // cleared before further ordinary JNI calls.
            env->ExceptionClear();
            Log::Warning("the host has no method \"" + method + "\"");
        }
        // Drops whatever the Java method itself threw, so it does not surface in a later call.
        if (env->ExceptionCheck()) env->ExceptionClear();
        env->DeleteLocalRef(cls);
        // SDL returns a new local reference each time, and these would pile up while the native
        // thread stays out of Java.
        env->DeleteLocalRef(activity);
    }

    // The activity's boolean hostCan(String feature).
    bool Can(HostFeature feature) override {
        auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!env || !activity) return false;
        bool can = false;
        jclass cls = env->GetObjectClass(activity);
        jmethodID id = env->GetMethodID(cls, "hostCan", "(Ljava/lang/String;)Z");
        if (id) {
            jstring name = env->NewStringUTF(FeatureName(feature));
            can = env->CallBooleanMethod(activity, id, name) == JNI_TRUE;
            // JNI allows a reference to be deleted while an exception is pending, so this can
            // precede the check.
            env->DeleteLocalRef(name);
        }
        // Covers both a missing hostCan and one that throws; either way the answer is no.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            can = false;
        }
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(activity);
        return can;
    }
};
} // namespace

void HostBridge::InstallPlatformHost() {
    SetHost(std::make_shared<AndroidHost>());
}

} // namespace eng
#endif
