// A DDJniHost that records every call, and answers album saves from a thread of its own.
package org.pocketclinic;

import java.util.ArrayList;
import java.util.List;

final class RecordingHost implements DDJniHost {
    /** "method" or "method:argument", in call order. */
    final List<String> calls = new ArrayList<>();
    /** The Java thread each call came on. */
    final List<Thread> callThreads = new ArrayList<>();
    /** The threads that answered album saves; joined by the test. */
    final List<Thread> answerThreads = new ArrayList<>();
    volatile int albumAnswer = 1;
    /** A method name whose calls throw after being recorded, or null. */
    volatile String throwFrom;
    /** What currentLanguage answers; asked often, so counted apart from the calls. */
    volatile String language = "en";
    volatile int languageAsked;

    private void record(String call) {
        synchronized (this) {
            calls.add(call);
            callThreads.add(Thread.currentThread());
        }
        if (throwFrom != null && call.startsWith(throwFrom)) throw new IllegalStateException("thrown by " + call);
    }

    @Override public void showExitConfirmDlg() { record("showExitConfirmDlg"); }
    @Override public void showMoreApp() { record("showMoreApp"); }
    @Override public void showLoadingIndicator() { record("showLoadingIndicator"); }
    @Override public void hideLoadingIndicator() { record("hideLoadingIndicator"); }
    @Override public void shareByEmailWithFile(String path) { record("shareByEmailWithFile:" + path); }

    @Override
    public String currentLanguage() {
        languageAsked++;
        if ("currentLanguage".equals(throwFrom)) throw new IllegalStateException("thrown by currentLanguage");
        return language;
    }

    @Override
    public void saveToAlbumWithFile(String path) {
        record("saveToAlbumWithFile:" + path);
        // As the real album does: the answer comes later, on another thread, and nothing waits.
        final int answer = albumAnswer;
        Thread answerer = new Thread(() -> PubShareService.pictureDidSave(answer), "album-answer");
        synchronized (this) {
            answerThreads.add(answerer);
        }
        answerer.start();
    }

    synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        callThreads.clear();
        return taken;
    }

    void joinAnswers() throws InterruptedException {
        List<Thread> threads;
        synchronized (this) {
            threads = new ArrayList<>(answerThreads);
            answerThreads.clear();
        }
        for (Thread t : threads) t.join();
    }
}
