package com.rumblelane.game;

import android.app.Activity;

/**
 * A rewarded video for the revive after the hero's death. An advertising network's
 * adapter implements it; without one, {@link #NONE} shows nothing, says it has nothing,
 * and the game then offers no revive.
 */
public interface VideoAd {
    /** What became of one request; called on the UI thread. */
    interface Listener {
        void onLoaded();

        void onLoadFailed();

        /** Watched to the end: the revive is earned. */
        void onCompleted();

        /** Closed before the end. */
        void onDismissed();
    }

    /** Whether a video can be shown at all (asked before the revive is offered). */
    boolean isAvailable();

    /** Loads and shows one video, telling the listener how it went. */
    void show(Activity activity, Listener listener);

    VideoAd NONE = new VideoAd() {
        @Override
        public boolean isAvailable() {
            return false;
        }

        @Override
        public void show(Activity activity, Listener listener) {
            listener.onLoadFailed();
        }
    };
}
