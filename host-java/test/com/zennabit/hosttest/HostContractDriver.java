package com.zennabit.hosttest;

import com.zennabit.engine.EngineRenderer;
import com.zennabit.wheelora.HostCalls;
import com.zennabit.wheelora.Wheelora;
import java.io.DataInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Starts libwheelora.so in this JVM as the Android host does and checks the host contract: the
 * launch's video request, the entry points, the key answers, pause and resume, the scene
 * description, the snapshot and the close-app answers. In the gles mode the driver first makes a GL
 * context current on its thread (GlContext), as an Android host's renderer thread has one, and
 * checks that the library draws with it, survives its loss and takes a new one.
 *
 * <p>Usage: HostContractDriver --lib PATH --work DIR [--assets DIR] [--mode full|no-video|gles]. The
 * library is loaded with System.loadLibrary, so its folder must be on java.library.path. In the
 * no-video mode the classpath holds a Wheelora class without playVideo. Prints "N passed, N failed"
 * and exits with 1 when anything failed.
 */
public final class HostContractDriver {
    private static final float FRAME = 1f / 60f;
    private static final String FOUND = "jni:\u6b64\u51fd\u6570\u5b58\u5728";
    private static final String MISSING = "jni:\u6b64\u51fd\u6570\u4e0d\u5b58\u5728";
    private static final String DONE = "jni-java\u51fd\u6570\u6267\u884c\u5b8c\u6bd5";

    private int passed;
    private int failed;
    private final StringBuilder log = new StringBuilder();

    public static void main(String[] args) throws Exception {
        String lib = null, work = null, assets = null, mode = "full";
        for (int i = 0; i + 1 < args.length; i += 2) {
            switch (args[i]) {
                case "--lib": lib = args[i + 1]; break;
                case "--work": work = args[i + 1]; break;
                case "--assets": assets = args[i + 1]; break;
                case "--mode": mode = args[i + 1]; break;
                default: throw new IllegalArgumentException("unknown option " + args[i]);
            }
        }
        if (lib == null || work == null) {
            System.err.println("usage: HostContractDriver --lib PATH --work DIR [--assets DIR] [--mode full|no-video|gles]");
            System.exit(2);
        }
        HostContractDriver d = new HostContractDriver();
        File workDir = new File(work);
        workDir.mkdirs();
        // Loaded by name, as the activity loads it: the JVM finds it on java.library.path.
        String file = new File(lib).getName();
        if (!file.startsWith("lib") || !file.endsWith(".so")) {
            System.err.println("--lib must name a lib<name>.so file: " + lib);
            System.exit(2);
        }
        System.loadLibrary(file.substring(3, file.length() - 3));
        if (mode.equals("no-video")) d.runWithoutPlayVideo(workDir, assets);
        else if (mode.equals("gles")) d.runWithGlContext(workDir, assets);
        else d.runFullHost(workDir, assets);
        System.out.println(d.passed + " passed, " + d.failed + " failed");
        System.exit(d.failed == 0 ? 0 : 1);
    }

    // --- The host with every method ------------------------------------------------------------

    private void runFullHost(File work, String assets) throws IOException {
        takeLog();
        check("JNI_OnLoad handed the VM to the bridge", log.toString().contains("JNI_OnLoad"));

        // Calls before the renderer start do nothing harmful.
        EngineRenderer.nativeStep(FRAME);
        EngineRenderer.nativeTouchesBegin(1, 10, 10);
        check("not running before nativeInit", !EngineRenderer.nativeIsRunning());
        check("nothing called on the host before nativeInit", HostCalls.all().isEmpty());

        setPaths(assets, new File(work, "data"));
        takeLog();
        EngineRenderer.nativeInit(1024, 768);
        String launch = takeLog();
        List<String> calls = HostCalls.take();
        check("the launch asks for video 20 once", calls.equals(Arrays.asList("playVideo(20)")),
                calls.toString());
        int found = launch.indexOf(FOUND), done = launch.indexOf(DONE);
        check("the launch logs the found line, then the done line",
                found >= 0 && done > found && !launch.contains(MISSING), launch);
        check("running after nativeInit", EngineRenderer.nativeIsRunning());

        String d = EngineRenderer.nativeDescribeScene();
        check("no scene before nativeCallback", d.contains("\"scene\": null") || d.contains("\"scene\":null"), d);
        check("the description says noBorder at 1024 x 768",
                d.matches("(?s).*\"policy\": ?\"noBorder\".*") && numberField(d, "frameWidth") == 1024
                        && numberField(d, "frameHeight") == 768, d);
        steps(120);
        check("still no scene two seconds later", sceneIsNull(EngineRenderer.nativeDescribeScene()));
        double t = numberField(EngineRenderer.nativeDescribeScene(), "time");
        check("the clock counts stepped frames", Math.abs(t - 120 * FRAME) < FRAME / 2, "time " + t);

        Wheelora.nativeCallback();
        steps(2);
        d = EngineRenderer.nativeDescribeScene();
        check("nativeCallback runs the first scene", !sceneIsNull(d), d);
        String sceneClass = sceneClass(d);
        check("the scene has a class name", sceneClass != null && !sceneClass.isEmpty(), d);

        Wheelora.nativeCallback();
        steps(2);
        check("a second nativeCallback is logged and ignored",
                sceneClass(EngineRenderer.nativeDescribeScene()).equals(sceneClass)
                        && takeLog().contains("nativeCallback"));

        File shot = new File(work, "first-scene.png");
        shot.delete();
        check("snapshot writes a PNG", EngineRenderer.nativeSnapshot(shot.getPath()) && isPng(shot, 1024, 768));
        check("snapshot into a missing folder answers false",
                !EngineRenderer.nativeSnapshot(new File(work, "no/such/dir/x.png").getPath()));
        File unicodeShot = new File(work, "shot-\uD83D\uDE8C-\u8f66.png");
        unicodeShot.delete();
        check("snapshot paths keep characters beyond U+FFFF",
                EngineRenderer.nativeSnapshot(unicodeShot.getPath()) && unicodeShot.isFile());

        // The re-created drawing context: no new application, no video, the scene stays.
        HostCalls.take();
        takeLog();
        EngineRenderer.nativeInit(1024, 768);
        steps(2);
        calls = HostCalls.take();
        String reinit = takeLog();
        check("a second nativeInit asks for no video", calls.isEmpty(), calls.toString());
        check("a second nativeInit logs no launch", !reinit.contains(FOUND) && !reinit.contains(DONE), reinit);
        check("a second nativeInit rebuilds the drawing context and makes no application",
                reinit.contains("re-created") && !reinit.contains("first start")
                        && !reinit.contains("second application"), reinit);
        check("a second nativeInit keeps the running scene",
                sceneClass.equals(sceneClass(EngineRenderer.nativeDescribeScene())));
        check("the re-created context still draws",
                EngineRenderer.nativeSnapshot(shot.getPath()) && isPng(shot, 1024, 768));

        takeLog();
        check("without a GL context on its thread the library draws on the software surface",
                !log.toString().contains("GlesBackend"), log.toString());

        checkKeys();
        checkPauseAndResume();
        checkBadInput();
        checkAnalyticsCalls();

        // The end of a story video: the story position is still 0, so its first game comes.
        takeLog();
        Wheelora.nativeSetTouch();
        Wheelora.nativeChangeScene();
        steps(2);
        d = EngineRenderer.nativeDescribeScene();
        check("nativeChangeScene at story position 0 shows the mouse game",
                "MouseGameScene".equals(sceneClass(d)), d);
        check("nativeChangeScene logs the story position", takeLog().contains("story position 0"));

        // Closing: cancel changes nothing, close ends the director at its next frame.
        String before = sceneClass(EngineRenderer.nativeDescribeScene());
        HostCalls.take();
        Wheelora.nativecancleCloseApp();
        steps(3);
        check("nativecancleCloseApp keeps the engine running", EngineRenderer.nativeIsRunning());
        check("nativecancleCloseApp keeps the scene", before.equals(sceneClass(EngineRenderer.nativeDescribeScene())));
        check("nativecancleCloseApp calls nothing on the host", HostCalls.take().isEmpty());
        Wheelora.nativecloseApp();
        steps(2);
        check("nativecloseApp ends the director", !EngineRenderer.nativeIsRunning());
        EngineRenderer.nativeStep(FRAME);
        EngineRenderer.nativeKeyDown(66);
        Wheelora.nativeCallback();
        EngineRenderer.nativeDescribeScene();
        check("entry points after the end do no harm", !EngineRenderer.nativeIsRunning());
    }

    private void checkKeys() {
        List<Integer> mapped = new ArrayList<>(Arrays.asList(4, 19, 20, 21, 22, 23, 66, 82));
        for (int k = 7; k <= 16; k++) mapped.add(k);
        List<String> wrong = new ArrayList<>();
        for (int k : mapped) {
            if (!EngineRenderer.nativeKeyDown(k)) wrong.add(k + " answered false");
            steps(1);
        }
        for (int k : new int[] {24, 25, 0, 3, 17, 67, 1000, -1}) {
            if (EngineRenderer.nativeKeyDown(k)) wrong.add(k + " answered true");
        }
        check("mapped keys answer true, others false", wrong.isEmpty(), wrong.toString());
        // The keys may have moved the game on; the close-app request is the host's to answer.
        steps(60);
        HostCalls.take();
    }

    private void checkPauseAndResume() {
        EngineRenderer.nativeTakeSoundLog();
        EngineRenderer.nativeOnPause();
        steps(10);
        EngineRenderer.nativeOnResume();
        steps(2);
        String sound = EngineRenderer.nativeTakeSoundLog();
        int pause = sound.indexOf("\"pauseBackgroundMusic\""), resume = sound.indexOf("\"resumeBackgroundMusic\"");
        check("pause and resume reach the background music, in order", pause >= 0 && resume > pause, sound);
        boolean jsonLines = true;
        for (String line : sound.split("\n")) {
            if (line.isEmpty()) continue;
            if (!line.startsWith("{") || !line.endsWith("}") || !line.contains("\"op\"") || !line.contains("\"t\"")) jsonLines = false;
        }
        check("the sound log is JSON lines", jsonLines, sound);
        check("running again after resume", EngineRenderer.nativeIsRunning());
    }

    private void checkBadInput() {
        takeLog();
        EngineRenderer.nativeTouchesMove(new int[] {99}, new float[] {5}, new float[] {5});
        EngineRenderer.nativeTouchesEnd(98, 5, 5);
        EngineRenderer.nativeTouchesCancel(new int[] {97, 96}, new float[] {1}, new float[] {1, 2});
        EngineRenderer.nativeTouchesMove(null, null, null);
        EngineRenderer.nativeStep(-1f);
        EngineRenderer.nativeStep(Float.NaN);
        EngineRenderer.nativeStep(1000f);
        String l = takeLog();
        check("touches with unknown ids are logged", l.contains("99") && l.contains("98"), l);
        check("bad dt values are logged", l.contains("1000"), l);
        check("the engine survives bad input", EngineRenderer.nativeIsRunning());
        // A touch that begins and ends where nothing is under it.
        EngineRenderer.nativeTouchesBegin(5, 2, 2);
        EngineRenderer.nativeTouchesMove(new int[] {5}, new float[] {3}, new float[] {3});
        EngineRenderer.nativeTouchesEnd(5, 3, 3);
        steps(60);
        HostCalls.take();
    }

    private void checkAnalyticsCalls() {
        List<String> bad = new ArrayList<>();
        Pattern p = Pattern.compile("sendAnalyticsMeg\\(\"[^\"]+\", [012]\\)");
        for (String c : HostCalls.all())
            if (c.startsWith("sendAnalyticsMeg") && !p.matcher(c).matches()) bad.add(c);
        check("analytics reports carry a name and a kind 0 to 2", bad.isEmpty(), bad.toString());
    }

    // --- The host without playVideo --------------------------------------------------------------

    private void runWithoutPlayVideo(File work, String assets) {
        setPaths(assets, new File(work, "data"));
        takeLog();
        EngineRenderer.nativeInit(1024, 768);
        String launch = takeLog();
        int missing = launch.indexOf(MISSING), done = launch.indexOf(DONE);
        check("a host without playVideo gets the missing line, then the done line",
                missing >= 0 && done > missing && !launch.contains(FOUND), launch);
        check("nothing is called on the host", HostCalls.all().isEmpty(), HostCalls.all().toString());
        steps(300);
        check("no scene runs without nativeCallback", sceneIsNull(EngineRenderer.nativeDescribeScene()));
        Wheelora.nativeCallback();
        steps(2);
        check("nativeCallback still runs the first scene", !sceneIsNull(EngineRenderer.nativeDescribeScene()));
        Wheelora.nativecloseApp();
        steps(2);
        check("nativecloseApp ends the director", !EngineRenderer.nativeIsRunning());
    }

    // --- The host with a GL context current on its renderer thread ------------------------------

    private void runWithGlContext(File work, String assets) throws Exception {
        takeLog();
        if (!GlContext.makeCurrent(1024, 768)) {
            check("the test host makes an EGL context current", false);
            return;
        }
        setPaths(assets, new File(work, "data"));
        EngineRenderer.nativeInit(1024, 768);
        String start = takeLog();
        check("with a current context nativeInit draws with OpenGL ES", start.contains("GlesBackend: drawing"), start);
        check("the launch asks for video 20", HostCalls.take().equals(Arrays.asList("playVideo(20)")));
        Wheelora.nativeCallback();
        steps(120);
        String sceneClass = sceneClass(EngineRenderer.nativeDescribeScene());
        check("the first scene runs", sceneClass != null);
        EngineRenderer.nativeStep(0);
        File before = new File(work, "before.png");
        check("a snapshot reads the GL frame back", EngineRenderer.nativeSnapshot(before.getPath()) && isPng(before, 1024, 768));

        // A call from a thread without the context draws nothing, says so once and does no harm.
        takeLog();
        Thread other = new Thread(() -> { EngineRenderer.nativeStep(0); EngineRenderer.nativeStep(0); });
        other.start();
        other.join();
        String l = takeLog();
        int lines = l.split("not current on this thread", -1).length - 1;
        check("a frame from another thread is logged once", lines == 1, l);
        check("the engine survives it", EngineRenderer.nativeIsRunning());

        // The context is lost between frames, then the host makes a new one and starts the
        // renderer again: the next frame is the frame before the loss.
        GlContext.destroy();
        EngineRenderer.nativeStep(0);
        check("a frame without a context does no harm", EngineRenderer.nativeIsRunning());
        check("the test host makes a new context current", GlContext.makeCurrent(1024, 768));
        takeLog();
        HostCalls.take();
        EngineRenderer.nativeInit(1024, 768);
        String reinit = takeLog();
        check("the new context is drawn with OpenGL ES again", reinit.contains("GlesBackend: drawing"), reinit);
        check("the renderer start re-creates the context and launches nothing",
                reinit.contains("re-created") && !reinit.contains("first start") && HostCalls.take().isEmpty(), reinit);
        check("the running scene goes on", sceneClass != null && sceneClass.equals(sceneClass(EngineRenderer.nativeDescribeScene())));
        EngineRenderer.nativeStep(0);
        File after = new File(work, "after.png");
        check("the new context draws", EngineRenderer.nativeSnapshot(after.getPath()) && isPng(after, 1024, 768));
        check("the frame after the re-creation is the frame before the loss",
                Arrays.equals(Files.readAllBytes(before.toPath()), Files.readAllBytes(after.toPath())));
        Wheelora.nativecloseApp();
        steps(2);
        check("nativecloseApp ends the director", !EngineRenderer.nativeIsRunning());
        GlContext.destroy();
    }

    // --- Helpers ---------------------------------------------------------------------------------

    private void setPaths(String assets, File data) {
        data.mkdirs();
        String root = assets != null && new File(assets).isDirectory() ? assets : data.getPath();
        EngineRenderer.nativeSetPaths(root, data.getPath());
    }

    private static void steps(int n) {
        for (int i = 0; i < n; i++) EngineRenderer.nativeStep(FRAME);
    }

    private String takeLog() {
        String s = EngineRenderer.nativeTakeLog();
        log.append(s);
        return s;
    }

    private void check(String what, boolean ok) {
        check(what, ok, null);
    }

    private void check(String what, boolean ok, String detail) {
        if (ok) {
            passed++;
            System.out.println("ok   " + what);
        } else {
            failed++;
            System.out.println("FAIL " + what + (detail != null ? "\n     " + detail.replace("\n", "\n     ") : ""));
        }
    }

    private static boolean sceneIsNull(String description) {
        return description.matches("(?s).*\"scene\": ?null.*");
    }

    /** The class of the running scene (the first "class" in the description), or null. */
    private static String sceneClass(String description) {
        Matcher m = Pattern.compile("\"class\": ?\"([^\"]*)\"").matcher(description);
        return m.find() ? m.group(1) : null;
    }

    private static double numberField(String json, String name) {
        Matcher m = Pattern.compile("\"" + name + "\": ?(-?[0-9.eE+-]+)").matcher(json);
        return m.find() ? Double.parseDouble(m.group(1)) : Double.NaN;
    }

    /** True when the file is a PNG of the given size (signature and IHDR). */
    private static boolean isPng(File f, int width, int height) {
        if (!f.isFile()) return false;
        try (DataInputStream in = new DataInputStream(new FileInputStream(f))) {
            byte[] sig = new byte[8];
            in.readFully(sig);
            byte[] expected = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
            if (!Arrays.equals(sig, expected)) return false;
            in.readInt();  // IHDR length
            byte[] type = new byte[4];
            in.readFully(type);
            return new String(type, "US-ASCII").equals("IHDR") && in.readInt() == width && in.readInt() == height;
        } catch (IOException e) {
            return false;
        }
    }
}
