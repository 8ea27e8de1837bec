#include "app/windowed_game.h"

#include <SDL.h>
#include <locale.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/web/page.h"
#endif

#include "app/allocation_tally.h"
#include "app/autopilot_run.h"
#include "app/black_box.h"
#include "app/control_presses.h"
#include "app/frame_pacer.h"
#include "app/frame_report.h"
#include "app/frame_trace.h"
#include "app/game_session.h"
#include "app/heap_trim.h"
#include "app/quit_signals.h"
#include "app/replay_player.h"
#include "app/replay_run.h"
#include "app/scenario_runner.h"
#include "app/script_source.h"
#include "app/session_recorder.h"
#include "app/window_overlay.h"
#include "app/window_page.h"
#include "app/window_services.h"
#include "engine/backends/gles/gles_renderer.h"
#include "engine/backends/gles/offscreen_picture.h"
#include "engine/backends/openal/openal_audio.h"
#include "engine/backends/sdl/sdl_input.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/backends/sqlite/sqlite_store.h"
#include "engine/backends/stb/png_file.h"
#include "engine/core/frame_clock.h"
#include "engine/core/input_excerpt.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/render/frame_digest.h"
#include "engine/render/model_join.h"
#include "engine/render/scene_view.h"
#include "engine/render/transform_history.h"
#include "engine/widgets/widgets.h"
#include "game/play/gameplay_script.h"
#include "game/player/joystick_knob.h"
#include "game/player/player_joy_stick.h"
#include "game/player/player_joy_stick_mouse.h"

namespace app {

namespace {

constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
// The window id that marks the mouse events a script pushes (no real window has it).
constexpr Uint32 kScriptedEvent = 0xfffffff0u;

// The identity the platform itself reports; touch screens are looked for later.
eng::Platform builtPlatform() {
    const std::string p = SDL_GetPlatform();
    if (p == "Android") return eng::Platform::Android;
    if (p == "iOS") return eng::Platform::IPhone;
    return eng::Platform::Other;
}

bool usesTouchJoystick(eng::Platform p) { return p == eng::Platform::Android || p == eng::Platform::IPhone; }

// The window and what draws into it. Opened before the game is handed over: the
// session and the overlay are made on a worker meanwhile.
struct Screen {
    eng::sdl::Window window;
    eng::gles::Renderer renderer;  // prepared by the worker, started once it is done
};

int cannotShowTheGame(const std::string& why) {
    std::cerr << "tidebite: cannot show the game: " << why
              << "; run it with --headless to play without a window\n";
    return kNoDisplay;
}

// The display went away under the running game (its X server ended): the same one line
// and exit status as no display at start. Every setting was stored as it changed, so
// nothing is lost by leaving at once, from whichever thread found it.
[[noreturn]] void displayLost(const std::string& why) {
    std::cout.flush();
    std::cerr << "tidebite: cannot show the game: " << why
              << "; run it with --headless to play without a window" << std::endl;
    std::_Exit(kNoDisplay);
}

class WindowedGame {
    using Clock = std::chrono::steady_clock;

public:
    WindowedGame(const Options& o, Session& s, Screen& screen, std::unique_ptr<eng::OverlayRenderer> overlay)
        : options_(o),
          world_(*s.world),
          window_(screen.window),
          renderer_(screen.renderer),
          overlay_(std::move(overlay)),
          scenes_(*s.scenes),
          session_(s) {
        std::string error;
        trace_ = FrameTrace::fromEnvironment(error);
        if (!error.empty()) std::cerr << "tidebite: " << error << "; frames are not traced\n";
    }

    // Every 3D and 2D state drawn once, and the scene's pictures made ahead, so that
    // play compiles and paints nothing new. Needs the 3D shaders built.
    void warm() {
        const glm::ivec2 size = window_.drawableSize();
        renderer_.warm(size);
        restView_.warm(size);
        if (overlay_) warmOverlayRenderer(*overlay_, size.x, size.y);
        note("states warmed");
    }

    // The window is open and its renderer and overlay started: shown, and the input routed.
    void start() {
        window_.show();
        platform_ = options_.platformGiven ? options_.platform : builtPlatform();
        if (!options_.platformGiven && SDL_GetNumTouchDevices() > 0 && platform_ == eng::Platform::Other)
            platform_ = eng::Platform::Android;
        eng::input(world_).setPlatform(platform_);
        if (!options_.platformGiven && options_.script.empty() && !options_.autopilot)
            choosePointer(pointerFor(platform_));
        eng::sdl::InputBindings b;
        b.mouseIsFinger = usesTouchJoystick(platform_);
        b.stick = [this] { return stickPlace(); };
        b.padControl = [this](eng::sdl::PadAction a) { return padControl(world_, a); };
        b.controlAt = [this](glm::vec2 p) { return controlAt(p); };
        b.onKnob = [this](glm::vec2 p) { return onTouchKnob(p); };
        router_ = std::make_unique<eng::sdl::InputRouter>(window_, eng::input(world_), std::move(b));
        if (options_.autopilot)
            autopilot_ = std::make_unique<AutopilotSession>(world_, eng::input(world_).pointer(), true);
    }

    int interactive() {
        followDrawable();
        loopLast_ = window_.seconds();
        loopTicks_ = 0;
        loopFirstFrame_ = true;
        pacer_.setDisplayHz(window_.refreshHz());
        frameEnd_ = Clock::now();
#ifdef __EMSCRIPTEN__
        // In a page the browser runs the frames, one a display refresh, from its own loop:
        // this call never comes back (what the frames use was made to outlive it).
        page::onVisibility([this](bool hidden) { pageVisibility(hidden); });
        emscripten_set_main_loop_arg(
            [](void* game) {
                auto& g = *static_cast<WindowedGame*>(game);
                const Frame f = g.playFrame();
                page::afterFrame(g.world_);
                if (!g.firstFrameTold_ && g.deferredStarted_) {
                    g.firstFrameTold_ = true;
                    page::firstFrameShown();
                }
                if (f == Frame::Stop) g.report();
                if (f == Frame::Stop || f == Frame::Failed) emscripten_cancel_main_loop();
            },
            this, 0, true);
#endif
        for (;;) {
            if (quitSignal()) break;
            const Frame f = playFrame();
            if (f == Frame::Failed) return exitCode_;
            if (f == Frame::Stop) break;
            if (f == Frame::Next && !options_.benchmark) restUntilTheNextFrame();
        }
        report();
        return quitSignal() ? stoppedBySignal() : kOk;
    }

    // What a frame of play leaves to the loop: rest until the next, start it at once
    // (minimised), stop playing, or stop with exitCode_.
    enum class Frame { Next, NextAtOnce, Stop, Failed };

    Frame playFrame() {
        if (!window_.pollEvents([this](const SDL_Event& e) {
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) saveBlackBox();
                if (autopilot_ && autopilot_->active() && takesOver(e)) {
                    autopilot_->handBack();
                    std::printf("autopilot: the controls are the player's now\n");
                    std::fflush(stdout);
                }
                router_->handle(e);
            }))
            return Frame::Stop;
        noteWindowState();
        if (window_.takeSuspendRequest() || takePageCoveredRequest()) {
            router_->releaseAll();
            pauseLevelBeingPlayed();
        }
        if (window_.minimized()) {
            // Nothing is drawn (or ticked) while minimised, and the pictures kept for
            // frames at rest are let go.
            restView_.release();
            if (overlay_) overlay_->releaseKept();
            window_.waitEvents(100);
            loopLast_ = window_.seconds();
            clock_.reset();
            pacer_.reset();
            frameEnd_ = Clock::now();  // the time minimised is no frame's
            return Frame::NextAtOnce;
        }
        followDrawable();
        const double now = window_.seconds();
        const eng::FrameClock::Steps steps =
            clock_.advance(loopFirstFrame_ ? eng::FrameClock::kTickSeconds : now - loopLast_);
        loopFirstFrame_ = false;
        loopLast_ = now;
        for (int i = 0; i < steps.ticks; ++i) {
            // Held keys and sticks move their finger once a tick, never twice between
            // two ticks: at a high frame rate a finger that landed on the knob and moved
            // off it before any tick saw it would never grab the joystick.
            router_->update();
            tick();
            ++loopTicks_;
        }
        const auto drawStart = Clock::now();
        // At rest, a frame that would look exactly like the one on screen is not drawn.
        // With game time all but stopped, poses are drawn as the last tick left them:
        // between two ticks that differ by a ten-millionth there is nothing to see.
        const float alpha = world_.time().timeScale() < 0.01f ? 1.0f : steps.alpha;
        if (drawFrame(alpha, !options_.benchmark && resting())) {
            const auto drawEnd = Clock::now();
            window_.swap();
            recordFrame(drawStart, drawEnd, steps.ticks);
        }
        // Sound, vibration and controllers start once the first frame is shown: a
        // source playing by then is heard from where it is, and controllers plugged
        // in come as events. So do the 3D shaders, when a loading screen hid the
        // 3D view of the first frame.
        if (!deferredStarted_) {
            startDeferred();
            if (programsReady()) warm();
            // Start-up's copies are gone: the meshes uploaded, the shaders compiled.
            // What is made from now on (sound, pictures ahead) gives its large blocks back.
            mapLargeBlocksApart();
            returnFreedHeap();
            // Game time does not catch up on this one-off work: the next frame runs
            // one tick, not a burst of them.
            loopLast_ = window_.seconds();
        }
        if (!programError_.empty()) {
            exitCode_ = cannotShowTheGame(programError_);
            return Frame::Failed;
        }
        if (services_) services_->afterFrame();
        if ((options_.framesGiven || options_.benchmark) && loopTicks_ >= options_.frames) return Frame::Stop;
        return Frame::Next;
    }

    // Played by hand, the session is kept in the black box (and with --record, in
    // that file too) from here on.
    bool startRecording(std::string& error) {
        const bool byHand = options_.script.empty() && options_.screenshot.empty() && !options_.benchmark;
        if (options_.record.empty() && !byHand) return true;
        auto recorder = std::make_unique<SessionRecorder>(session_, options_);
        if (!options_.record.empty()) {
            auto file = recordingFile(options_.record, error);
            if (!file) return false;
            recorder->addSink(std::move(file));
        }
        if (byHand) {
            const std::filesystem::path folder = options_.dataDir.empty()
                                                     ? eng::defaultSettingsPath().parent_path()
                                                     : std::filesystem::path(options_.dataDir);
            blackBox_ = &recorder->addSink(std::make_unique<BlackBox>(folder));
            blackBox_->catchCrashes();
        }
        world_.addService(std::move(recorder));
        return true;
    }

    // F12: the black box to a file, and where it went.
    void saveBlackBox() {
        if (!blackBox_) return;
        std::string error;
        const std::string path = blackBox_->save(error);
        if (path.empty())
            std::cerr << "tidebite: the black box was not written: " << error << "\n";
        else
            std::cout << "tidebite: the input of this session was written to " << path
                      << " (tidebite --headless --replay FILE plays it)" << std::endl;
    }

    // Focus and visibility, noted as they change (what they do to the game comes as
    // events of their own).
    void noteWindowState() {
        const bool focused = window_.focused(), hidden = window_.minimized();
        eng::Input& in = eng::input(world_);
        using Kind = eng::InputEvent::Kind;
        if (focused != focused_) in.note({focused ? Kind::FocusGained : Kind::FocusLost});
        if (hidden != minimized_) in.note({hidden ? Kind::Hidden : Kind::Shown});
        focused_ = focused;
        minimized_ = hidden;
    }

    // --replay FILE in the window: the recorded session at the pace it was played,
    // with no input of the window's own. Exit status as headless: 1 once a hash differed.
    int replay(const Replay& r) {
        ReplayPlayer player(r);
        startDeferred();
        loopLast_ = window_.seconds();
        loopFirstFrame_ = true;
        pacer_.setDisplayHz(window_.refreshHz());
        bool differed = false;
        while (!player.finished(world_)) {
            if (quitSignal()) return stoppedBySignal();
            if (!window_.pollEvents({})) return kOk;
            window_.takeSuspendRequest();
            const double now = window_.seconds();
            const eng::FrameClock::Steps steps =
                clock_.advance(loopFirstFrame_ ? eng::FrameClock::kTickSeconds : now - loopLast_);
            loopFirstFrame_ = false;
            loopLast_ = now;
            for (int i = 0; i < steps.ticks && !player.finished(world_); ++i) {
                player.beforeTick(world_);
                tick();
                std::string difference;
                if (!differed && !player.afterTick(world_, difference)) {
                    differed = true;
                    std::cerr << eng::excerpt(options_.replay) << ":" << difference;
                }
            }
            if (!programError_.empty()) return cannotShowTheGame(programError_);
            drawFrame(world_.time().timeScale() < 0.01f ? 1.0f : steps.alpha);
            window_.swap();
            if (services_) services_->afterFrame();
            restUntilTheNextFrame();
        }
        if (!differed)
            std::cout << "replay " << eng::excerpt(options_.replay) << ": " << r.endTick << " ticks, "
                      << player.hashesMatched() << " hashes matched\n";
        return differed ? kExpectationFailed : kOk;
    }

    int screenshotAfterFrames() {
        startDeferred();
        for (int i = 0; i < options_.frames; ++i) {
            if (!window_.pollEvents({})) return kOk;
            if (quitSignal()) return stoppedBySignal();
            tick();
            drawFrame(1.0f);
            if (i + 1 < options_.frames) window_.swap();
        }
        if (options_.frames == 0) drawFrame(1.0f);
        std::string error;
        if (!savePicture(options_.screenshot, error)) {
            std::cerr << "tidebite: " << error << "\n";
            return kBadInput;
        }
        window_.swap();
        return kOk;
    }

    int script(std::istream& in, const std::string& name) {
        ScenarioRunner runner(world_, std::cout, std::cerr);
        runner.context().frameView = &frameView_;
        // Keys and the mouse a script sends through the window steer before each tick.
        // A scripted frame's allocations count from its tick on: reading the script's
        // lines is the driver's work, which no frame played by hand does.
        runner.context().beforeTick = [this] {
            allocationsMark_ = threadAllocations();
            router_->update();
        };
        // TIDEBITE_SCRIPT_SOUND=1 (scripts/record-sound.sh): the script is heard, its ticks
        // paced to real time, so that its sound can be recorded. Its log stays the same.
        const char* heard = std::getenv("TIDEBITE_SCRIPT_SOUND");
        if (heard && std::string(heard) == "1") {
            services_ = std::make_unique<WindowServices>(world_, scenes_);
            services_->afterFrame();
        }
        const Clock::time_point begun = Clock::now();
        int ticked = 0;
        runner.context().afterTick = [this, begun, &ticked] {
            // Scripts take input only from their lines, so a window run logs what a headless run logs.
            window_.pollEvents({});
            history_.capture(world_);
            const auto drawStart = Clock::now();
            drawFrame(1.0f);
            const auto drawEnd = Clock::now();
            window_.swap();
            recordFrame(drawStart, drawEnd, 1);
            if (!services_) return;
            services_->afterTick(world_, true);
            std::this_thread::sleep_until(begun + ++ticked * std::chrono::microseconds(16667));
        };
        frameEnd_ = Clock::now();
        const int code = runner.run(in, name);
        report();
        return code;
    }

private:
    // The run a signal ended: one line, and 128 + the signal.
    static int stoppedBySignal() {
        std::cerr << "tidebite: stopped by " << quitSignalName(quitSignal()) << "\n";
        return quitExitStatus(quitSignal());
    }

    // Scripted runs stay silent and leave the device alone, so they log what a headless run logs.
    void startDeferred() {
        deferredStarted_ = true;
        window_.startControllers();
        if (options_.script.empty()) services_ = std::make_unique<WindowServices>(world_, scenes_);
        markStartup("services");
    }

    // Played by hand, a frame is not drawn sooner than the display (or, at rest, the
    // resting rate) allows: see app/frame_pacer.h. The wait is no frame's own time.
    void restUntilTheNextFrame() {
        const double wait = pacer_.afterFrame(window_.seconds(), resting());
        if (wait <= 0.0) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        frameEnd_ = Clock::now();
    }

    // At rest: game time all but stopped (paused, a dialog, a result, an ad on screen),
    // or no level being played (a menu, a loading screen, the objective dialog) with
    // nothing held down. A level is being played while its pause button can be pressed.
    bool resting() {
        if (world_.time().timeScale() < 0.01f) return true;
        const eng::Input& in = eng::input(world_);
        if (in.touchCount() != 0 || in.mouseButtonHeld()) return false;
        // Looked up again only while it cannot be pressed: in play, a frame finds nothing.
        if (!usableButton(pauseButton_.get())) pauseButton_ = world_.find("Pause Button");
        return hidden_ || !usableButton(pauseButton_.get());
    }

    // A frame lasts from the end of the one before (or the start of the loop) to the end of
    // its swap: its events and ticks, its drawing, and what was done between the two frames.
    void recordFrame(Clock::time_point drawStart, Clock::time_point drawEnd, int ticks) {
        if (!options_.benchmark && !trace_) return;
        const auto end = Clock::now();
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        FrameSample sample{ms(end - frameEnd_), stats_.drawCalls, window_.lastPresentMs(), stats_.triangles,
                           stats_.instances};
        // The frame's allocations: since the last frame's were taken, what the trace
        // itself does afterwards left out.
        const uint64_t allocated = threadAllocations();
        if (allocationsCounted()) sample.allocations = static_cast<int>(allocated - allocationsMark_);
        if (trace_)
            traceFrame(sample, {ms(drawStart - frameEnd_), ms(drawEnd - drawStart), ms(end - drawEnd)},
                       ticks);
        allocationsMark_ = threadAllocations();
        frameEnd_ = end;
        if (!options_.benchmark) return;
        if (firstInteractiveMs_ < 0.0) {
            markStartup("first frame");
            firstInteractiveMs_ = millisecondsSinceLaunch();
        }
        samples_.push_back(sample);
    }

    // The parts of a frame: its game, drawing and swap, in milliseconds.
    struct FrameParts {
        double game, draw, swap;
    };

    void traceFrame(const FrameSample& sample, FrameParts parts, int ticks) {
        FrameTraceLine line;
        line.endSeconds = FrameTrace::monotonicSeconds();
        line.beginSeconds = line.endSeconds - sample.milliseconds / 1000.0;
        line.gameMs = parts.game;
        line.drawMs = parts.draw;
        line.swapMs = parts.swap;
        const double cpu = FrameTrace::threadCpuSeconds();
        line.cpuMs = tracedCpu_ < 0.0 ? 0.0 : (cpu - tracedCpu_) * 1000.0;
        tracedCpu_ = cpu;
        line.ticks = ticks;
        line.objects =
            static_cast<int>(std::count_if(world_.objectSlots().begin(), world_.objectSlots().end(),
                                           [](const eng::GameObject* o) { return o != nullptr; }));
        line.allocations = sample.allocations;
        if (world_.loadedSceneName() != tracedScene_)
            addNote(notes_, "scene " + world_.loadedSceneName());
        else if (line.objects != tracedObjects_)
            addNote(notes_, "objects " + std::string(line.objects > tracedObjects_ ? "+" : "") +
                                std::to_string(line.objects - tracedObjects_));
        tracedScene_ = world_.loadedSceneName();
        tracedObjects_ = line.objects;
        if (hidden_) addNote(notes_, "3D hidden");
        if (stats_.newStates > 0) addNote(notes_, "new 3D states " + std::to_string(stats_.newStates));
        if (overlay_) {
            const eng::OverlayRenderer::Firsts f = overlay_->lastFirsts();
            if (f.madeOnFirstUse > 0)
                addNote(notes_, "pictures made on first use " + std::to_string(f.madeOnFirstUse));
            if (f.madeAhead > 0) addNote(notes_, "pictures made ahead put in " + std::to_string(f.madeAhead));
            if (f.allMadeAheadIn) addNote(notes_, "all made ahead in");
            if (f.textureGrown) addNote(notes_, "picture texture grown");
            if (f.states > 0) addNote(notes_, "new 2D states " + std::to_string(f.states));
        }
        line.notes = std::move(notes_);
        notes_.clear();
        trace_->write(tracedFrames_++, sample, line);
    }

    // Something the trace notes in the frame being made (or, between frames, the next).
    void note(const char* what) {
        if (trace_) addNote(notes_, what);
    }

    void report() const {
        if (!options_.benchmark) return;
        const FrameReport r = summarise(samples_);
        const glm::ivec2 size = window_.drawableSize();
        std::printf(
            "benchmark %s %dx%d: %d frames, median %.2f ms, p99 %.2f ms, worst %.2f ms, presenting median "
            "%.2f ms, draw calls median %d max %d, triangles median %d max %d, instances median %d max %d, "
            "first interactive frame %.0f ms after launch, peak RSS %.1f MiB, GLES context through %s\n",
            world_.loadedSceneName().c_str(), size.x, size.y, r.frames, r.medianMs, r.p99Ms, r.worstMs,
            r.medianPresentMs, r.medianDrawCalls, r.maxDrawCalls, r.medianTriangles, r.maxTriangles,
            r.medianInstances, r.maxInstances, firstInteractiveMs_, peakResidentMiB(),
            eng::sdl::contextApiName(window_.contextApi()));
        if (r.countedFrames > 0)
            std::printf("allocations per drawn frame: median %d, %d of %d frames allocating\n",
                        r.medianAllocations, r.allocatingFrames, r.countedFrames);
        std::printf("%s\n", startupText().c_str());
        std::printf("memory at the end: %s\n", residentBreakdownNow().c_str());
        std::fflush(stdout);
    }

    // A touch, a click or a key of the player's own (not a move of the pointer).
    static bool takesOver(const SDL_Event& e) {
        switch (e.type) {
            case SDL_FINGERDOWN:
            case SDL_CONTROLLERBUTTONDOWN:
                return true;
            case SDL_MOUSEBUTTONDOWN:
                return e.button.which != SDL_TOUCH_MOUSEID;
            case SDL_KEYDOWN:
                return !e.key.repeat;
            default:
                return false;
        }
    }

    void tick() {
        // The autopilot's hands write this tick's input as the player's would.
        if (autopilot_ && autopilot_->active()) autopilot_->beforeTick();
        world_.runFrame();
        if (autopilot_) autopilot_->afterTick();
        if (!world_.sceneError().empty()) world_.log().warn("scene switch failed: " + world_.sceneError());
        if (services_) services_->afterTick(world_, window_.focused() && !pageHidden_);
        history_.capture(world_);
    }

    void followDrawable() {
        if (const PageInsets& page = pageInsets(); page.version != insetsVersion_) {
            insetsVersion_ = page.version;
            eng::device(world_).setSafeInsets(page.insets);
        }
        const glm::ivec2 d = window_.drawableSize();
        if (d.x > 0 && d.y > 0 &&
            (d.x != eng::device(world_).screenWidth() || d.y != eng::device(world_).screenHeight()))
            eng::device(world_).setScreenSize(d.x, d.y);
    }

    // The renderer's shaders, compiled now if they were left for later; false (with
    // programError_ set) when one fails.
    bool programsReady() {
        if (renderer_.programsBuilt()) return true;
        note("3D shaders compiled");
        return programError_.empty() && renderer_.buildPrograms(programError_);
    }

    // Draws the frame, or, with `mayKeep`, leaves the one on screen when this one would
    // look the same (and the window was not uncovered meanwhile); false then. With
    // `mayKeep` (at rest), a 3D view that moves while game time runs is drawn smaller
    // and scaled up, under the overlay's kept picture (app/frame_pacer.h); a view that
    // holds still is drawn in full again, and play draws in full at once.
    bool drawFrame(float alpha, bool mayKeep = false) {
        const glm::ivec2 size = window_.drawableSize();
        // Under an opaque picture over the whole screen (a loading screen) the 3D pass
        // would not show: the frame is only cleared under it.
        const bool hidden = (overlay_ && overlay_->layOut(world_, size.x, size.y)) || !programsReady();
        hidden_ = hidden;
        eng::buildSceneView(world_, &history_, alpha, size, view_);
        const bool exposed = window_.takeExposed();
        // Only a frame that may be kept needs to know what it shows: in play the frame on
        // screen is left unknown, so the first frame at rest is drawn.
        const uint64_t view = mayKeep && !hidden ? eng::digestOf(view_) : 0;
        const uint64_t digest = mayKeep ? frameDigest(hidden, view) : 0;
        const uint64_t overlay = overlay_ ? overlay_->layoutDigest() : 0;
        const double now = window_.seconds();
        if (mayKeep && !exposed && digest != 0) {
            // A scaled-up picture of a view that stopped is drawn again, in full.
            if (digest == shownDigest_ && !shownScaled_) return false;
            // Only the 3D view moved behind the same 2D overlay: it waits for its beat.
            if (!hidden && overlay != 0 && overlay == shownOverlay_ && !pacer_.backgroundDue(now))
                return false;
        }
        const bool moving = !hidden && world_.time().timeScale() >= 0.01f;
        const bool scaled = moving && ((mayKeep && view != shownView_) || restPictures_);
        shownDigest_ = digest;
        shownOverlay_ = hidden ? 0 : overlay;
        shownView_ = view;
        pacer_.noteDrawn(now);
        if (!mayKeep && !restPictures_) {
            restView_.release();
            if (overlay_) overlay_->releaseKept();
        }
        static const eng::SceneView nothing;  // not a copy of view_: both sides name a view
        const auto drawBoth = [&] {
            stats_ = scaled ? drawScaled(size) : renderer_.draw(hidden ? nothing : view_, size);
            if (!overlay_) return;
            stats_.drawCalls += scaled ? overlay_->drawOverlayKept(world_, size.x, size.y)
                                       : overlay_->drawOverlay(world_, size.x, size.y);
        };
        drawBoth();
        shownScaled_ = scaled && restView_.made();
        if (shownScaled_) note("3D scaled up");
        if (!overlay_) return true;
        // What the pictures and letters made ahead for the scene took is freed.
        if (overlay_->lastFirsts().allMadeAheadIn) returnFreedHeap();
        // A level picture seen for the first time is rendered now, and the frame again,
        // so its painted stand-in never reaches the screen.
        // (Under a loading screen the shaders may still wait for after the first frame.)
        if (renderer_.programsBuilt() && renderLevelPictures(overlay_.get(), world_, renderer_)) {
            note("level pictures rendered");
            const int newStates = stats_.newStates;
            drawBoth();
            stats_.newStates += newStates;
        }
        return true;
    }

    // The 3D view of a frame at rest: drawn into the smaller picture, then stretched
    // over the drawable (in full when the picture cannot be made).
    eng::gles::FrameStats drawScaled(glm::ivec2 size) {
        const glm::ivec2 small = restingViewSize(size);
        if (!restView_.bind(small, true)) return renderer_.draw(view_, size);
        eng::gles::FrameStats stats = renderer_.draw(view_, small, restView_.framebuffer());
        restView_.drawOnto(size, false);
        ++stats.drawCalls;
        return stats;
    }

    // What the frame laid out shows (engine/render/frame_digest.h), from the digest of
    // its 3D view; 0 when unknown.
    uint64_t frameDigest(bool hidden, uint64_t view) const {
        const uint64_t overlay = overlay_ ? overlay_->layoutDigest() : eng::kDigestSeed;
        if (overlay == 0) return 0;
        uint64_t d = eng::digestValue(overlay, hidden);
        if (!hidden) d = eng::digestValue(d, view);
        return d == 0 ? 1 : d;
    }

    bool savePicture(const std::string& path, std::string& error) {
        const glm::ivec2 size = window_.drawableSize();
        return eng::writePng(path, size.x, size.y, renderer_.readPixels(size), error);
    }

    // A touch screen found once the window is open makes a desktop build point by touch.
    // A level already loaded chose its joystick by the earlier guess, so it starts again.
    void choosePointer(eng::Pointer pointer) {
        if (eng::input(world_).pointer() == pointer) return;
        eng::input(world_).setPointer(pointer);
        if (!world_.find("Joystick")) return;
        std::string error;
        if (!world_.loadSceneNow(world_.loadedSceneName(), error)) world_.log().warn(error);
    }

    // The joystick that steers the level's knob: the enabled one of the two it may carry.
    struct SteeringJoystick {
        const game::JoystickState* state = nullptr;
        bool mouse = false;  // the mouse variant rather than the touch joystick
    };
    static SteeringJoystick steeringJoystick(const eng::GameObject& knob) {
        const auto* touch = knob.getComponent<game::PlayerJoyStick>();
        const auto* mouse = knob.getComponent<game::PlayerJoyStickMouse>();
        if (touch && mouse)
            return mouse->enabled() && !touch->enabled() ? SteeringJoystick{mouse, true}
                                                         : SteeringJoystick{touch, false};
        return touch ? SteeringJoystick{touch, false} : SteeringJoystick{mouse, mouse != nullptr};
    }

    std::optional<eng::sdl::StickPlace> stickPlace() {
        eng::GameObject* knob = world_.find("Joystick");
        if (!knob) return std::nullopt;
        const SteeringJoystick stick = steeringJoystick(*knob);
        if (!stick.state) return std::nullopt;
        glm::vec3 rest = knob->position();
        if (const glm::vec3 r = stick.state->joystickOrigionalpos; r.x != 0.0f || r.y != 0.0f) rest = r;
        const float reach = stick.state->maxJoyDelta;
        const auto w = static_cast<float>(eng::device(world_).screenWidth());
        const auto h = static_cast<float>(eng::device(world_).screenHeight());
        return eng::sdl::StickPlace{{rest.x * w, rest.y * h}, 1.5f * reach * std::max(w, h), stick.mouse};
    }

    // On the knob of a touch joystick (the mouse variant reads the mouse itself).
    bool onTouchKnob(glm::vec2 pixel) const {
        const eng::GameObject* knob = world_.find("Joystick");
        const auto* image = knob ? knob->getComponent<eng::ScreenImage>() : nullptr;
        if (!image || !image->enabled() || !knob->activeInHierarchy()) return false;
        const SteeringJoystick stick = steeringJoystick(*knob);
        return stick.state && !stick.mouse &&
               game::onKnob(knob, pixel, eng::device(world_).screenWidth(),
                            eng::device(world_).screenHeight());
    }

    // A mouse event at a pixel (from the bottom-left) through SDL's queue and the input
    // router, as a real pointer's event would come.
    std::string mouse(glm::vec2 pixel, FrameView::MouseButton button) {
        const glm::vec2 unit = window_.toPixels(1.0f, 0.0f) - window_.toPixels(0.0f, 0.0f);
        const float perPoint = unit.x > 0.0f ? unit.x : 1.0f;
        const glm::ivec2 d = window_.drawableSize();
        const int x = static_cast<int>(pixel.x / perPoint);
        const int y = static_cast<int>((static_cast<float>(d.y) - pixel.y) / perPoint);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = kScriptedEvent;
        e.motion.x = x;
        e.motion.y = y;
        if (SDL_PushEvent(&e) < 0) return std::string("the mouse event was refused: ") + SDL_GetError();
        if (button != FrameView::MouseButton::None) {
            e = SDL_Event{};
            e.type = button == FrameView::MouseButton::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = button == FrameView::MouseButton::Down ? SDL_PRESSED : SDL_RELEASED;
            e.button.windowID = kScriptedEvent;
            e.button.x = x;
            e.button.y = y;
            if (SDL_PushEvent(&e) < 0) return std::string("the mouse event was refused: ") + SDL_GetError();
        }
        routeScriptedEvents();
        return "";
    }

    std::string key(const std::string& name, bool down) {
        const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
        if (code == SDLK_UNKNOWN)
            return "unknown key '" + eng::excerpt(name) + "' (SDL key names such as Space, D, Left, Escape)";
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = kScriptedEvent;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        if (SDL_PushEvent(&e) < 0) return std::string("the key event was refused: ") + SDL_GetError();
        routeScriptedEvents();
        return "";
    }

    // The script's pad: a virtual game controller that SDL reports as plugged in, whose
    // left stick the script sets; the router opens it and reads it like any pad.
    std::string stick(glm::vec2 at) {
#ifdef __EMSCRIPTEN__
        (void)at;
        return "the web build has no virtual game controller";
#else
        if (!scriptPad_) {
            window_.startControllers();
            const int index = SDL_JoystickAttachVirtual(
                SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
            if (index < 0) return std::string("no virtual game controller: ") + SDL_GetError();
            scriptPad_ = SDL_JoystickOpen(index);
            if (!scriptPad_)
                return std::string("the virtual game controller did not open: ") + SDL_GetError();
            scriptPadId_ = SDL_JoystickInstanceID(scriptPad_);
        }
        const auto axis = [](float v) { return static_cast<Sint16>(std::lround(v * 32767.0f)); };
        if (SDL_JoystickSetVirtualAxis(scriptPad_, SDL_CONTROLLER_AXIS_LEFTX, axis(at.x)) < 0 ||
            SDL_JoystickSetVirtualAxis(scriptPad_, SDL_CONTROLLER_AXIS_LEFTY, axis(-at.y)) < 0)
            return std::string("the stick did not move: ") + SDL_GetError();
        routeScriptedEvents();
        return "";
#endif
    }

    // Only the script's own events: the script stays the run's one source of input.
    void routeScriptedEvents() {
        window_.pollEvents([this](const SDL_Event& ev) {
            const Uint32 id = ev.type == SDL_MOUSEMOTION ? ev.motion.windowID
                              : ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP
                                  ? ev.button.windowID
                              : ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP ? ev.key.windowID
                                                                               : 0;
            // The script's pad arriving (an added device is named by its index).
            const bool scriptPad = scriptPad_ && ev.type == SDL_CONTROLLERDEVICEADDED &&
                                   SDL_JoystickGetDeviceInstanceID(ev.cdevice.which) == scriptPadId_;
            if (id == kScriptedEvent || scriptPad) router_->handle(ev);
        });
    }

    eng::Button* controlAt(glm::vec2 pixel) {
        if (overlay_)
            if (eng::Button* b = overlay_->controlAt(world_, pixel)) return b;
        // Without a widget layer, screen images that carry a button still take clicks.
        return screenImageControlAt(world_, pixel);
    }

    // Focus loss, minimise or a phone's background event: a level being played
    // pauses, without the pause ad that the player's own pause asks for. A recording
    // hears it as input.
    void pauseLevelBeingPlayed() {
        eng::input(world_).note({eng::InputEvent::Kind::Suspend});
        game::pauseLevelInBackground(world_);
    }

#ifdef __EMSCRIPTEN__
    // The page hidden (another tab, the phone's home screen, the page closing): as a
    // lost focus, the level being played pauses and the sound goes silent, at once,
    // since a hidden page gets no frames; the page saves right after. Shown again, the
    // sound comes back with the next frame (the level stays paused).
    void pageVisibility(bool hidden) {
        pageHidden_ = hidden;
        eng::input(world_).note({hidden ? eng::InputEvent::Kind::Hidden : eng::InputEvent::Kind::Shown});
        if (!hidden) return;
        if (router_) router_->releaseAll();
        pauseLevelBeingPlayed();
        if (services_) services_->afterTick(world_, false);
    }
#endif

    // Blank: all but one pixel in 200 have the colour of the first one.
    std::string notBlank() {
        drawFrame(1.0f);
        const glm::ivec2 size = window_.drawableSize();
        const std::vector<uint8_t> px = renderer_.readPixels(size);
        size_t same = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] == px[0] && px[i + 1] == px[1] && px[i + 2] == px[2]) ++same;
        const size_t total = px.size() / 4;
        if (total == 0 || same * 200 >= total * 199)
            return "expected a drawn frame with something on it, got " +
                   std::to_string(same * 100 / std::max<size_t>(total, 1)) + "% of its pixels in one colour";
        return "";
    }

    // Some part of OBJECT (or of its children) is drawn within a tenth of the frame's
    // height around its centre.
    std::string atCentre(eng::GameObject& target) {
        const std::string name = target.path();
        const glm::ivec2 size = window_.drawableSize();
        eng::buildSceneView(world_, &history_, 1.0f, size, view_);
        const std::vector<eng::ObjectId> seen =
            renderer_.pickArea(view_, size, size / 2, std::max(1, size.y / 20));
        std::string names;
        for (const eng::ObjectId id : seen) {
            for (eng::GameObject* o = world_.objectAt(id); o; o = o->parent())
                if (o == &target) return "";
            if (eng::GameObject* o = world_.objectAt(id)) names += (names.empty() ? "" : ", ") + o->path();
        }
        return "expected \"" + eng::excerpt(name) + "\" drawn at the centre of the view, got " +
               (names.empty() ? "nothing" : names);
    }

    // Renderers of OBJECT and its children that the frame draws: two looks of one
    // shark drawn on top of each other show here, however well they overlap.
    std::string drawsRenderers(eng::GameObject& target, int count) {
        const glm::ivec2 size = window_.drawableSize();
        eng::buildSceneView(world_, &history_, 1.0f, size, view_);
        int drawn = 0;
        std::string names;
        for (const eng::ObjectId id : view_.owners) {
            eng::GameObject* owner = world_.objectAt(id);
            for (eng::GameObject* o = owner; o; o = o->parent()) {
                if (o != &target) continue;
                ++drawn;
                names += (names.empty() ? "" : ", ") + owner->path();
                break;
            }
        }
        if (drawn == count) return "";
        return "expected " + std::to_string(count) + " Renderer(s) of \"" + target.path() + "\" drawn, got " +
               std::to_string(drawn) + (names.empty() ? "" : " (" + names + ")");
    }

    // The frame checks of scripted runs.
    class Frames : public FrameView {
    public:
        explicit Frames(WindowedGame& game) : game_(game) {}
        std::string screenshot(const std::string& path) override {
            game_.drawFrame(1.0f);
            std::string error;
            return game_.savePicture(path, error) ? std::string() : error;
        }
        std::string notBlank() override { return game_.notBlank(); }
        std::string atCentre(eng::GameObject& object) override { return game_.atCentre(object); }
        std::string drawsRenderers(eng::GameObject& object, int count) override {
            return game_.drawsRenderers(object, count);
        }
        std::string controlsAsDrawn() override {
            const glm::ivec2 size = game_.window_.drawableSize();
            const std::string found =
                app::controlsAsDrawn(game_.overlay_.get(), game_.world_, size.x, size.y);
            game_.drawFrame(1.0f);
            return found;
        }
        std::string levelPictures() override { return levelPicturesNotBlank(game_.overlay_.get()); }
        std::string mouse(glm::vec2 pixel, MouseButton button) override { return game_.mouse(pixel, button); }
        std::string key(const std::string& name, bool down) override { return game_.key(name, down); }
        std::string stick(glm::vec2 at) override { return game_.stick(at); }

    private:
        WindowedGame& game_;
    };

    const Options& options_;
    Frames frameView_{*this};
    eng::World& world_;
    eng::sdl::Window& window_;
    eng::gles::Renderer& renderer_;
    std::unique_ptr<eng::OverlayRenderer> overlay_;
    const eng::SceneLibrary& scenes_;
    const Session& session_;
    std::unique_ptr<WindowServices> services_;
    std::unique_ptr<eng::sdl::InputRouter> router_;
    std::unique_ptr<AutopilotSession> autopilot_;  // with --autopilot, until the player takes over
    // A script's virtual pad, attached on first use (SDL closes it when it quits).
    SDL_Joystick* scriptPad_ = nullptr;
    SDL_JoystickID scriptPadId_ = -1;
    BlackBox* blackBox_ = nullptr;  // owned by the world's recorder; null unless played by hand
    bool focused_ = true, minimized_ = false;
    eng::TransformHistory history_;
    eng::FrameClock clock_;
    eng::SceneView view_;
    eng::gles::FrameStats stats_;
    eng::Platform platform_ = eng::Platform::Other;
    std::vector<FrameSample> samples_;
    Clock::time_point frameEnd_ = Clock::now();  // of the last frame recorded
    std::unique_ptr<FrameTrace> trace_;          // null unless asked for
    std::string notes_;                          // of the frame being made
    std::string tracedScene_;
    int tracedObjects_ = 0, tracedFrames_ = 0;
    uint64_t allocationsMark_ = 0;  // the thread's allocations when the last frame was recorded
    double tracedCpu_ = -1.0;       // the thread's CPU seconds at the end of the last frame traced
    bool hidden_ = false;           // the last frame drawn hid its 3D view
    FramePacer pacer_;
    uint64_t shownDigest_ = 0;   // of the frame on screen, 0 when unknown
    uint64_t shownOverlay_ = 0;  // its 2D overlay's layout digest, 0 when unknown or 3D hidden
    uint64_t shownView_ = 0;     // its 3D view's digest, 0 when hidden
    bool shownScaled_ = false;   // its 3D view was drawn smaller and scaled up
    eng::gles::OffscreenPicture restView_{true};  // the 3D view of frames at rest
    // TIDEBITE_REST_PICTURES=1: scripted frames and screenshots with a moving 3D view are
    // drawn as frames at rest draw them, for comparing pictures with
    // (tests/windowed/rest_picture.sh).
    const bool restPictures_ = [] {
        const char* v = std::getenv("TIDEBITE_REST_PICTURES");
        return v && std::string(v) == "1";
    }();
    eng::ObjectRef pauseButton_;  // the level's, while one is being played
    double firstInteractiveMs_ = -1.0;
    bool pageHidden_ = false;      // web: the page is hidden (sound off)
    bool firstFrameTold_ = false;  // web: the page knows the first playable frame is shown
    double loopLast_ = 0.0;        // the window's clock at the last frame played by hand
    int loopTicks_ = 0;            // ticks played by hand
    bool loopFirstFrame_ = true;
    int exitCode_ = kOk;  // of a frame that failed
    bool deferredStarted_ = false;
    uint32_t insetsVersion_ = 0;  // of the page's insets last applied
    std::string programError_;    // a shader compiled late failed
};

}  // namespace

std::string platformHelp() {
    const eng::Platform p = builtPlatform();
    return std::string("Platform identity of a window at start: ") + eng::platformName(p) +
           ", steering with the " +
           (usesTouchJoystick(p)
                ? "touch joystick"
                : "mouse variant (a touch screen makes it android, with the touch joystick)") +
           "; --platform forces either.\n";
}

namespace {

// Numbers on the calling thread are read and written in the C locale, whatever the
// process's locale is switched to meanwhile: SDL sets the user's own for a moment while
// it opens X's input method, and scene files and logs must not see a decimal comma.
class ClassicNumbers {
public:
    ClassicNumbers() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), previous_(c_ ? uselocale(c_) : nullptr) {}
    ~ClassicNumbers() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t c_, previous_;
};

// What the game needs before its first frame and can make without GL: the session
// (scene files, the store, the first scene), the renderer's meshes, the models of the
// scene view, and the overlay with the pictures and letters of the first screen.
struct Prepared {
    const Replay* replay = nullptr;  // --replay: the session it recorded
    Session session;
    bool sessionOpen = false;
    std::string sessionError;
    std::unique_ptr<eng::OverlayRenderer> overlay;
    std::string overlayError;
    bool firstScreenCovered = false;  // by an opaque picture: its 3D view is not seen
};

void prepare(const Options& o, const char* argv0, eng::gles::Renderer& renderer, Prepared& p) {
    const ClassicNumbers classic;
    p.sessionOpen = p.replay ? openReplaySession(o, *p.replay, argv0, p.session, p.sessionError)
                             : openSession(o, argv0, p.session, p.sessionError);
    if (!p.sessionOpen) return;
    markStartup("scene");
    // TIDEBITE_JOINS=0: every model drawn by its parts at every size, for comparing
    // pictures with (tests/windowed/joins_picture.sh).
    if (const char* joins = std::getenv("TIDEBITE_JOINS"); joins && std::string(joins) == "0")
        eng::setJoinsDrawn(false);
    renderer.prepare();
    const glm::ivec2 size{o.screenWidth, o.screenHeight};
    eng::SceneView view;
    eng::buildSceneView(*p.session.world, nullptr, 1.0f, size, view);
    p.overlay =
        prepareOverlayRenderer(*p.session.world, size.x, size.y, p.firstScreenCovered, p.overlayError);
    markStartup("prepared");
}

eng::sdl::WindowOptions windowOptions(const Options& o) {
    eng::sdl::WindowOptions wo;
    wo.width = o.screenWidth;
    wo.height = o.screenHeight;
    wo.vsync = o.screenshot.empty() && o.script.empty() && !o.benchmark;
    wo.timePresenting = o.benchmark;
    wo.hidden = true;  // shown once the game is ready to draw into it
    // Played by hand without --screen, the default size fits the desktop's usable area.
    wo.fitDisplay = !o.screenGiven && o.script.empty() && o.screenshot.empty() && !o.benchmark;
    return wo;
}

}  // namespace

int runWindowed(const Options& options, const char* argv0) {
    eng::OpenAlAudio::quietLibraryLogs();
    eng::sdl::Window::prepareProcess();
    eng::sdl::Window::setDisplayLostHandler(&displayLost);
#ifdef __EMSCRIPTEN__
    // The page's frames run after this returns (see interactive): what they use lives on.
    Options& o = *new Options(options);
#else
    Options o = options;
#endif
    // A replay is shown as it was recorded: its screen, platform and pointer.
#ifdef __EMSCRIPTEN__
    Replay& replay = *new Replay;
#else
    Replay replay;
#endif
    if (!o.replay.empty()) {
        std::string error;
        if (!loadReplay(o.replay, replay, error)) {
            std::cerr << "tidebite: " << error << "\n";
            return kBadInput;
        }
        o = replayOptions(o, replay.header);
        o.replay = options.replay;
        o.dataDir = options.dataDir;
    }
    // Played by hand, the window points as its platform does (a touch screen is looked
    // for once it is open); a script keeps the touch pointer it was written for.
    // The autopilot plays with fingers unless --platform says otherwise.
    if (!o.platformGiven && o.script.empty() && !o.autopilot) o.pointer = pointerFor(builtPlatform());
    // A script sees the screen a headless run of it sees (800 x 480 unless --screen),
    // so both runs of one script behave alike; played by hand the window is larger.
    if (!o.screenGiven && o.script.empty()) {
        o.screenWidth = kDefaultWidth;
        o.screenHeight = kDefaultHeight;
    }
    // Opening the window and its GL context is mostly the system's loading and setting
    // up of the GL driver; the game's own start-up runs beside it, on a worker.
#ifdef __EMSCRIPTEN__
    Screen& screen = *new Screen;
    Prepared& prepared = *new Prepared;
#else
    Screen screen;
    Prepared prepared;
#endif
    if (!o.replay.empty()) prepared.replay = &replay;
    std::string windowError;
    // SDL's events start before the worker does: starting them may fork (see startEvents).
    const bool eventsStarted = screen.window.startEvents(windowError);
#ifdef __EMSCRIPTEN__
    // Another tab of this browser plays already: it writes the saved progress.
    o.dataInUse = page::otherTabPlays();
    // No threads in a page: prepared before the window opens.
    prepare(o, argv0, screen.renderer, prepared);
    if (prepared.sessionOpen) page::sessionOpened(*prepared.session.world);
    bool windowOpen = eventsStarted && screen.window.open(windowOptions(o), windowError);
    if (windowOpen) markStartup("window");
#else
    std::thread worker([&] { prepare(o, argv0, screen.renderer, prepared); });
    bool windowOpen = eventsStarted && screen.window.open(windowOptions(o), windowError);
    if (windowOpen) markStartup("window");
    worker.join();
#endif
    if (!prepared.sessionOpen) {
        std::cerr << "tidebite: " << prepared.sessionError << "\n";
        return kBadInput;
    }
    std::ifstream file;
    std::istream* script = nullptr;
    if (!o.script.empty()) {
        std::string error;
        script = openScript(o.script, file, error);
        if (!script) {
            std::cerr << "tidebite: " << error << "\n";
            return kBadInput;
        }
    }
    // Played by hand, a first screen under a loading screen is shown before the 3D
    // shaders are compiled (a script or a screenshot compiles them first).
    const bool programsLater = prepared.firstScreenCovered && o.script.empty() && o.screenshot.empty();
    windowOpen = windowOpen && screen.renderer.init(windowError, programsLater);
    if (!windowOpen) return cannotShowTheGame(windowError);
    markStartup("renderer");
    if (!prepared.overlay || !startOverlayRenderer(*prepared.overlay, prepared.overlayError)) {
        // Without its font or pictures the game cannot show a single control.
        std::cerr << "tidebite: cannot draw the screen's widgets: " << prepared.overlayError << "\n";
        return kNoDisplay;
    }
    markStartup("widgets");
#ifdef __EMSCRIPTEN__
    WindowedGame& game = *new WindowedGame(o, prepared.session, screen, std::move(prepared.overlay));
#else
    WindowedGame game(o, prepared.session, screen, std::move(prepared.overlay));
#endif
    // A script's frames are timed as play (the benchmark): it warms the states first.
    if (!o.script.empty()) game.warm();
    game.start();
    if (!o.replay.empty()) return game.replay(replay);
    if (std::string error; !game.startRecording(error)) {
        std::cerr << "tidebite: " << error << "\n";
        return kBadInput;
    }
    if (script) return game.script(*script, o.script);
    if (!o.screenshot.empty()) return game.screenshotAfterFrames();
    return game.interactive();
}

}  // namespace app
