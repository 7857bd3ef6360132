/*
 * Plays a stage without a person: the constructor opens it, taps past the start and halts at the
 * first Play frame, then Play makes the taps and watches the walker until an outcome or the time
 * limit. Outcomes gather in one shared verdict, written by Observe after the release and by a
 * Witness riding on the walker, which sees a walker destroyed between looks. One player can play
 * once, so PlayForked runs many tries on copies of the opened process, or on new players where
 * copying is not possible. LoadSolution reads and checks the taps.
 */
#include "StagePlayer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <nlohmann/json.hpp>

#include "StageIndex.h"
#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/StageOpen.h"
#include "classic/GameManager.h"
#include "classic/PlayerManager.h"
#include "classic/WalkerContactTable.h"
#include "foundation/SaveConst.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"
#include "foundation/TapFireTable.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/ImageAsset.h"

namespace ew::stagetool {

namespace {

// Frames the stage gets to build and place its walker, and the start tap's wait: the steps of the
// stage scenarios (the fade has cleared half a second after the walker is placed).
constexpr int kMaxFramesToWalker = 600;
constexpr double kStartTapDelay = 0.5;
constexpr Vec2 kStartTap{540, 1500};  // on the 1080 x 1920 screen, below the stage, over no button
constexpr int kFramesPerSecond = 60;
constexpr int kWindowWidth = 540;  // the game's window
constexpr int kWindowHeight = 960;

// Names are put in front while climbing, so B under A under the root gives "A/B". The root itself
// gives an empty path, and an object outside the root gives its names from the top of the
// hierarchy.
std::string PathUnder(const GameObject& root, const GameObject& object) {
    std::string path;
    for (const Transform* t = &object.transform(); t && &t->gameObject() != &root; t = t->parent())
        path = t->gameObject().name + (path.empty() ? "" : "/" + path);
    return path;
}

const GameObject* StageRoot(const World& world) { return world.FindWithTag(Tag::Stage); }

// The stage-relative name of what the walker met, as "Tag 'path'".
std::string NameOf(const World& world, const GameObject& other) {
    const GameObject* root = StageRoot(world);
    std::string path = root ? PathUnder(*root, other) : other.Path();
    if (path.empty()) path = other.Path();
    return other.tag + " '" + path + "'";
}

}  // namespace

// Rides on the walker and remembers the last contact whose tag kills it (or crushes it), so that a
// death can be told by what caused it. It only listens: the walker's own rules decide.
struct StagePlayer::Witness : Component {
    // Borrowed from the player and set right after the component is added; OnDestroy does nothing
    // while it is null.
    Verdict* verdict = nullptr;
    std::string deadly;
    std::string crushing;
    // Frames start at -1, meaning no such contact yet; Killer relies on that being below every
    // real frame.
    long long deadlyFrame = -1;
    long long crushingFrame = -1;

    // Keeps the latest contact of each kind and drops those the table has no row for or gives
    // another rule. A noted contact need not have killed; it counts only once the walker reports
    // game over.
    void Note(const GameObject& other, unsigned contact) {
        const WalkerContactRow* row = WalkerContactTable::Find(other.tag, contact);
        if (!row) return;
        const long long frame = static_cast<long long>(world().time().frameCount());
        if (row->rule == WalkerContactRow::Rule::Deadly) {
            deadly = NameOf(world(), other);
            deadlyFrame = frame;
        } else if (row->rule == WalkerContactRow::Rule::CrushFromAbove) {
            crushing = NameOf(world(), other);
            crushingFrame = frame;
        }
    }
    void OnCollisionEnter(const Collision& collision) override {
        if (collision.gameObject) Note(*collision.gameObject, WalkerContactRow::kCollision);
    }
    void OnTriggerEnter(Collider& other) override { Note(other.gameObject(), WalkerContactRow::kTrigger); }
    // A hard death replaces the walker by its ragdoll within the frame: the last look is here.
    void OnDestroy() override {
        // The flags only ever go from false to true, and the killer is written with the first
        // death alone, so a look by Observe before or after this cannot undo an outcome.
        const PlayerManager* walker = gameObject().GetComponent<PlayerManager>();
        if (!verdict || !walker) return;
        verdict->clear = verdict->clear || walker->IsClearGet();
        if (!verdict->dead && walker->IsGameOverGet()) {
            verdict->dead = true;
            verdict->killer = Killer();
        }
        verdict->gone = true;
    }
    // The later contact is blamed: deadly at frame 120 and crushing at 118 names the deadly one,
    // crushing at 130 names the crusher. In the same frame the deadly one wins.
    std::string Killer() const {
        if (deadlyFrame < 0 && crushingFrame < 0) return "unknown";
        return deadlyFrame >= crushingFrame ? deadly : crushing + " (crushed)";
    }
};

// Gives texts such as "clear 4.25 s" or "death: Tag 'path' 3.10 s". Errors carry no time, and an
// outcome value outside the enumeration also ends up as an error text.
std::string Describe(const RunResult& r) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", r.seconds);
    switch (r.outcome) {
        case Outcome::Clear:
            return std::string("clear ") + seconds;
        case Outcome::Death:
            return "death: " + r.detail + " " + seconds;
        case Outcome::TimeOut:
            return std::string("time-out ") + seconds;
        case Outcome::Error:
            break;
    }
    return "error: " + r.detail;
}

// Throws InputError for a key the catalogue lacks, but keeps a stage that fails on its way to Play
// as startError_, which callers have to ask for.
StagePlayer::StagePlayer(const std::string& stageKey, PlayerOptions options)
    : stageKey_(stageKey), options_(options) {
    Scenario scenario;
    scenario.source = "stage '" + stageKey + "'";
    scenario.stage = stageKey;
    scenario.scene = SceneName::Load;
    // A numbered stage stands at its own place in the progress, as the game plays it: its room,
    // floor, sky, music and level label are those of its number.
    if (const auto number = StageNumber(stageKey); number && *number != kTutorial) {
        // The saved progress counts from zero, so stage 7 is stored as "6".
        const std::string index = std::to_string(*number - 1);
        scenario.save = {{SaveConst::KEY_STAGE, index}, {SaveConst::KEY_REACH_STAGE, index}};
    }
    scenario.screenWidth = options.screenWidth;
    scenario.screenHeight = options.screenHeight;
    ApplicationOptions o = Application::HeadlessOptions(scenario, AssetsDir());
    o.assetWorkerThreads = options.assetWorkerThreads;
    o.onlineClients = false;
    if (options.draws) o.images = ImageContent::Encoded;
    if (options.windowed) {
        // The window's own size, so that taps land where the objects are drawn.
        o.headless = false;
        o.screenWidth = kWindowWidth;
        o.screenHeight = kWindowHeight;
        o.images = ImageContent::Encoded;
    }
    app_ = std::make_unique<Application>(o);
    // Asked before the runner begins, so that an unknown key is told as bad input and not as a
    // stage that failed to start.
    const auto* catalogue = app_->world().GetSystem<AssetCatalogue>();
    if (!catalogue || !FindStageTemplate(*catalogue, stageKey))
        throw InputError(catalogue ? UnknownStageMessage(*catalogue, stageKey) : "no asset catalogue");
    runner_ = std::make_unique<ScenarioRunner>(*app_);
    if (options.windowed)
        runner_->AddFrameWatcher([this, next = std::chrono::steady_clock::now()]() mutable {
            // The due time moves on from the last due time, not from now, so a slow frame is made
            // up by shorter waits after it and play keeps to 60 frames a second on average.
            next += std::chrono::microseconds(1'000'000 / kFramesPerSecond);
            std::this_thread::sleep_until(next);
            windowClosed_ = windowClosed_ || !app_->ShowPlayedFrame();
        });
    // A run ends at its outcome; before the walker is released nothing ends it.
    runner_->SetStopCondition([this] {
        // A closed window ends the run at any time, even during the start steps; an outcome counts
        // only once Play has begun.
        if (windowClosed_) return true;
        if (!played_) return false;
        Observe();
        return verdict_.clear || verdict_.dead || verdict_.gone;
    });
    runner_->Begin(scenario);
    // The start tap is given on the 1080 x 1920 screen and scaled to the real one: at 540 x 960 it
    // lands on (270, 750).
    const Vec2 screen = app_->screenSize();
    const std::vector<ScenarioStep> start = {
        step::Until{"classic.walker != null", kMaxFramesToWalker},
        step::Seconds{kStartTapDelay},
        step::Tap{Vec2(kStartTap.x * screen.x / Scenario::kScreenWidth,
                       kStartTap.y * screen.y / Scenario::kScreenHeight)},
        step::Until{"classic.state == Play", 0},
    };
    // nextStep_ is counted on by Play, so the numbers of the taps follow those of the start. The
    // first step that fails leaves the player without a Witness or a start time, and Play then
    // refuses to run.
    for (const ScenarioStep& s : start) {
        if (!runner_->PlayStep(nextStep_++, s)) {
            startError_ = runner_->End().message;
            return;
        }
    }
    // Seconds in a result count from here, so building the stage and waiting for the start tap are
    // not part of them.
    playStart_ = app_->world().time().time();
    if (PlayerManager* walker = GameManager::playerManager.Get())
        walker->gameObject().AddComponent<Witness>().verdict = &verdict_;
}

// Called after the release by the stop condition and once more at the end of Play. When the walker
// is gone or about to go it adds only that, since the Witness notes clear and death on
// destruction.
void StagePlayer::Observe() {
    const PlayerManager* walker = GameManager::playerManager.Get();
    if (!walker || walker->gameObject().destroyPending()) {
        verdict_.gone = true;
        return;
    }
    verdict_.clear = verdict_.clear || walker->IsClearGet();
    if (!verdict_.dead && walker->IsGameOverGet()) {
        verdict_.dead = true;
        const auto* witness = walker->gameObject().GetComponent<Witness>();
        verdict_.killer = witness ? witness->Killer() : "unknown";
    }
}

// Written here, where Application and ScenarioRunner are complete types and their owning pointers
// can delete them.
StagePlayer::~StagePlayer() = default;

// Walks parents before children and reads the stage as it is now, so the list fits the start only
// if asked before Play.
std::vector<std::string> StagePlayer::Tappables() const {
    std::vector<std::string> paths;
    const GameObject* root = StageRoot(app_->world());
    if (!root) return paths;
    std::function<void(const GameObject&)> visit = [&](const GameObject& go) {
        // An inactive object hides its whole branch, including children that are active
        // themselves.
        if (!go.activeInHierarchy()) return;
        if (&go != root && TapFireTable::Find(go.tag)) {
            const std::string path = PathUnder(*root, go);
            // A path names its first object only; a later namesake cannot be tapped by path.
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
        }
        for (const Transform* child : go.transform().children()) visit(child->gameObject());
    };
    visit(*root);
    return paths;
}

// Makes the taps, then waits for an outcome in the frames left. A start error comes back as a
// result; a second call throws, because the stage has moved on and cannot be wound back.
RunResult StagePlayer::Play(const std::vector<TapAction>& taps, double maxSeconds) {
    RunResult result;
    if (startError_) {
        result.detail = *startError_;
        return result;
    }
    if (played_) throw std::logic_error("a stage player plays one run");
    // Also arms the stop condition, so it must be set before the first step is played.
    played_ = true;
    // The steps of docs/stages.md: each tap at its frame, or at once after the previous one while
    // that one is still being made (a tap takes two frames).
    std::vector<ScenarioStep> steps;
    // The first frame at which the next tap can start. Taps at 0, 1 and 10 become: tap, tap at
    // once (frame 2), wait 6 frames, tap at frame 10.
    long long at = 0;
    for (const TapAction& tap : taps) {
        if (tap.frame > at) steps.emplace_back(step::Frames{static_cast<int>(tap.frame - at)});
        at = std::max<long long>(at, tap.frame) + 2;
        steps.emplace_back(step::TapObject{tap.tap});
    }
    const int limit = static_cast<int>(std::lround(maxSeconds * kFramesPerSecond));
    const long long startFrames = runner_->frames();
    bool ok = true;
    // A step may return false because it failed or because the stop condition ended the run;
    // either way the later taps are dropped.
    for (const ScenarioStep& s : steps)
        if (!(ok = runner_->PlayStep(nextStep_++, s))) break;
    bool timedOut = false;
    if (ok) {
        // Frames spent on the taps come off the limit: 1800 less 240 leaves 1560. Taps are not cut
        // short by the limit, so the difference is held at 0 when they ran past it.
        const int left = std::max<int>(0, limit - static_cast<int>(runner_->frames() - startFrames));
        timedOut = !runner_->PlayStep(nextStep_++, step::Until{"classic.walker.isClear == true", left}) &&
                   !runner_->stopped();
    }
    result.seconds = app_->world().time().time() - playStart_;
    // Takes in what the last frame brought before the outcome is chosen.
    Observe();
    // The order decides when several hold: a clear counts even if the walker also died, and either
    // one counts before a time-out.
    if (verdict_.clear) {
        result.outcome = Outcome::Clear;
    } else if (verdict_.dead) {
        result.outcome = Outcome::Death;
        result.detail = verdict_.killer;
    } else if (timedOut) {
        result.outcome = Outcome::TimeOut;
    } else {
        // Reached when the walker went without a clear or a death, or when a step failed; the
        // runner's own result tells which.
        const ScenarioResult end = runner_->End();
        result.detail = end.passed ? "the walker is gone" : end.message;
    }
    return result;
}

namespace {

// Linux lists one entry for each thread of the process there. Where the folder cannot be read the
// answer is -1, which PlayForked treats as unfit for forking.
int ThreadCount() {
    std::error_code error;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return error ? -1 : count;
}

// A result as one line through a pipe: outcome, seconds, detail.
std::string Encode(const RunResult& r) {
    // The outcome can travel as its bare number because both ends of the pipe are the same
    // program.
    return nlohmann::json{{"o", static_cast<int>(r.outcome)}, {"s", r.seconds}, {"d", r.detail}}.dump();
}

// An empty or cut line, as from a child that crashed, fails to parse and becomes an error result
// instead of an exception.
RunResult Decode(const std::string& text) {
    RunResult r;
    try {
        const auto j = nlohmann::json::parse(text);
        r.outcome = static_cast<Outcome>(j.at("o").get<int>());
        r.seconds = j.at("s").get<double>();
        r.detail = j.at("d").get<std::string>();
    } catch (const std::exception&) {
        r.outcome = Outcome::Error;
        r.detail = "the run's process ended without a result";
    }
    return r;
}

}  // namespace

// Plays each list of taps from the same first Play frame. Results stand in the order of runs,
// whichever ends first, and this player stays unplayed, so it can be called again.
std::vector<RunResult> StagePlayer::PlayForked(const std::vector<std::vector<TapAction>>& runs,
                                                double maxSeconds, int jobs) {
    std::vector<RunResult> results(runs.size());
    if (startError_) {
        for (RunResult& r : results) r.detail = *startError_;
        return results;
    }
    // On this way the runs go one after the other and jobs has no effect.
    if (ThreadCount() != 1) {
        // A copy of a process keeps only the forking thread; without a fork each run opens the stage anew.
        for (std::size_t i = 0; i < runs.size(); ++i)
            results[i] = StagePlayer(stageKey_, options_).Play(runs[i], maxSeconds);
        return results;
    }
    // Text still waiting in a buffer would be copied into each child and could be printed again
    // from there.
    std::fflush(nullptr);
    struct Child {
        std::size_t index;
        int pipe;
    };
    std::map<pid_t, Child> running;
    std::size_t next = 0;
    // Waits for one child to end, reads its line to the end of the pipe and files the result under
    // its run's index. A process not started here is passed over.
    auto reap = [&] {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid <= 0) return;
        const auto it = running.find(pid);
        if (it == running.end()) return;
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(it->second.pipe, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        close(it->second.pipe);
        results[it->second.index] = Decode(text);
        running.erase(it);
    };
    while (next < runs.size() || !running.empty()) {
        // Starts children until jobs of them are running, then waits for one to end before
        // starting the next. A jobs value of 0 or less counts as 1.
        if (next < runs.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            int fds[2];
            if (pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
            const pid_t pid = fork();
            if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
            if (pid == 0) {
                close(fds[0]);
                RunResult r;
                try {
                    // Marks only the child's copy as played. An exception must be caught here, or
                    // the child would leave this function and go on with the parent's work.
                    r = Play(runs[next], maxSeconds);
                } catch (const std::exception& e) {
                    r.detail = e.what();
                }
                const std::string text = Encode(r);
                // A write may take only part of the text, so it goes on from where the last one
                // stopped.
                for (std::size_t done = 0; done < text.size();) {
                    const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
                    if (n <= 0) break;
                    done += static_cast<std::size_t>(n);
                }
                // No destructors, no exit handlers: the copy shares nothing it must put back.
                _exit(0);
            }
            // The parent must give up its write end, or reading in reap would never meet the end
            // of the pipe; children forked later would also inherit it.
            close(fds[1]);
            running[pid] = Child{next, fds[0]};
            ++next;
            continue;
        }
        reap();
    }
    return results;
}

// Returns the taps sorted by frame, or throws InputError naming the file and field. An empty list
// is accepted and plays like no taps; whether a path exists in the stage shows only when it is
// played.
std::vector<TapAction> LoadSolution(const std::filesystem::path& file) {
    const std::string source = file.string();
    OrderedJson doc;
    try {
        doc = ParseOrderedJson(ReadDataFile(file), source);
    } catch (const DataError& e) {
        throw InputError(e.what());
    }
    // Does not return, and the checks below rely on that: each may take for granted what the ones
    // before it established.
    auto fail = [&](const std::string& field, const std::string& what) {
        throw InputError(source + ": field '" + field + "': " + what);
    };
    if (!doc.is_object()) throw InputError(source + ": the file must hold a JSON object");
    // Unknown keys are refused so that a misspelt one is reported rather than silently ignored.
    for (const auto& [key, v] : doc.items())
        if (key != "format" && key != "actions") fail(key, "unknown key");
    if (!doc.contains("format") || doc["format"] != 1) fail("format", "expected 1");
    if (!doc.contains("actions") || !doc["actions"].is_array()) fail("actions", "expected a list of actions");
    std::vector<TapAction> actions;
    for (std::size_t i = 0; i < doc["actions"].size(); ++i) {
        const OrderedJson& a = doc["actions"][i];
        const std::string field = "actions[" + std::to_string(i) + "]";
        if (!a.is_object()) fail(field, "expected {\"frame\": F, \"tap\": PATH}");
        for (const auto& [key, v] : a.items())
            if (key != "frame" && key != "tap") fail(field + "." + key, "unknown key");
        // Presence is tested first because reading an absent key of a constant JSON object is not
        // allowed. The range is checked in the wide type, so the later conversion to int cannot
        // overflow.
        if (!a.contains("frame") || !a["frame"].is_number_integer() || a["frame"].get<long long>() < 0 ||
            a["frame"].get<long long>() > 1'000'000)
            fail(field + ".frame", "expected a whole number of frames from 0 to 1000000");
        if (!a.contains("tap") || !a["tap"].is_string() || a["tap"].get<std::string>().empty())
            fail(field + ".tap", "expected the path of an object under the stage's root");
        actions.push_back({a["frame"].get<int>(), a["tap"].get<std::string>()});
    }
    // Play expects rising frames. Taps with the same frame keep their order in the file, and Play
    // then makes them two frames apart.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const TapAction& x, const TapAction& y) { return x.frame < y.frame; });
    return actions;
}

}  // namespace ew::stagetool
