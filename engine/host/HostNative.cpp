/*
 * Checks a message from the host and passes it to HostBridge's queue, on whatever thread it came.
 * The plain C entry point does the checking; on Android a JNI wrapper borrows the Java strings'
 * characters and calls it.
 */
#include "engine/host/HostNative.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"

#ifdef __ANDROID__
#include <jni.h>
#endif

int RumbleLaneHostMessage(const char* objectName, const char* operation, const char* value) {
    if (!objectName || !*objectName || !operation || !*operation) {
        eng::Log::Warning("a host message without an object or an operation was dropped");
        return 0;
    }
    // A missing value is still a message: null is queued as the empty string, unlike a null object
    // or operation.
    eng::HostBridge::SendMessage(objectName, operation, value ? value : "");
    return 1;
}

#ifdef __ANDROID__
namespace {
// A null or unreadable Java string reads as null, which the entry point refuses.
struct JavaText {
    JNIEnv* env;
    jstring text;
    const char* chars;
    JavaText(JNIEnv* e, jstring t) : env(e), text(t), chars(t ? e->GetStringUTFChars(t, nullptr) : nullptr) {}
    ~JavaText() {
        if (chars) env->ReleaseStringUTFChars(text, chars);
    }
    // Copying is barred because two owners would release the same characters twice.
    JavaText(const JavaText&) = delete;
    JavaText& operator=(const JavaText&) = delete;
};
} // namespace

// RumbleLaneActivity.nativeHostMessage(String object, String operation, String value)
extern "C" JNIEXPORT jboolean JNICALL Java_com_rumblelane_game_RumbleLaneActivity_nativeHostMessage(
    JNIEnv* env, jclass, jstring objectName, jstring operation, jstring value) {
    // These live until the function returns, so the characters stay valid throughout the call and
    // are released after it.
    JavaText object(env, objectName), op(env, operation), text(env, value);
    return RumbleLaneHostMessage(object.chars, op.chars, text.chars) ? JNI_TRUE : JNI_FALSE;
}
#endif
