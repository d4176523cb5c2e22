// What the app's activity does for the game: dialogs, the album, mail, the busy indicator.
package org.pocketclinic;

import java.util.Locale;

/**
 * The operating-system services behind {@link DDJni}. The activity installs one with
 * {@link DDJni#setHost}. Every method is called on the game's rendering thread and must not block
 * it: work that needs the UI thread is posted there.
 */
public interface DDJniHost {
    /** Asks the player whether to quit, and quits if confirmed. */
    void showExitConfirmDlg();

    /** Shows the maker's other apps. */
    void showMoreApp();

    void showLoadingIndicator();

    void hideLoadingIndicator();

    /**
     * Copies the PNG file at the absolute {@code path} into the photo album, then reports the
     * outcome with {@link PubShareService#pictureDidSave} (1 saved, 0 not), from any thread.
     */
    void saveToAlbumWithFile(String path);

    /** Opens a mail composer with the file at the absolute {@code path} attached. */
    void shareByEmailWithFile(String path);

    /**
     * The player's language as a language tag; by default the device's (the default locale's).
     * Asked when the game loads its texts and when it words a grown-ups' question.
     */
    default String currentLanguage() {
        return Locale.getDefault().toLanguageTag();
    }
}
