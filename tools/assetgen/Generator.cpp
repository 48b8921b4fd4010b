/*
 * Turns a manifest into a folder of finished assets through lists of tasks that several threads
 * work off. Generator::run loads the manifest, cuts the puzzles as a first batch, then queues a
 * task for each atlas, sound, plain picture, layout and particle and runs these as a second batch.
 * Speech is synthesised in between on the calling thread, so its tasks only encode samples. The
 * tasks write to one report under a mutex and read the manifest and the cuts, which must not
 * change meanwhile. The names collected while queueing decide which files stay in the folder.
 */
#include "Generator.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "AtlasWriter.h"
#include "AudioWriter.h"
#include "ImageWriter.h"
#include "LayoutWriter.h"
#include "Manifest.h"
#include "ParticleWriter.h"
#include "PuzzleCutter.h"
#include "RecipeBook.h"
#include "SoundSynth.h"
#include "SpeechSynth.h"

namespace assetgen {

namespace {

// The length is tested first because the subtraction is unsigned: a 1-letter name with a 4-letter
// tail would wrap round to a huge offset. Case counts, so ".MP3" does not match ".mp3".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs the tasks on `threads` workers; each task reports its own errors.
void runAll(const std::vector<std::function<void()>>& tasks, int threads) {
    // Each next++ hands an index to exactly one worker, so no task runs twice and a worker that
    // finishes early takes the next one.
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        for (size_t i = next++; i < tasks.size(); i = next++) tasks[i]();
        // Each thread has its own font map for the text; let it go with the thread.
        pango_cairo_font_map_set_default(nullptr);
    };
    std::vector<std::thread> pool;
    // The caller works too, so the pool gets one thread fewer: for 4 threads, three are started.
    // With 1, the tasks run in list order on the caller.
    for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    // The workers hold the task list and the counter by reference, so they must all end before
    // this function returns.
    for (auto& t : pool) t.join();
}

// Speaks one "speak" sound.
bool speakSound(const Sound& s, std::vector<int16_t>& samples, std::string& error) {
    // Mandarin syllables come out slow at the English rate; speak them a little faster.
    const std::string voice = s.args.str("voice", "en");
    // A rate given in the manifest overrides both defaults.
    const int wpm = s.args.integer("rate", voice == "cmn" ? 165 : 140);
    if (!SpeechSynth::speak(voice, s.args.str("text"), s.args.integer("pitch", 55), wpm, samples,
                            error)) {
        error = s.name + ": " + error;
        return false;
    }
    return true;
}

// Makes and writes one sound; speech comes ready-made in `spoken`.
bool makeSound(const Sound& s, const std::vector<int16_t>* spoken, const std::string& out,
               std::string& error) {
    std::vector<int16_t> samples;
    int rate = SoundSynth::kRate;
    if (s.recipe == "speak") {
        // Speech cannot be made here, since this runs on a worker; the caller must have filled the
        // samples beforehand.
        if (!spoken) {
            error = s.name + ": not spoken";
            return false;
        }
        samples = *spoken;
        // Speech has its own sample rate, and the writer must be given the one the samples were
        // made at, or the sound plays at the wrong speed and pitch.
        rate = SpeechSynth::kRate;
    } else if (s.recipe == "effect") {
        if (!SoundSynth::effect(s.args.str("name"), samples)) {
            error = s.name + ": unknown effect '" + s.args.str("name") + "'";
            return false;
        }
    } else if (s.recipe == "music") {
        if (!SoundSynth::music(s.args.str("tune"), s.args.num("seconds", 16), samples)) {
            error = s.name + ": unknown tune '" + s.args.str("tune") + "'";
            return false;
        }
    } else {
        error = s.name + ": unknown sound recipe '" + s.recipe + "'";
        return false;
    }
    const std::string path = out + "/" + s.name;
    if (endsWith(s.name, ".mp3")) return AudioWriter::writeMp3(path, samples, rate, error);
    if (endsWith(s.name, ".wav")) return AudioWriter::writeWav(path, samples, rate, error);
    error = s.name + ": sounds are .mp3 or .wav";
    return false;
}

}  // namespace

Generator::Generator(std::string srcDir, std::string outDir, int threads)
    : src_(std::move(srcDir)), out_(std::move(outDir)), threads_(std::max(1, threads)) {}

// The report is added to and not cleared, and errors already in it count as a failure, so callers
// pass a fresh one. A failure up to the puzzle cuts returns before anything in the output folder
// is written or removed; later failures are collected while the other tasks go on.
bool Generator::run(GeneratorReport& report) {
    auto start = std::chrono::steady_clock::now();
    Manifest manifest;
    if (!manifest.load(src_ + "/manifest.txt")) {
        report.errors.push_back(manifest.error());
        return false;
    }
    // Load the font configuration once, before the workers need it at the same time.
    if (!FcInit()) {
        report.errors.push_back("fontconfig cannot start");
        return false;
    }
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(out_, ec);
    if (ec) {
        report.errors.push_back(out_ + ": cannot be made (" + ec.message() + ")");
        return false;
    }
    std::mutex lock;
    // The mutex is not recursive, so a task must not call this while it holds the lock itself.
    auto fail = [&](const std::string& e) {
        std::lock_guard<std::mutex> g(lock);
        report.errors.push_back(e);
    };

    // The puzzle cuts first: their frames and both puzzle lists come from them.
    std::map<std::string, PuzzleCutter> cuts;
    // All the entries are made before the workers start, so the map no longer changes shape and
    // each task can keep a pointer to its own cutter.
    for (const auto& p : manifest.puzzles()) cuts[p.key];
    {
        std::vector<std::function<void()>> tasks;
        for (const auto& p : manifest.puzzles()) {
            PuzzleCutter* cutter = &cuts[p.key];
            tasks.push_back([&, cutter, p]() {
                std::string e;
                if (!cutter->cut(p, e)) fail(e);
            });
        }
        runAll(tasks, threads_);
        if (!report.errors.empty()) return false;
    }

    // The book keeps to the finished cuts, so it is made after the first batch. Several workers
    // call its paint at once, so whatever paint touches must allow that.
    RecipeBook book(&cuts);
    std::set<std::string> produced;
    std::vector<std::function<void()>> tasks;
    // Atlases (the largest first, so the workers finish together), then sounds, then pictures.
    std::vector<const Atlas*> atlases;
    for (const auto& a : manifest.atlases()) atlases.push_back(&a);
    // The sort is stable: atlases with 2, 9 and 2 frames come out as 9, then the two small ones in
    // manifest order.
    std::stable_sort(atlases.begin(), atlases.end(), [](const Atlas* a, const Atlas* b) {
        return a->frames.size() > b->frames.size();
    });
    // The pointers lead into the manifest's own list and keep its order, which is the order the
    // frames reach the atlas writer in.
    std::map<std::string, std::vector<const ImageEntry*>> framesOf;
    for (const auto& e : manifest.images()) {
        if (!e.atlas.empty()) framesOf[e.atlas].push_back(&e);
    }
    for (const Atlas* a : atlases) {
        produced.insert(a->name + ".pvr.ccz");
        produced.insert(a->name + ".plist");
        // The atlas pointer is captured by value because the loop variable moves on before the
        // task runs; the rest is captured by reference and outlives the workers.
        tasks.push_back([&, a]() {
            std::vector<std::pair<std::string, Picture>> frames;
            for (const ImageEntry* e : framesOf[a->name]) {
                Picture p;
                std::string err;
                // One frame that cannot be painted drops the whole atlas before anything of it is
                // written.
                if (!book.paint(*e, p, err)) {
                    fail(a->name + ": " + err);
                    return;
                }
                frames.emplace_back(e->name, std::move(p));
            }
            int w = 0, h = 0;
            std::string err;
            if (!AtlasWriter::write(out_, a->name, frames, w, h, err)) {
                fail(err);
                return;
            }
            std::lock_guard<std::mutex> g(lock);
            // Sheets are compared by area, widened before multiplying so that it cannot overflow
            // an int: 2048x1024 beats 1024x1024. The lock covers both the test and the update,
            // otherwise two workers could overwrite each other's result.
            if (static_cast<long long>(w) * h >
                static_cast<long long>(report.largestW) * report.largestH) {
                report.largestW = w;
                report.largestH = h;
                report.largestSheet = a->name;
            }
        });
    }
    // espeak-ng carries state from one utterance into the next (and cannot be restarted within a
    // process), so every phrase is spoken here, on one thread, in manifest order: the samples
    // then come out the same on every run whatever the number of workers.
    std::map<std::string, std::vector<int16_t>> spoken;
    for (const auto& s : manifest.sounds()) {
        if (s.recipe != "speak") continue;
        std::string err;
        if (!speakSound(s, spoken[s.name], err)) fail(err);
    }
    for (const auto& s : manifest.sounds()) {
        produced.insert(s.name);
        // Elements of a std::map stay where they are, and nothing is added once the speaking loop
        // is done, so the task can keep this pointer.
        const std::vector<int16_t>* said = spoken.count(s.name) ? &spoken[s.name] : nullptr;
        tasks.push_back([&, s, said]() {
            std::string err;
            if (!makeSound(s, said, out_, err)) fail(err);
        });
    }
    for (const auto& e : manifest.images()) {
        if (!e.atlas.empty()) continue;
        produced.insert(e.name);
        tasks.push_back([&, e]() {
            Picture p;
            std::string err;
            if (!book.paint(e, p, err)) {
                fail(err);
                return;
            }
            const std::string path = out_ + "/" + e.name;
            // Any name that does not end in .jpg is written as PNG.
            bool ok = endsWith(e.name, ".jpg")
                          ? ImageWriter::writeJpeg(path, p.width, p.height, p.rgba, 90, err)
                          : ImageWriter::writePng(path, p.width, p.height, p.rgba, err);
            if (!ok) fail(err);
        });
    }
    for (const auto& l : manifest.layouts()) {
        produced.insert(l.name);
        tasks.push_back([&, l]() {
            std::string err;
            if (!LayoutWriter::write(manifest, l, src_, out_, cuts, err)) fail(err);
        });
    }
    for (const auto& p : manifest.particles()) {
        produced.insert(p.name);
        tasks.push_back([&, p]() {
            std::string err;
            if (!ParticleWriter::write(p, out_, err)) fail(err);
        });
    }
    runAll(tasks, threads_);

    // Files the manifest no longer names would linger from earlier runs: remove them.
    for (const auto& entry : std::filesystem::directory_iterator(out_, ec)) {
        // Only the top level of the folder is walked, and subfolders are left alone.
        if (!entry.is_regular_file()) continue;
        std::string name = entry.path().filename().string();
        // Names were noted when the tasks were queued, not when they succeeded, so an earlier copy
        // of a file whose task failed is kept and counted. An atlas counts as two files.
        if (produced.count(name)) {
            report.files++;
            report.bytes += static_cast<long long>(entry.file_size());
        } else {
            std::filesystem::remove(entry.path(), ec);
        }
    }
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report.errors.empty();
}

}  // namespace assetgen
