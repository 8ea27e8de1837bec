// How long a game played by hand waits after a frame before it makes the next one.
//
// A frame is never drawn faster than the display: where the swap waits for the
// display (vsync honoured) the wait here comes out as nothing; where it does not
// (Xvfb, some drivers, vsync refused) the pacer makes up the difference. A game at
// rest (paused, a dialog, a menu with no 3D view and nothing held, an ad on screen)
// draws at most kRestingHz frames a second. At rest with only a 3D view moving behind an
// unchanged 2D overlay (the main menu's swimming scene), a new picture is drawn at most
// kBackgroundHz times a second and the last one is kept in between: a slow swim needs no
// more, and a button that lights up is still drawn on the next resting frame. At rest, a
// 3D view that moves while game time runs is drawn at restingViewSize() and scaled up
// (filtered) under the overlay, which draws from a kept picture of itself while its
// layout stays the same; a view that holds still (a paused level) is drawn in full,
// and so is every frame of play. Ticks are not paced here: they
// keep their fixed 60 Hz of game time through the frame clock, however often frames are drawn.
//
// Times are seconds of a monotonic clock. Scripts, screenshots and benchmarks do not
// pace: they draw every tick as fast as they can.
#pragma once

#include <glm/vec2.hpp>

namespace app {

// The size in pixels a moving 3D view at rest is drawn at before it is scaled up over a
// drawable of `drawable` pixels: at most kRestingViewLines lines, shaped as the drawable.
// Half of each side at 1280 x 720. Fewer lines save little: in llvmpipe, stretching the
// picture over the drawable costs about as much as drawing the view at 360 lines.
inline constexpr int kRestingViewLines = 360;
glm::ivec2 restingViewSize(glm::ivec2 drawable);

class FramePacer {
public:
    static constexpr double kDefaultHz = 60.0;  // a display that does not say its rate
    static constexpr double kRestingHz = 30.0;
    static constexpr double kBackgroundHz = 15.0;

    // The display's refresh rate in Hz; 0, a negative or an absurd rate counts as kDefaultHz.
    void setDisplayHz(double hz);
    double displayHz() const { return displayHz_; }

    // Called when a frame has been swapped at `now`: the seconds to wait before the next
    // frame begins (0 when it is already due). A frame that came late is not made up
    // for by drawing the next ones sooner.
    double afterFrame(double now, bool resting);

    // Whether, at `now`, a picture whose only change is the moving 3D view is due: true
    // once 1 / kBackgroundHz has passed since one was last noted drawn (always at first).
    bool backgroundDue(double now) const;
    // A frame was drawn at `now` (whatever changed in it).
    void noteDrawn(double now) {
        drawn_ = now;
        drawnAny_ = true;
    }

    // Forgets the last frame (after a minimised or hidden spell), so the next one is due at once.
    void reset() { started_ = drawnAny_ = false; }

private:
    double displayHz_ = kDefaultHz;
    double due_ = 0.0;  // when the frame last swapped was due to begin
    bool started_ = false;
    double drawn_ = 0.0;  // when a frame was last drawn
    bool drawnAny_ = false;
};

}  // namespace app
