// A Java side that lacks showExitConfirmDlg: the native side must treat the call as a no-op.
package org.pocketclinic;

public final class DDJni {
    private static volatile DDJniHost host;

    private DDJni() {}

    public static void setHost(DDJniHost services) {
        host = services;
    }

    public static void showMoreApp() {
        if (host != null) host.showMoreApp();
    }

    public static void showLoadingIndicator() {
        if (host != null) host.showLoadingIndicator();
    }

    public static void hideLoadingIndicator() {
        if (host != null) host.hideLoadingIndicator();
    }

    public static void saveToAlbumWithFile(String path) {
        if (host != null) host.saveToAlbumWithFile(path);
    }

    public static void shareByEmailWithFile(String path) {
        if (host != null) host.shareByEmailWithFile(path);
    }
}
