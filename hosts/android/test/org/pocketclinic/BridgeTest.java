// Runs the game's library on a real JVM: start-up, frames, Back, the bridge calls both ways.
//
//   java -Djava.library.path=DIR -Dpocketclinic.resources=ASSETS/ -Dpocketclinic.tmp=DIR \
//        -cp CLASSES org.pocketclinic.BridgeTest MODE
//
// MODE says which Java side is on the class path: "full" (DDJni complete), "missing-method" (a DDJni
// without showExitConfirmDlg) or "missing-class" (no DDJni at all). Exit code 0 when every check holds.
package org.pocketclinic;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

public final class BridgeTest {
    private static final String COUNTER = "CAKE_PICTURE";
    private static int passed;
    private static int failed;

    private BridgeTest() {}

    private static void check(String what, boolean ok) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    private static void checkEquals(String what, Object expected, Object actual) {
        check(what + " (expected " + expected + ", got " + actual + ")", expected.equals(actual));
    }

    private static String property(String name) {
        String value = System.getProperty(name);
        if (value == null) throw new IllegalStateException("missing -D" + name);
        return value.endsWith("/") ? value : value + "/";
    }

    /** Installs the recording services through reflection, so the test also runs without DDJni. */
    private static boolean installHost(DDJniHost host) throws ReflectiveOperationException {
        Class<?> bridge;
        try {
            bridge = Class.forName("org.pocketclinic.DDJni");
        } catch (ClassNotFoundException e) {
            return false;
        }
        bridge.getMethod("setHost", DDJniHost.class).invoke(null, host);
        return true;
    }

    /** The picture counter; a missing key counts as 0. */
    private static int counter() {
        return NativeProbe.getIntegerForKey(COUNTER, 0);
    }

    private static void stepFrames(PocketClinicRenderer renderer, int frames) {
        for (int i = 0; i < frames; i++) renderer.onDrawFrame();
    }

    private static void onOtherThread(Runnable work) throws InterruptedException {
        Thread thread = new Thread(work, "callback");
        thread.start();
        thread.join();
    }

    private static List<String> list(String... items) {
        List<String> result = new ArrayList<>();
        for (String item : items) result.add(item);
        return result;
    }

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "full";
        if (mode.equals("paused-start")) {
            System.loadLibrary(System.getProperty("pocketclinic.library", "pocketclinic_test"));
            Path base = Files.createDirectories(Paths.get(property("pocketclinic.tmp")));
            Path writable = Files.createTempDirectory(base, "bridge-" + mode + "-");
            try {
                runPausedStart(writable.toString() + "/");
            } finally {
                deleteTree(writable);
            }
            System.out.println(mode + ": " + passed + " passed, " + failed + " failed");
            System.exit(failed == 0 ? 0 : 1);
        }
        boolean hasBridge = !mode.equals("missing-class");
        boolean hasExitDialog = mode.equals("full");

        Path base = Files.createDirectories(Paths.get(property("pocketclinic.tmp")));
        Path writable = Files.createTempDirectory(base, "bridge-" + mode + "-");
        try {
            run(mode, hasBridge, hasExitDialog, writable.toString() + "/");
        } finally {
            deleteTree(writable);
        }
        System.out.println(mode + ": " + passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    private static void run(String mode, boolean hasBridge, boolean hasExitDialog, String writable) throws Exception {
        System.loadLibrary(System.getProperty("pocketclinic.library", "pocketclinic_test"));
        RecordingHost host = new RecordingHost();
        checkEquals("DDJni on the class path", hasBridge, installHost(host));
        Thread renderThread = Thread.currentThread();

        // First surface: the game starts in a 320-unit-wide design space and shows the title.
        FakeAccelerometer accelerometer = new FakeAccelerometer();
        PocketClinicRenderer renderer =
            new PocketClinicRenderer(property("pocketclinic.resources"), writable, accelerometer);
        renderer.onSurfaceCreated(640, 960);
        checkEquals("accelerometer once the game starts", list("start"), accelerometer.takeEvents());
        checkEquals("delegates after start", 1, NativeProbe.delegatesCreated());
        float[] win = NativeProbe.winSize();
        check("design space 320 x 480 on 640 x 960 (got " + win[0] + " x " + win[1] + ")",
              Math.abs(win[0] - 320f) < 1e-3f && Math.abs(win[1] - 480f) < 1e-3f);
        long title = NativeProbe.runningScene();
        check("a scene runs after start", title != 0);
        // The host's session took the app's folder for this one game, as every host's does.
        check("the data folder is locked by the game", Files.exists(Paths.get(writable, "pocket-clinic.lock")));
        stepFrames(renderer, 10);
        checkEquals("bridge calls while starting", list(), host.takeCalls());

        // The language is the Java side's answer; without the method (or without DDJni) English.
        boolean answersLanguage = mode.equals("full");
        // Android's language numbers know no Japanese: a Japanese device plays in English.
        host.language = "ja-JP";
        checkEquals("language of ja-JP", 0, NativeProbe.language());
        checkEquals("the texts loaded for it", "Stamp", NativeProbe.text("Stamp"));
        host.language = "de-AT";
        checkEquals("language of de-AT", answersLanguage ? 5 : 0, NativeProbe.language());
        host.language = null;
        checkEquals("a null language", 0, NativeProbe.language());
        host.language = "ja";
        host.throwFrom = "currentLanguage";
        boolean languageEscaped = false;
        try {
            checkEquals("a throwing language call", 0, NativeProbe.language());
        } catch (RuntimeException e) {
            languageEscaped = true;
        }
        host.throwFrom = null;
        check("an exception from currentLanguage stays on the Java side", !languageEscaped);
        check("the language asked of the host only when DDJni has the method",
              (host.languageAsked > 0) == answersLanguage);

        // Back asks for the exit dialog; Menu does nothing. A missing method or class is a no-op:
        // a Java exception left pending would be thrown right here.
        renderer.handleKeyDown(PocketClinicRenderer.KEYCODE_BACK);
        stepFrames(renderer, 1);
        checkEquals("calls after Back", hasExitDialog ? list("showExitConfirmDlg") : list(), host.takeCalls());
        renderer.handleKeyDown(PocketClinicRenderer.KEYCODE_MENU);
        stepFrames(renderer, 1);
        checkEquals("calls after Menu", list(), host.takeCalls());

        renderer.handleActionDown(0, 320f, 480f);
        renderer.handleActionMove(0, 330f, 470f);
        renderer.handleActionUp(0, 330f, 470f);
        renderer.handleActionDown(1, 10f, 10f);
        renderer.handleActionCancel(1, 10f, 10f);
        stepFrames(renderer, 2);
        checkEquals("calls after touches", list(), host.takeCalls());

        // The other wrappers, with their arguments, on the rendering thread.
        String mail = writable + "screen.png";
        NativeProbe.callWrapper("showMoreApp", null);
        NativeProbe.callWrapper("showLoadingIndicator", null);
        NativeProbe.callWrapper("hideLoadingIndicator", null);
        NativeProbe.callWrapper("shareByEmailWithFile", mail);
        boolean onRenderThread;
        synchronized (host) {
            onRenderThread = host.callThreads.stream().allMatch(t -> t == renderThread);
        }
        check("bridge calls come on the rendering thread", onRenderThread);
        checkEquals("wrapper calls",
                    hasBridge ? list("showMoreApp", "showLoadingIndicator", "hideLoadingIndicator",
                                     "shareByEmailWithFile:" + mail)
                              : list(),
                    host.takeCalls());

        // A Java method that throws: the exception stays on the Java side of the call.
        host.throwFrom = "showMoreApp";
        boolean escaped = false;
        try {
            NativeProbe.callWrapper("showMoreApp", null);
            NativeProbe.callWrapper("showLoadingIndicator", null);
        } catch (RuntimeException e) {
            escaped = true;
        }
        host.throwFrom = null;
        check("an exception thrown by DDJni does not reach the game's caller", !escaped);
        checkEquals("calls around a throwing method", hasBridge ? list("showMoreApp", "showLoadingIndicator") : list(),
                    host.takeCalls());

        // Album: the first picture of a fresh install is 0.png; the answer arrives on another thread.
        checkEquals("counter on a fresh install", 0, counter());
        String picture = writable + "0.png";
        NativeProbe.callWrapper("saveToAlbumWithFile", picture);
        host.joinAnswers();
        checkEquals("calls after album save", hasBridge ? list("saveToAlbumWithFile:" + picture) : list(),
                    host.takeCalls());
        checkEquals("counter after the album's answer", hasBridge ? 1 : 0, counter());

        host.albumAnswer = 0;
        NativeProbe.callWrapper("saveToAlbumWithFile", picture);
        host.joinAnswers();
        host.takeCalls();
        int saved = counter();
        checkEquals("counter after a failed save", hasBridge ? 1 : 0, saved);

        onOtherThread(() -> PubShareService.pictureDidSave(0));
        checkEquals("counter after pictureDidSave(0)", saved, counter());
        onOtherThread(() -> PubShareService.pictureDidSave(1));
        checkEquals("counter after pictureDidSave(1)", saved + 1, counter());

        // Answers racing on several threads are each counted once.
        Thread[] racers = new Thread[4];
        for (int i = 0; i < racers.length; i++) {
            racers[i] = new Thread(() -> {
                for (int n = 0; n < 25; n++) PubShareService.pictureDidSave(1);
            });
            racers[i].start();
        }
        for (Thread racer : racers) racer.join();
        checkEquals("counter after 100 racing answers", saved + 101, counter());

        PubShareService.changeTotalMoney(50);
        checkEquals("changeTotalMoney touches nothing", saved + 101, counter());

        // Background and back: the frame loop stops and restarts.
        renderer.handleOnPause();
        check("frame loop stopped in the background", !NativeProbe.isAnimating());
        renderer.handleOnResume();
        check("frame loop running in the foreground", NativeProbe.isAnimating());
        checkEquals("accelerometer over a pause", list("stop", "start"), accelerometer.takeEvents());
        stepFrames(renderer, 2);

        // The surface turns to another shape: the size reaches the scene runner, the title on screen is
        // shown whole in its own design space, and the game goes on; then back again.
        renderer.onSurfaceChanged(720, 1280);
        float[] frame = NativeProbe.frameSize();
        check("frame 720 x 1280 after the resize (got " + frame[0] + " x " + frame[1] + ")",
              frame[0] == 720f && frame[1] == 1280f);
        win = NativeProbe.winSize();
        check("the running title keeps 320 x 480 (got " + win[0] + " x " + win[1] + ")",
              Math.abs(win[0] - 320f) < 1e-3f && Math.abs(win[1] - 480f) < 1e-3f);
        checkEquals("running scene after the resize", title, NativeProbe.runningScene());
        stepFrames(renderer, 3);
        renderer.onSurfaceChanged(640, 960);
        frame = NativeProbe.frameSize();
        check("frame 640 x 960 again", frame[0] == 640f && frame[1] == 960f);
        stepFrames(renderer, 2);

        // A re-created GL context: restored and announced, the same game goes on.
        int announced = NativeProbe.comeToForegroundCount();
        renderer.onSurfaceCreated(640, 960);
        checkEquals("delegates after a second init", 1, NativeProbe.delegatesCreated());
        checkEquals("running scene after a second init", title, NativeProbe.runningScene());
        checkEquals("come-to-foreground notices", announced + 1, NativeProbe.comeToForegroundCount());
        stepFrames(renderer, 5);

        // A context really lost: the next surface gets a new one and the game is restored in it.
        renderer.handleOnPause();
        NativeProbe.loseGLContext();
        renderer.onSurfaceCreated(640, 960);
        checkEquals("accelerometer while a new surface comes in the background", list("stop"),
                    accelerometer.takeEvents());
        renderer.handleOnResume();
        checkEquals("accelerometer after the resume", list("start"), accelerometer.takeEvents());
        checkEquals("delegates after a lost context", 1, NativeProbe.delegatesCreated());
        checkEquals("running scene after a lost context", title, NativeProbe.runningScene());
        checkEquals("come-to-foreground notices after a lost context", announced + 2,
                    NativeProbe.comeToForegroundCount());
        stepFrames(renderer, 5);
        renderer.handleKeyDown(PocketClinicRenderer.KEYCODE_BACK);
        checkEquals("calls after Back, second context", hasExitDialog ? list("showExitConfirmDlg") : list(),
                    host.takeCalls());

        checkAccelerometer(renderer, accelerometer);
    }

    /** The activity paused before its first surface: the game starts paused, and resumes when asked. */
    private static void runPausedStart(String writable) throws Exception {
        installHost(new RecordingHost());
        FakeAccelerometer accelerometer = new FakeAccelerometer();
        PocketClinicRenderer renderer =
            new PocketClinicRenderer(property("pocketclinic.resources"), writable, accelerometer);
        renderer.handleOnPause();
        renderer.onSurfaceChanged(640, 960); // before the game: nothing to lay out yet
        // Input and frames before the first surface have no game to reach, and break nothing.
        renderer.handleActionDown(0, 10f, 10f);
        renderer.handleActionUp(0, 10f, 10f);
        checkEquals("Back before the game is not taken", false, renderer.handleKeyDown(PocketClinicRenderer.KEYCODE_BACK));
        renderer.onDrawFrame();
        check("no scene before the first surface", NativeProbe.runningScene() == 0);
        renderer.onSurfaceCreated(640, 960);
        check("a scene runs after a paused start", NativeProbe.runningScene() != 0);
        check("the frame loop stays stopped: the pause was kept", !NativeProbe.isAnimating());
        checkEquals("no accelerometer while paused", list(), accelerometer.takeEvents());
        renderer.handleOnResume();
        check("the frame loop runs after the resume", NativeProbe.isAnimating());
        checkEquals("accelerometer after the resume", list("start"), accelerometer.takeEvents());
        stepFrames(renderer, 3);
    }

    private static boolean near(float[] actual, float x, float y, float z) {
        return Math.abs(actual[0] - x) < 1e-4f && Math.abs(actual[1] - y) < 1e-4f && Math.abs(actual[2] - z) < 1e-4f;
    }

    private static String show(float[] v) {
        return "(" + v[0] + ", " + v[1] + ", " + v[2] + ")";
    }

    /** Samples from the sensor's thread reach the engine at the next frame; a jolt reaches a scene. */
    private static void checkAccelerometer(PocketClinicRenderer renderer, FakeAccelerometer accelerometer)
        throws InterruptedException {
        float[] faceUp = AccelerometerSource.fromSensorValues(new float[] {0f, 0f, AccelerometerSource.STANDARD_GRAVITY});
        check("a sensor reading face up is (0, 0, -1) g, got " + show(faceUp), near(faceUp, 0f, 0f, -1f));
        float[] tilted = AccelerometerSource.fromSensorValues(new float[] {4.903325f, -9.80665f, 0f});
        check("a tilted sensor reading in g, got " + show(tilted), near(tilted, -0.5f, 1f, 0f));

        accelerometer.emit(0.25f, -0.5f, -1f);
        check("a sample waits for the frame", !near(NativeProbe.lastAcceleration(), 0.25f, -0.5f, -1f));
        stepFrames(renderer, 1);
        float[] got = NativeProbe.lastAcceleration();
        check("a sample reaches the engine, got " + show(got), near(got, 0.25f, -0.5f, -1f));

        // The game's shake sprite, armed in a scene of its own, sees a jolt and only a jolt.
        NativeProbe.showShakeScene();
        stepFrames(renderer, 2);
        accelerometer.emit(0f, 0f, -1f);
        stepFrames(renderer, 3);
        checkEquals("shakes at rest", 0, NativeProbe.shakesSeen());
        accelerometer.emit(2f, 0f, -1f);
        stepFrames(renderer, 1);
        accelerometer.emit(-2f, 0f, -1f);
        stepFrames(renderer, 1);
        accelerometer.emit(0f, 0f, -1f);
        stepFrames(renderer, 1);
        checkEquals("shakes after a jolt", 1, NativeProbe.shakesSeen());

        // In the background the sensor is off, and a late sample is dropped.
        renderer.handleOnPause();
        accelerometer.emit(2f, 0f, -1f);
        renderer.handleOnResume();
        stepFrames(renderer, 1);
        got = NativeProbe.lastAcceleration();
        check("a sample from the background reached the engine: " + show(got), near(got, 0f, 0f, -1f));
        checkEquals("accelerometer over the last pause", list("stop", "start"), accelerometer.takeEvents());
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
