package com.rumblelane.game;

import android.app.AlertDialog;
import android.content.Intent;
import android.content.pm.PackageInfo;
import android.content.res.AssetManager;
import android.net.Uri;
import android.os.Bundle;
import android.system.ErrnoException;
import android.system.Os;
import android.util.Log;

import org.libsdl.app.SDLActivity;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The game's host. The game calls the methods below by name, each with one int (always
 * 0), on its own thread; what needs the screen goes to the UI thread. The answers go back
 * through {@link #nativeHostMessage}, to a scene object by name, and arrive before the
 * game's next frame.
 */
public class RumbleLaneActivity extends SDLActivity {
    private static final String TAG = "RumbleLane";
    /** The scene objects that take the host's answers. */
    private static final String VIDEO_WINDOW = "VedioWindow";
    private static final String START_MENU = "StartMenu";
    /** The page behind "More games"; empty: there is none, and the button is hidden. */
    private static final String MORE_GAMES_URL = "";

    /** Queues `operation(value)` for the scene object `object`; false if refused. */
    static native boolean nativeHostMessage(String object, String operation, String value);

    /** Replace with an advertising network's adapter to offer the revive. */
    private VideoAd videoAd = VideoAd.NONE;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // The game reads its content from files, so the APK's copy is unpacked first.
        unpackContent();
        super.onCreate(savedInstanceState);
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    /** The features the game asks for: "videoAds" and "moreGames". */
    public boolean hostCan(String feature) {
        if ("videoAds".equals(feature)) return videoAd.isAvailable();
        if ("moreGames".equals(feature)) return !MORE_GAMES_URL.isEmpty();
        return false;
    }

    // Notices: the game waits for no answer.
    public void start(int unused) { notice("start"); }
    public void startbutton(int unused) { notice("startbutton"); }
    public void pause(int unused) { notice("pause"); }
    public void resume(int unused) { notice("resume"); }
    public void restart(int unused) { notice("restart"); }
    public void shop(int unused) { notice("shop"); }
    public void pass(int unused) { notice("pass"); }
    public void gameOver(int unused) { notice("gameOver"); }

    public void moreGame(int unused) { openMoreGames(); }
    public void moreGame2(int unused) { openMoreGames(); }

    /** The exit button: the game quits when the player confirms. */
    public void exit(int unused) {
        runOnUiThread(() -> new AlertDialog.Builder(this)
                .setMessage("Quit Rumble Lane?")
                .setPositiveButton("Quit", (d, w) -> nativeHostMessage(START_MENU, "ExitFromJava", "1"))
                .setNegativeButton("Play on", null)
                .show());
    }

    /** The revive video: loaded (or not), then watched to the end (or not). */
    public void playVedio(int unused) {
        runOnUiThread(() -> videoAd.show(this, new VideoAd.Listener() {
            @Override
            public void onLoaded() {
                nativeHostMessage(VIDEO_WINDOW, "LoadVedioSeccessFromJava", "true");
            }

            @Override
            public void onLoadFailed() {
                nativeHostMessage(VIDEO_WINDOW, "LoadVedioSeccessFromJava", "false");
            }

            @Override
            public void onCompleted() {
                nativeHostMessage(VIDEO_WINDOW, "ReliveFromJava", "true");
            }

            @Override
            public void onDismissed() {
                nativeHostMessage(VIDEO_WINDOW, "ReliveFromJava", "false");
            }
        }));
    }

    public void playVedio2(int unused) { playVedio(unused); }

    private static void notice(String call) {
        Log.i(TAG, "host call " + call);
    }

    private void openMoreGames() {
        if (MORE_GAMES_URL.isEmpty()) return;
        runOnUiThread(() -> startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(MORE_GAMES_URL))));
    }

    /** Copies assets/content to the app's files folder once per installed version. */
    private void unpackContent() {
        File target = new File(getFilesDir(), "content");
        File marker = new File(target, ".version");
        try {
            Os.setenv("RL_RESOURCES", new File(target, "Resources").getPath(), true);
        } catch (ErrnoException e) {
            Log.e(TAG, "cannot name the resources folder: " + e);
        }
        String version;
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            version = info.versionCode + "-" + info.lastUpdateTime;
        } catch (Exception e) {
            version = "unknown";
        }
        if (version.equals(readText(marker))) return;
        try {
            copyTree(getAssets(), "content", target);
            try (OutputStream out = new FileOutputStream(marker)) {
                out.write(version.getBytes("UTF-8"));
            }
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the content: " + e);
        }
    }

    private static void copyTree(AssetManager assets, String path, File to) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            File parent = to.getParentFile();
            if (parent != null) parent.mkdirs();
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(to)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            }
            return;
        }
        to.mkdirs();
        for (String child : children) copyTree(assets, path + "/" + child, new File(to, child));
    }

    private static String readText(File file) {
        try (InputStream in = new java.io.FileInputStream(file)) {
            byte[] bytes = new byte[256];
            int n = in.read(bytes);
            return n > 0 ? new String(bytes, 0, n, "UTF-8") : "";
        } catch (IOException e) {
            return "";
        }
    }
}
