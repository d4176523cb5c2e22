// The native callbacks of the game's sharing services.
package org.pocketclinic;

/** Natives implemented by the game's library; callable from any Java thread. */
public final class PubShareService {
    private PubShareService() {}

    /** The album's answer to {@link DDJni#saveToAlbumWithFile}: non-zero if the picture was saved. */
    public static native void pictureDidSave(int saved);

    /** Kept for the Java side's store; the game ignores it. */
    public static native void changeTotalMoney(int money);
}
