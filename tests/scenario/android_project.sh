#!/usr/bin/env bash
# The Android project cannot be built here (no SDK, no NDK). What can be checked: the
# native code that only Android builds (the JNI export, the JNI host, the back-key hint,
# SDL_main) compiles with the JDK's jni.h and SDL's Android declarations; and the Java
# compiles against stand-ins with the shape of the few framework and SDL activity members
# it uses. The real check of both is the Gradle build on a machine with the SDK.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v javac >/dev/null || { echo "javac is missing: scripts/setup.sh installs openjdk-17-jdk-headless"; exit 1; }

jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
for f in engine/host/HostNative.cpp engine/host/AndroidHost.cpp app/GameProgram.cpp app/main.cpp; do
  g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -D__ANDROID__=1 -I"$here" -I"$jdk/include" -I"$jdk/include/linux" \
    $(pkg-config --cflags sdl2 SDL2_image SDL2_ttf SDL2_mixer pugixml libzip libcurl) \
    -DRL_SOURCE_RESOURCES='"r"' -DRL_GENERATED_RESOURCES='"g"' -DRL_STREAMING_ASSETS='"s"' \
    "$here/$f" >"$work/cc.out" 2>&1 || { echo "$f does not compile for Android"; cat "$work/cc.out"; exit 1; }
done

stub() { mkdir -p "$work/stubs/$(dirname "$1")"; cat >"$work/stubs/$1"; }
stub android/os/Bundle.java <<'J'
package android.os; public class Bundle {}
J
stub android/util/Log.java <<'J'
package android.util; public final class Log { public static int i(String t, String m) { return 0; } public static int e(String t, String m) { return 0; } }
J
stub android/system/ErrnoException.java <<'J'
package android.system; public final class ErrnoException extends Exception { private static final long serialVersionUID = 1L; }
J
stub android/system/Os.java <<'J'
package android.system; public final class Os { public static void setenv(String n, String v, boolean o) throws ErrnoException {} }
J
stub android/net/Uri.java <<'J'
package android.net; public abstract class Uri { public static Uri parse(String s) { return null; } }
J
stub android/content/Context.java <<'J'
package android.content;
public abstract class Context {
  public java.io.File getFilesDir() { return null; }
  public android.content.res.AssetManager getAssets() { return null; }
  public android.content.pm.PackageManager getPackageManager() { return null; }
  public String getPackageName() { return null; }
  public void startActivity(Intent intent) {}
}
J
stub android/content/Intent.java <<'J'
package android.content; public class Intent { public static final String ACTION_VIEW = "v"; public Intent(String a, android.net.Uri u) {} }
J
stub android/content/DialogInterface.java <<'J'
package android.content; public interface DialogInterface { interface OnClickListener { void onClick(DialogInterface d, int which); } }
J
stub android/content/res/AssetManager.java <<'J'
package android.content.res;
public final class AssetManager {
  public String[] list(String path) throws java.io.IOException { return null; }
  public java.io.InputStream open(String path) throws java.io.IOException { return null; }
}
J
stub android/content/pm/PackageInfo.java <<'J'
package android.content.pm; public class PackageInfo { public int versionCode; public long lastUpdateTime; }
J
stub android/content/pm/PackageManager.java <<'J'
package android.content.pm;
public abstract class PackageManager {
  public static class NameNotFoundException extends Exception { private static final long serialVersionUID = 1L; }
  public abstract PackageInfo getPackageInfo(String name, int flags) throws NameNotFoundException;
}
J
stub android/app/Activity.java <<'J'
package android.app;
public abstract class Activity extends android.content.Context {
  protected void onCreate(android.os.Bundle state) {}
  public final void runOnUiThread(Runnable r) { r.run(); }
}
J
stub android/app/AlertDialog.java <<'J'
package android.app;
public class AlertDialog {
  public static class Builder {
    public Builder(android.content.Context c) {}
    public Builder setMessage(CharSequence m) { return this; }
    public Builder setPositiveButton(CharSequence t, android.content.DialogInterface.OnClickListener l) { return this; }
    public Builder setNegativeButton(CharSequence t, android.content.DialogInterface.OnClickListener l) { return this; }
    public AlertDialog show() { return null; }
  }
}
J
stub org/libsdl/app/SDLActivity.java <<'J'
package org.libsdl.app;
public abstract class SDLActivity extends android.app.Activity {
  protected String[] getLibraries() { return new String[0]; }
}
J

mkdir -p "$work/classes"
javac -Xlint:all -Werror -d "$work/classes" -sourcepath "$work/stubs" \
  "$here"/android/app/src/main/java/com/rumblelane/game/*.java >"$work/out" 2>&1 ||
  { echo "the activity does not compile"; cat "$work/out"; exit 1; }
for c in RumbleLaneActivity VideoAd; do
  [ -f "$work/classes/com/rumblelane/game/$c.class" ] || { echo "$c was not compiled"; exit 1; }
done
# Every host call is a public method taking one int, as the game's JNI lookup expects.
methods=$(javap -cp "$work/classes" -public com.rumblelane.game.RumbleLaneActivity)
for m in start exit moreGame startbutton moreGame2 pause resume restart shop pass gameOver playVedio playVedio2; do
  grep -q "public void $m(int);" <<<"$methods" || { echo "no public void $m(int)"; exit 1; }
done
grep -q "public boolean hostCan(java.lang.String);" <<<"$methods" || { echo "no hostCan(String)"; exit 1; }
javap -cp "$work/classes" -p com.rumblelane.game.RumbleLaneActivity |
  grep -q "static native boolean nativeHostMessage(java.lang.String, java.lang.String, java.lang.String);" ||
  { echo "no nativeHostMessage(String, String, String)"; exit 1; }
echo "ok: the Android-only native code and the activity compile; the activity has every host call"
