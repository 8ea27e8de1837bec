// The 2D layer over the 3D view with OpenGL ES 3.0: every widget of
// eng::layoutScreen() in its order, as quads of one atlas texture (pictures, plain
// colours and distance-field text) in their order, one draw call for each run of
// quads of one kind (each kind has its own shader), quads that overlap nothing drawn
// in between joining an earlier run of their kind (engine/render/quad_batches.h).
//
// Looks: a held control is darker and slightly smaller; a control that is not
// interactable is dimmed with a lock over it; a Button without an Image is drawn as
// the standard "button" picture, labelled with its object's name unless it has Text;
// a Slider fills its track by its value (towards red when low); a radar draws the
// blips eng::radarView() hands it (engine/widgets/radar_view.h).
//
// prepare() and warm() make no GL call: they may run on another thread, before the GL
// context exists (the caller hands the overlay over afterwards). Everything else needs
// the current GLES 3 context, from initGl() on. Reads the world only.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/backends/font/widget_atlas.h"
#include "engine/backends/gles/offscreen_picture.h"
#include "engine/render/overlay_renderer.h"
#include "engine/render/quad_batches.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/radar_view.h"
#include "engine/widgets/screen_layout.h"

namespace eng::gles {

class WidgetOverlay : public OverlayRenderer {
public:
    WidgetOverlay() = default;
    WidgetOverlay(const WidgetOverlay&) = delete;
    WidgetOverlay& operator=(const WidgetOverlay&) = delete;
    ~WidgetOverlay() override;

    // Reads the font; pictures and glyphs go into the atlas when first drawn (or
    // warmed). False with `error` naming what failed.
    bool prepare(const std::string& fontFile, std::string& error);
    // Makes the pictures and glyphs that the screen of `world` shows at the drawable
    // size, so that drawing it first only uploads them. Draws nothing. True when an
    // opaque picture covers that screen (layOut()).
    bool warm(const World& world, int drawableWidth, int drawableHeight);
    // Makes the atlas texture (empty) and compiles the shaders, after prepare(). False
    // with `error` naming the shader that failed.
    bool initGl(std::string& error);
    // Draws nothing, with every shader in the state a frame draws it in, so that a
    // software rasteriser compiles its code for each now rather than when a dialog first
    // shows text; puts in the texture what warm() made. After initGl().
    void warmStates(int drawableWidth, int drawableHeight);
    // From now on, each scene laid out has the pictures and letters its screens can show
    // made ahead on a worker thread: every picture its objects name, shown or not, the
    // overlay's own, the letters of its texts and printable ASCII, where the atlas lacks
    // them. Once the worker is done, each layOut() puts a few of them in the atlas (so
    // the upload and the texture's growth are spread over a few frames); a frame that
    // needs one sooner makes it itself, as without this.
    void makeAhead();

    bool layOut(const World& world, int drawableWidth, int drawableHeight) override;
    int drawOverlay(const World& world, int drawableWidth, int drawableHeight) override;
    // The kept picture holds only the regions the layout's quads touch (squares of
    // kKeptTile pixels), and only those are drawn over the 3D view.
    int drawOverlayKept(const World& world, int drawableWidth, int drawableHeight) override;
    void releaseKept() override;
    uint64_t layoutDigest() const override { return digest_; }
    // Presses go through the world (engine/widgets/screen_pointer.h), so the window
    // presses nothing itself.
    Button* controlAt(World&, glm::vec2) override { return nullptr; }
    Firsts lastFirsts() const override { return firsts_; }

    // Puts a new picture in place of `name` (resampled to its atlas size once it has
    // one); false for a name the picture library lacks, or with no room left.
    bool replacePicture(const std::string& name, const Picture& picture);
    // Pictures the owner makes itself, later than the rest (the level pictures, drawn
    // from their scenes): while one of `names` is not replaced, drawing it draws the
    // painted stand-in and notes it, for takeWanted().
    void setLatePictures(std::set<std::string> names) { late_ = std::move(names); }
    // The late pictures drawn since the last call that are still not replaced.
    std::vector<std::string> takeWanted();

    // Checks that a touch anywhere lands on the control drawn there: draws every
    // widget that catches touches in a colour naming its control, reads the frame
    // back and compares each sampled pixel with controlAt(). Empty when all agree,
    // else the first disagreement. Leaves the id picture in the back buffer.
    std::string checkControlsAsDrawn(const World& world, int drawableWidth, int drawableHeight);
    // Level pictures put in with replacePicture: each shows something (not one flat
    // colour). Empty when all do, else the first blank one; "none" when none was put.
    std::string checkReplacedPictures() const;

    struct Vertex {
        float x, y, u, v, r, g, b, a;
        float layers;  // copies of the quad stacked on its spot (1 .. kMostLayers)
    };
    // Copies of one picture that the picture shader compounds into one quad.
    static constexpr int kMostLayers = 4;
    // What a quad shows, and so which shader draws it.
    enum class QuadKind : uint8_t { Picture, Text, Flat, Count };

private:
    // The texture holds the atlas's top rows only, as many as are in use, doubling
    // when more are needed (a play screen uses a fraction of the atlas). A level's
    // pictures and letters, its dialogs' and loading pictures' too, fit in the first
    // rows, so its texture never grows (a copy of the whole texture) mid-run.
    static constexpr int kFirstTextureRows = 512;
    void growTexture(int rows);
    void uploadPending();
    // Draws the quads gathered since the last flush; returns the number of draw calls.
    int flush(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight, bool blend);
    void quad(const Rect& r, const AtlasRect& tex, Color c, QuadKind kind = QuadKind::Picture);
    // Puts `count` vertices of `kind` lying in `box` after the others, in the draw they can go in.
    void add(QuadKind kind, const QuadBox& box, const Vertex* first, size_t count);
    void clearQuads();
    // Puts a picture quad onto the same one drawn on its spot a moment ago, when
    // nothing drawn since overlaps it; false when there is none to join.
    bool stackOnEarlier(const Vertex& bottomLeft, const Vertex& topRight);
    void picture(const Rect& r, const std::string& name, Color c);
    void text(const std::string& utf8, const Rect& r, float pixels, Color c, int align, float scale);
    void widget(const World& world, const PlacedWidget& w, float scale);
    void radar(const World& world, const PlacedWidget& w, float scale);

    // Pictures and glyph fields made on a worker for the scene `scene`.
    struct Ahead {
        std::string scene;
        std::vector<std::pair<std::string, Picture>> pictures;
        std::vector<std::pair<char32_t, std::vector<uint8_t>>> glyphs;
        std::atomic<bool> done{false};
        std::thread worker;
        size_t nextPicture = 0, nextGlyph = 0;  // the first not yet put in the atlas
    };
    // Texels of made-ahead items put in the atlas in one frame (at least one item): the
    // upload, and the texture growing, are spread over a few frames.
    static constexpr size_t kAheadTexelsPerFrame = 64 * 1024;
    void startAhead(const World& world);
    void adoptAhead();
    uint64_t layoutDigestNow(int drawableWidth, int drawableHeight);

    WidgetAtlas atlas_;
    bool makeAhead_ = false;
    std::string aheadScene_;  // the last scene made ahead
    std::unique_ptr<Ahead> ahead_;
    struct Program {
        unsigned id = 0;
        int uScreen = -1, uAtlas = -1, uTex = -1;
    };
    // Consecutive quads of one kind and one draw (batch, of batches_).
    struct Run {
        QuadKind kind;
        size_t firstVertex, vertexCount;
        size_t batch;
    };
    unsigned texture_ = 0, vao_ = 0, vbo_ = 0;
    Program programs_[static_cast<size_t>(QuadKind::Count)];
    int textureRows_ = 0;
    std::vector<Vertex> vertices_;  // in the order the quads are to be seen
    std::vector<Run> runs_;
    QuadBatches batches_;
    std::vector<Vertex> batched_;  // vertices_ in the order of the draws, when that differs
    std::vector<size_t> batchFilled_;
    // While laying out a frame: the screen's size (screen units), which an opaque
    // quad must cover to hide what lies under it; whether one did.
    glm::vec2 cover_{1e30f, 1e30f};
    bool covered_ = false, laidOut_ = false;
    std::map<std::string, Picture> replaced_;
    std::set<std::string> warned_;
    std::set<std::string> late_, wanted_;
    Firsts firsts_;        // of the last drawOverlay
    uint64_t digest_ = 0;  // of the last layOut; 0 while pictures wait for the texture
    // Uploads into the texture so far, and as of the last digest: a frame after an
    // upload is drawn again, whatever its quads.
    uint64_t textureChanges_ = 0, digestedChanges_ = 0;
    RadarView radarView_;               // of the radar being drawn, its storage kept
    std::vector<PlacedWidget> placed_;  // the layout of the frame, its storage kept
    // text()'s working strings, kept from call to call.
    std::u32string textAll_, textLine_, textWord_, textTry_;
    std::vector<std::u32string> textLines_;
    unsigned drawnStates_ = 0;  // one bit for each kind of quad with and without blending
    // The kept picture of the overlay (drawOverlayKept): of the layout digest keptDigest_
    // (0: none), and the regions of the drawable its quads touch.
    static constexpr int kKeptTile = 32;
    void keepRegions(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight);
    OffscreenPicture kept_{false};
    uint64_t keptDigest_ = 0;
    std::vector<OffscreenPicture::Region> keptRegions_;
    std::vector<uint8_t> keptTiles_;
    unsigned target_ = 0;  // the framebuffer flush() draws into
};

}  // namespace eng::gles
