// The bridge class the native game calls by name: static methods, looked up before every call.
package org.pocketclinic;

import java.util.Locale;

/**
 * Static entry points for the native side. Names and signatures are fixed: the library finds them
 * with JNI ("()V", "(Ljava/lang/String;)V" for the two file methods, "()Ljava/lang/String;" for
 * the language). Each forwards to the installed {@link DDJniHost}; with none installed a call does
 * nothing, and the language is the JVM's default locale's.
 */
public final class DDJni {
    private static volatile DDJniHost host;

    private DDJni() {}

    /** Installs the services (null removes them). */
    public static void setHost(DDJniHost services) {
        host = services;
    }

    public static void showExitConfirmDlg() {
        DDJniHost h = host;
        if (h != null) h.showExitConfirmDlg();
    }

    public static void showMoreApp() {
        DDJniHost h = host;
        if (h != null) h.showMoreApp();
    }

    public static void showLoadingIndicator() {
        DDJniHost h = host;
        if (h != null) h.showLoadingIndicator();
    }

    public static void hideLoadingIndicator() {
        DDJniHost h = host;
        if (h != null) h.hideLoadingIndicator();
    }

    public static void saveToAlbumWithFile(String path) {
        DDJniHost h = host;
        if (h != null) h.saveToAlbumWithFile(path);
    }

    public static void shareByEmailWithFile(String path) {
        DDJniHost h = host;
        if (h != null) h.shareByEmailWithFile(path);
    }

    /** The player's language as a language tag ("ja", "en-GB"): the texts the game loads follow it. */
    public static String currentLanguage() {
        DDJniHost h = host;
        return h != null ? h.currentLanguage() : Locale.getDefault().toLanguageTag();
    }
}
