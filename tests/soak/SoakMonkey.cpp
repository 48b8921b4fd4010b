#include "SoakMonkey.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "routing/NativeEntries.h"
#include "shell/RendererStart.h"

namespace {

using engine::EngineHost;

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = 1024, kHeight = 768;
constexpr const char* kWheelora = "com/zennabit/wheelora/Wheelora";
constexpr const char* kUmeng = "com/zennabit/wheelora/UmengAnalytics";

// Android key codes: Back, Enter, the D-pad (up, down, left, right), Menu, the digits 0..9.
constexpr int kBack = 4, kEnter = 66, kMenu = 82;
constexpr int kDpad[] = {19, 20, 21, 22};

// A software surface that rasterises one frame in `every`: the scene is still visited each
// frame (its nodes still see the backend), the pixels are written only now and then.
class DrawEveryBackend : public engine::RenderBackend {
  public:
    DrawEveryBackend(std::unique_ptr<engine::RenderBackend> inner, int every, long* frames)
        : inner_(std::move(inner)), every_(every < 1 ? 1 : every), frames_(frames) {}
    void beginFrame() override {
        drawing_ = (*frames_)++ % every_ == 0;
        if (drawing_) inner_->beginFrame();
    }
    void drawQuad(const engine::Quad& quad) override {
        if (drawing_) inner_->drawQuad(quad);
    }
    void endFrame() override {
        if (drawing_) inner_->endFrame();
    }
    bool saveSnapshot(const std::string& path) override { return inner_->saveSnapshot(path); }
    void nodeVisited(const engine::Node& node) override {
        if (drawing_) inner_->nodeVisited(node);
    }

  private:
    std::unique_ptr<engine::RenderBackend> inner_;
    int every_;
    long* frames_;
    bool drawing_ = false;
};

engine::LocalHostBridge& bridge() {
    static engine::LocalHostBridge b;
    return b;
}

int countNodes(const engine::Node* n) {
    int count = 1;
    for (const auto& child : n->getChildren()) count += countNodes(child.get());
    return count;
}

// True when the analytics name is a page or event name: a short name of letters, digits, '_',
// '-' and '.' (non-ASCII letters too), with no run of digits or hex that could identify a device.
bool isPageOrEventName(const std::string& s) {
    if (s.empty() || s.size() > 80) return false;
    int digitRun = 0, longest = 0;
    for (char c : s) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
                          static_cast<unsigned char>(c) >= 0x80;
        if (!word) return false;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        digitRun = hex ? digitRun + 1 : 0;
        longest = std::max(longest, digitRun);
    }
    return longest < 8;
}

}  // namespace

SoakMonkey::SoakMonkey(Options options) : options_(std::move(options)) {}

std::string SoakMonkey::faultIn(const std::string& line) {
    // Substrings of log lines that only a fault can produce on a whole pack and a sound engine.
    static const std::pair<const char*, const char*> kFaults[] = {
        {"cannot read asset", "a file of the pack is missing or unreadable"},
        {"cannot decode", "a picture of the pack does not decode"},
        {"cannot load", "a sound or file of the pack does not load"},
        {"PvrCcz '", "a texture of the pack is broken"},
        {"Plist: cannot read", "a property list of the pack is broken"},
        {"not a particle description", "a particle file of the pack is broken"},
        {"no sprite frame", "a sprite frame the game asks for is not there"},
        {"already has a parent", "a node added twice"},
        {"cannot be its own descendant", "a node added under itself"},
        {"null child ignored", "a null node added"},
        {"not a child, ignored", "a node reordered under the wrong parent"},
        {"null action ignored", "a null action run"},
        {"already belongs to another node", "an image shared by two items"},
        {"released too often", "a Ref released more often than retained"},
    };
    for (const auto& [text, why] : kFaults)
        if (line.find(text) != std::string::npos) return why;
    return "";
}

int SoakMonkey::pick(int n) const {
    return int(engine::Random::next() % std::uint32_t(n));
}

void SoakMonkey::fault(const std::string& what) {
    std::ostringstream s;
    s << "event " << result_.events << " (seed " << options_.seed << ", screen "
      << (engine::Director::shared().getRunningScene()
              ? engine::Director::shared().getRunningScene()->className()
              : std::string("none"))
      << "): " << what;
    result_.faults.push_back(s.str());
}

void SoakMonkey::launch() {
    resetLaunchForTests();
    engine::SoundEngine::shared().reset();
    engine::SpriteFrameCache::shared().removeAllSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    registerRendererStart();
    const int every = options_.drawEvery;
    long* frames = &result_.frames;
    EngineHost::setBackendFactory([every, frames](int w, int h) {
        return std::make_unique<DrawEveryBackend>(EngineHost::softwareBackendFactory()(w, h), every,
                                                  frames);
    });
    engine::LocalHostBridge& b = bridge();
    b.removeAllMethods();
    b.setMethod(kWheelora, "playVideo", "(I)V", [this](const auto& args) {
        const int video = args.at(0).asInt();
        if (launching_)
            launchVideo_ = video;
        else
            storyVideoAsked(video);
    });
    b.setMethod(kWheelora, "closeApp", "()V", [this](const auto&) { askedToClose_ = true; });
    b.setMethod(kUmeng, "sendAnalyticsMeg", "(Ljava/lang/String;I)V", nullptr);
    const std::set<std::string>& absent = options_.absentMethods;
    if (absent.count("all")) b.removeAllMethods();
    if (absent.count("playVideo")) b.removeMethod(kWheelora, "playVideo", "(I)V");
    if (absent.count("closeApp")) b.removeMethod(kWheelora, "closeApp", "()V");
    if (absent.count("sendAnalyticsMeg"))
        b.removeMethod(kUmeng, "sendAnalyticsMeg", "(Ljava/lang/String;I)V");
    engine::HostBridge::setShared(&b);
    hostCallsSeen_ = b.calls().size();
    fingers_.clear();
    pendingVideo_.reset();
    launchVideo_.reset();
    askedToClose_ = false;
    inStory_ = false;

    EngineHost::setPaths(options_.assetDir, options_.dataDir);
    launching_ = true;
    EngineHost::init(kWidth, kHeight);
    launching_ = false;
    if (launchVideo_ && *launchVideo_ != 20)
        fault("the launch asked for video " + std::to_string(*launchVideo_) + ", not 20");
    // The launch video ends (a host that cannot show it ends it at once); now and then the host
    // calls its other entries first, or the callback twice.
    switch (pick(10)) {
        case 0:
            wheeloraNativeChangeScene();
            break;
        case 1:
            wheeloraNativeSetTouch();
            break;
        default:
            break;
    }
    wheeloraNativeCallback();
    if (pick(10) == 0) wheeloraNativeCallback();
    for (int i = 0; i < 180; ++i) step(kFrame);  // the menu's entrance
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene) {
        fault("no scene runs after the launch");
        return;
    }
    if (menuName_.empty()) menuName_ = scene->className();
    result_.screens.insert(scene->className());
    if (!haveBaseline_) {
        baseline_ = measure();
        haveBaseline_ = true;
    }
    sinceMenu_ = 0;
}

void SoakMonkey::step(double seconds) {
    EngineHost::step(seconds);
    ++stepCount_;
    if (engine::Scene* scene = engine::Director::shared().getRunningScene()) {
        result_.screens.insert(scene->className());
        const std::string name = scene->className();
        if (!menuName_.empty() && name != menuName_ && name.rfind("Transition", 0) != 0)
            lastScreen_ = name;
        if (name == menuName_) inStory_ = false;  // the story, if any, is over
    }
}

bool SoakMonkey::atMenu() const {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    return scene && scene->className() == menuName_;
}

SoakMonkey::Baseline SoakMonkey::measure() {
    Baseline b;
    // Textures of the screen just left may stay cached until the menu is left again (the menu
    // empties the cache then): counted as a note, not a fault. What anyone still holds after the
    // cache lets the rest go is compared.
    b.textures = engine::TextureCache::shared().size();
    engine::TextureCache::shared().removeUnusedTextures();
    b.live = engine::Ref::liveCounts();
    if (engine::Scene* scene = engine::Director::shared().getRunningScene())
        b.nodes = countNodes(scene);
    return b;
}

int SoakMonkey::storyKeptFrames() {
    if (storyKeptFrames_ < 0)
        storyKeptFrames_ = int(
            engine::Plist::readFile(options_.assetDir + "/pu3CloudChange.plist")["frames"].size());
    return storyKeptFrames_;
}

void SoakMonkey::compareWithBaseline() {
    const Baseline now = measure();
    ++result_.menuChecks;
    // Once the story has started, its video manager and its cloud atlas (the frames and their
    // texture) stay for the rest of the process.
    std::map<std::string, int> expected = baseline_.live;
    std::size_t expectedTextures = baseline_.textures;
    const auto manager = now.live.find("VideoPlayerManagerANDROID");
    if (manager != now.live.end() && manager->second == 1 &&
        !baseline_.live.count("VideoPlayerManagerANDROID")) {
        expected["VideoPlayerManagerANDROID"] += 1;
        expected["SpriteFrame"] += storyKeptFrames();
        expected["Texture"] += 1;
        expectedTextures += 1;
    }
    std::ostringstream diff;
    std::set<std::string> classes;
    for (const auto& [name, count] : expected) classes.insert(name);
    for (const auto& [name, count] : now.live) classes.insert(name);
    for (const std::string& name : classes) {
        const auto was = expected.find(name);
        const auto is = now.live.find(name);
        const int a = was == expected.end() ? 0 : was->second;
        const int b = is == now.live.end() ? 0 : is->second;
        if (a != b) diff << " " << name << " " << a << "->" << b;
    }
    if (now.textures > expectedTextures)
        result_.cachedAtMenu[lastScreen_] =
            std::max(result_.cachedAtMenu[lastScreen_], int(now.textures - expectedTextures));
    if (now.nodes != baseline_.nodes) diff << " nodes " << baseline_.nodes << "->" << now.nodes;
    if (!diff.str().empty()) fault("counts at the menu not back to the first menu's:" + diff.str());
}

void SoakMonkey::storyVideoAsked(int video) {
    ++result_.storyVideos;
    if (video < 0 || video > 19)
        fault("the story asked for video " + std::to_string(video) + ", not a story video");
    // A new request while one is pending: the host plays the new one.
    pendingVideo_ = video;
    inStory_ = true;
    storyActivityAt_ = result_.events;
    const int r = pick(100);
    answer_ = r < 75   ? Answer::Both
              : r < 83 ? Answer::Doubled
              : r < 87 ? Answer::SceneOnly
              : r < 90 ? Answer::TouchOnly
              : r < 93 ? Answer::Never
                       : Answer::Late;
    videoAnswerAt_ = result_.events + 20 + pick(400);
    if (answer_ == Answer::Late) videoAnswerAt_ += 2000 + pick(4000);
    if (answer_ == Answer::TouchOnly || answer_ == Answer::Never) {
        // The host's player failed: it leaves the story to the child.
        ++result_.unanswered;
        inStory_ = false;
    }
}

bool SoakMonkey::hostHas(const std::string& method) const {
    return !options_.absentMethods.count(method) && !options_.absentMethods.count("all");
}

bool SoakMonkey::videoOnScreen() const {
    return pendingVideo_ && answer_ != Answer::TouchOnly && answer_ != Answer::Never;
}

void SoakMonkey::hostStartsStory() {
    // The host played the story's first video itself; its end comes with nativeSetTouch before
    // or after, or now and then without it.
    ++result_.storyStarts;
    inStory_ = hostHas("playVideo");  // a host that cannot play the story does not follow it
    storyActivityAt_ = result_.events;
    const int r = pick(10);
    if (r < 3) wheeloraNativeSetTouch();
    wheeloraNativeChangeScene();
    if (r >= 3 && r < 9) wheeloraNativeSetTouch();
}

void SoakMonkey::answerHost() {
    if (askedToClose_) {
        askedToClose_ = false;
        // The close-app confirmation: nearly always "stay", now and then "close".
        if (pick(100) == 0)
            wheeloraNativecloseApp();
        else
            wheeloraNativecancleCloseApp();
    }
    if (pendingVideo_ && result_.events >= videoAnswerAt_) {
        pendingVideo_.reset();
        const bool touchFirst = pick(2) == 0;
        if (answer_ != Answer::TouchOnly && answer_ != Answer::Never) {
            inStory_ = true;
            storyActivityAt_ = result_.events;
        }
        switch (answer_) {
            case Answer::Both:
            case Answer::Late:
                if (touchFirst) wheeloraNativeSetTouch();
                wheeloraNativeChangeScene();
                if (!touchFirst) wheeloraNativeSetTouch();
                break;
            case Answer::Doubled:
                wheeloraNativeChangeScene();
                wheeloraNativeSetTouch();
                wheeloraNativeChangeScene();
                break;
            case Answer::SceneOnly:
                wheeloraNativeChangeScene();
                break;
            case Answer::TouchOnly:
                wheeloraNativeSetTouch();
                break;
            case Answer::Never:
                break;
        }
    }
}

void SoakMonkey::goBackToMenu() {
    EngineHost::onResume();  // a child presses keys on an app in the foreground
    // On the video story's games and parade Back is the close-app request: the child's way out
    // there is the host's to grant.
    bool backAsksToClose = false;
    for (int tries = 0; tries < 30 && !atMenu(); ++tries) {
        const std::size_t linesBefore = engine::Log::lines().size();
        EngineHost::keyDown(kBack);
        const std::vector<std::string> lines = engine::Log::lines();
        for (std::size_t i = std::min(linesBefore, lines.size()); i < lines.size(); ++i)
            backAsksToClose =
                backAsksToClose || lines[i] == "jni:此方法不存在" || lines[i] == "jni:此函数不存在";
        backAsksToClose = backAsksToClose || askedToClose_;
        for (int i = 0; i < 60; ++i) {
            answerHost();
            step(kFrame);
        }
        if (!EngineHost::isRunning()) return;
    }
    if (!atMenu() && backAsksToClose) {
        // The child's way out is the host's to give. A host with closeApp has answered each
        // request its own way; one without it lets the system close the app.
        if (!hostHas("closeApp")) {
            wheeloraNativecloseApp();
            step(kFrame);
        }
        sinceMenu_ = 0;
        return;
    }
    if (!atMenu()) {
        fault("Back does not lead back to the menu");
        return;
    }
    // Every finger lifted (the dispatcher keeps a touch that began until it ends).
    const std::vector<int> ids = {0, 1, 2, 3, 4};
    const std::vector<float> xs(ids.size(), 0.0f);
    EngineHost::touchesCancel(ids, xs, xs);
    fingers_.clear();
    answerHost();
    for (int i = 0; i < 180; ++i) step(kFrame);  // the entrance, then rest
    // A host callback answered late may have moved on (a story's scene change): checked later.
    if (atMenu()) compareWithBaseline();
    sinceMenu_ = 0;
}

void SoakMonkey::touch() {
    const int id = pick(5);
    // Mostly on the screen, sometimes beyond each edge.
    const float x = float(pick(kWidth + 400)) - 200, y = float(pick(kHeight + 400)) - 200;
    switch (pick(4)) {
        case 0:
            EngineHost::touchesBegin(id, x, y);
            fingers_.insert(id);
            break;
        case 1: {
            std::vector<int> ids(fingers_.begin(), fingers_.end());
            if (ids.empty() || pick(8) == 0) ids.push_back(id);  // a move without a begin
            std::vector<float> xs, ys;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                xs.push_back(x + float(pick(60)) - 30);
                ys.push_back(y + float(pick(60)) - 30);
            }
            if (pick(20) == 0) xs.pop_back();  // lists of different lengths
            EngineHost::touchesMove(ids, xs, ys);
            break;
        }
        case 2:
            EngineHost::touchesEnd(id, x, y);
            fingers_.erase(id);
            break;
        default:
            if (pick(4) == 0) {
                std::vector<int> ids(fingers_.begin(), fingers_.end());
                std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
                EngineHost::touchesCancel(ids, xs, ys);
                fingers_.clear();
            } else {  // a tap
                EngineHost::touchesBegin(id, x, y);
                EngineHost::touchesEnd(id, x, y);
            }
            break;
    }
}

void SoakMonkey::key() {
    int r = pick(100);
    // A child following the story the host plays mostly goes on with Enter or Right, and only
    // now and then replays (Left) or leaves (Back).
    if (inStory_ && r < 60) {
        EngineHost::keyDown(r < 35   ? kEnter
                            : r < 50 ? kDpad[3]
                            : r < 55 ? kDpad[2]
                                     : kDpad[pick(2)]);
        return;
    }
    int code;
    if (r < 55)
        code = kDpad[pick(4)];
    else if (r < 75)
        code = kEnter;
    else if (r < 83)
        code = kBack;
    else if (r < 88)
        code = kMenu;
    else if (r < 93)
        code = 7 + pick(10);  // digits
    else
        code = pick(400) - 50;  // codes the remote does not have, negative ones too
    EngineHost::keyDown(code);
}

void SoakMonkey::hostCallback() {
    // The host's calls, at moments it should not make them.
    switch (pick(5)) {
        case 0:
            wheeloraNativeCallback();
            break;
        case 1:
            wheeloraNativeSetTouch();
            break;
        case 2:  // unasked: early, late or twice on a story screen, a start anywhere else
            wheeloraNativeChangeScene();
            break;
        case 3:
            wheeloraNativecancleCloseApp();
            break;
        default:
            if (pick(100) == 0) wheeloraNativecloseApp();  // ends the app: relaunched
            break;
    }
}

void SoakMonkey::oneEvent() {
    const int r = pick(1000);
    if (r < 420) {
        const int s = pick(100);
        step(s < 3 ? 0.0 : s < 4 ? 2.0 + pick(4) : kFrame);
    } else if (r < 900 && videoOnScreen() && pick(10) != 0) {
        // The host's player is on screen and takes the child's input, nearly always.
    } else if (r < 660) {
        touch();
    } else if (r < 900) {
        key();
    } else if (r < 930) {
        if (pick(2) == 0)
            EngineHost::onPause();
        else
            EngineHost::onResume();
    } else if (r < 934) {
        EngineHost::init(kWidth, kHeight);  // the drawing context lost and made again
    } else if (r < 949) {
        hostCallback();
    } else if (r < 950) {
        // Now and then the host starts the story over an activity, or wherever the app is.
        if (!inStory_ && pick(4) == 0) hostStartsStory();
    } else {
        step(kFrame);
    }
    answerHost();
}

void SoakMonkey::checkLog() {
    for (const std::string& line : engine::Log::lines()) {
        if (line == "jni:此函数不存在" || line == "jni:此方法不存在") ++result_.missingMethodLines;
        const std::string why = faultIn(line);
        if (!why.empty()) fault(why + ": " + line);
    }
    engine::Log::clear();
}

void SoakMonkey::checkHostCalls() {
    const std::vector<engine::LocalHostCall>& calls = bridge().calls();
    for (; hostCallsSeen_ < calls.size(); ++hostCallsSeen_) {
        const engine::LocalHostCall& c = calls[hostCallsSeen_];
        const bool known = (c.classPath == kWheelora && c.name == "playVideo" &&
                            c.signature == "(I)V" && c.args.size() == 1 && c.args[0].isInt()) ||
                           (c.classPath == kWheelora && c.name == "closeApp" &&
                            c.signature == "()V" && c.args.empty()) ||
                           (c.classPath == kUmeng && c.name == "sendAnalyticsMeg" &&
                            c.signature == "(Ljava/lang/String;I)V" && c.args.size() == 2 &&
                            !c.args[0].isInt() && isPageOrEventName(c.args[0].asString()) &&
                            c.args[1].isInt() && c.args[1].asInt() >= 0 && c.args[1].asInt() <= 2);
        if (!known) {
            std::ostringstream call;
            call << c.classPath << "." << c.name << c.signature << "(";
            for (const engine::LocalHostValue& v : c.args) call << v << ",";
            fault("host call not of the host's methods or carrying more: " + call.str() + ")");
        }
    }
    bridge().clearCalls();
    hostCallsSeen_ = 0;
}

SoakMonkey::Result SoakMonkey::run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    engine::Log::setEcho(std::getenv("WHEELORA_SOAK_ECHO") != nullptr);  // for a replay
    engine::Log::clear();
    EngineHost::seedRandom(options_.seed);
    launch();
    checkLog();
    checkHostCalls();
    while (result_.events < options_.events && result_.faults.empty()) {
        if (inStory_ && !pendingVideo_ && result_.events - storyActivityAt_ > kStoryStall)
            inStory_ = false;            // the story stalled (a host without playVideo, say)
        if (!EngineHost::isRunning()) {  // the host let the app close: a new process, as it were
            launch();
        } else if (sinceMenu_ >= (inStory_ ? kStoryPatience
                                           : options_.backEvery / 2 + pick(options_.backEvery))) {
            goBackToMenu();
        } else if (atMenu() && sinceMenu_ == 0 && pick(3) == 0) {
            hostStartsStory();  // on the menu, the host starts the story
        } else if (atMenu() && sinceMenu_ == 0 && pick(2) == 0) {
            // From the menu: a random walk of the D-pad, then Enter, tries every entry in time.
            for (int moves = pick(8); moves > 0; --moves) EngineHost::keyDown(kDpad[pick(4)]);
            EngineHost::keyDown(kEnter);
        } else {
            oneEvent();
        }
        ++result_.events;
        ++sinceMenu_;
        progress_.store(result_.events);
        checkLog();
        checkHostCalls();
    }
    resetLaunchForTests();
    engine::HostBridge::setShared(nullptr);
    engine::AutoreleasePool::shared().drain();
    result_.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result_;
}

std::atomic<long> SoakMonkey::progress_{0};
