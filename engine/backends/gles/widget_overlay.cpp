/*
 * Turns the world's widgets into coloured, textured quads and draws them in batches over the
 * frame. layOut() places the widgets and sends each through widget(), quad() and add(); flush()
 * then uploads new atlas cells, issues one draw per batch and empties the lists. drawOverlay() and
 * drawOverlayKept() consume a waiting layout or make one, and the kept form redraws its off-screen
 * picture only when the layout's digest or the drawable's size changes. Pictures and glyphs are
 * made on first use or painted ahead by a worker and adopted a few per layout. prepare() must load
 * the font before text is laid out, and initGl() must succeed before anything is drawn.
 */
#include "engine/backends/gles/widget_overlay.h"

#include "engine/render/frame_digest.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <span>

#include <glm/geometric.hpp>

#include "engine/backends/gles/flat_pass.h"
#include "engine/backends/gles/gl_program.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/render/scene_components.h"
#include "engine/render/stacked_quads.h"
#include "engine/widgets/picture_library.h"
#include "engine/widgets/radar_view.h"
#include "engine/widgets/widgets.h"

namespace eng::gles {

namespace {

// Positions are in screen units with y going up. Texture coordinates arrive in texels and are
// divided by the texture's present size, so quads laid out before the texture grows stay right:
// texel row 512 is 0.5 of 1024 rows and 0.25 of 2048.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLayers;
uniform vec2 uScreen;
uniform vec2 uAtlas;
out vec2 vUv;
out vec4 vColor;
flat out float vLayers;
void main() {
    vUv = aUv / uAtlas;
    vColor = aColor;
    vLayers = aLayers;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fragment shader per kind of quad, output premultiplied. A software rasteriser
// pays per pixel for every instruction of a shader, so plain colours sample nothing
// and pictures skip the text's edge smoothing.
constexpr const char* kFragmentHead = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
)";
// Indexed by QuadKind, as are kProgramNames and programs_, so the three orders must agree. In the
// picture shader three layers of alpha 0.5 give t = 0.5 and a = 1 - 0.125 = 0.875. It tells four
// layers apart at most; a larger count would look like four.
constexpr const char* kFragmentBodies[] = {
    // kPicture: picture times colour. n copies of it stacked on one spot cover
    // 1 - (1 - a)^n of what lies under them, in the colour of one.
    R"(flat in float vLayers;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    float t = 1.0 - c.a, t2 = t * t;
    float a = vLayers < 1.5 ? c.a : 1.0 - (vLayers < 2.5 ? t2 : vLayers < 3.5 ? t2 * t : t2 * t2);
    oColor = vec4(c.rgb * a, a);
}
)",
    // kText: distance-field text in the colour.
    R"(void main() {
    float d = texture(uTex, vUv).a;
    float w = max(fwidth(d), 0.0001) * 0.7;
    float a = vColor.a * smoothstep(0.5 - w, 0.5 + w, d);
    oColor = vec4(vColor.rgb * a, a);
}
)",
    // kFlat: the colour alone (plain fills, control ids).
    R"(void main() {
    oColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
)"};
constexpr const char* kProgramNames[] = {"widget picture", "widget text", "widget flat"};

Color scaled(Color c, float k, float alpha = 1.0f) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

Rect inset(const Rect& r, float fraction) {
    const float dx = r.width * fraction * 0.5f, dy = r.height * fraction * 0.5f;
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// Centred on the shorter side: a 200 by 80 rectangle with 0.5 gives a square of 40, moved in by 80
// and 20.
Rect square(const Rect& r, float fraction) {
    const float side = std::min(r.width, r.height) * fraction;
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

// Looks at direct children only. widget() asks this so that a locked control with its own lock
// picture does not get a second one.
bool hasLockMark(const GameObject& control) {
    for (int i = 0; i < control.childCount(); ++i)
        if (const auto* img = control.child(i)->getComponent<Image>(); img && img->sprite == "lock")
            return true;
    return false;
}

}  // namespace

WidgetOverlay::~WidgetOverlay() {
    // The worker writes into *ahead_ and reads the atlas's font, so it has to end before either
    // goes. Destroying a std::thread that is still joinable would also end the program.
    if (ahead_ && ahead_->worker.joinable()) ahead_->worker.join();
    if (texture_) glDeleteTextures(1, &texture_);
    for (const Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool WidgetOverlay::prepare(const std::string& fontFile, std::string& error) {
    return atlas_.init(fontFile, error);
}

// Lays out only for the side effects: the pictures and glyphs met are made and wait for upload.
// The quads are dropped and laidOut_ is cleared, so the next draw lays out afresh.
bool WidgetOverlay::warm(const World& world, int drawableWidth, int drawableHeight) {
    const bool covered = layOut(world, drawableWidth, drawableHeight);
    clearQuads();
    laidOut_ = false;
    return covered;
}

bool WidgetOverlay::initGl(std::string& error) {
    // Filled piece by piece as pictures and glyphs are first drawn (uploadPending).
    growTexture(kFirstTextureRows);
    for (size_t k = 0; k < std::size(programs_); ++k) {
        Program& p = programs_[k];
        // On failure the programs already built stay in programs_, where the destructor finds
        // them.
        if (!buildProgram(kVertex, (std::string(kFragmentHead) + kFragmentBodies[k]).c_str(),
                          kProgramNames[k], p.id, error))
            return false;
        p.uScreen = glGetUniformLocation(p.id, "uScreen");
        p.uAtlas = glGetUniformLocation(p.id, "uAtlas");
        p.uTex = glGetUniformLocation(p.id, "uTex");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // The locations are those of kVertex, and the last argument is a byte offset into vbo_. A new
    // field in Vertex needs its attribute here and in the shader.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, layers)));
    glBindVertexArray(0);
    return true;
}

void WidgetOverlay::warmStates(int drawableWidth, int drawableHeight) {
    // One triangle with no area for each kind of quad, blended as every frame draws them.
    const Vertex none[3]{};
    // Goes through add() directly, because quad() drops whatever has no area. All positions are
    // zero, so flush() can take the drawable's size for the screen's too.
    for (size_t k = 0; k < static_cast<size_t>(QuadKind::Count); ++k)
        add(static_cast<QuadKind>(k), QuadBox{}, none, 3);
    flush(drawableWidth, drawableHeight, drawableWidth, drawableHeight, true);
    kept_.warm({drawableWidth, drawableHeight});
}

// Only raises the flag: the worker starts in the next layOut() that finds no earlier batch waiting
// and a scene name other than aheadScene_.
void WidgetOverlay::makeAhead() { makeAhead_ = true; }

void WidgetOverlay::startAhead(const World& world) {
    // Noted before the early return below, so a scene with nothing to paint is not searched again
    // at every layout.
    aheadScene_ = world.loadedSceneName();
    // The names that widget() and radar() draw by themselves, which no component in the scene has
    // to mention.
    std::set<std::string> names = {"button", "lock", "health_bar", "radar", "dot", "radar_self"};
    std::u32string letters;
    // Printable ASCII, 32 to 126, is added whatever the scene says, so that a text changed later
    // to other such letters finds them painted.
    for (char32_t c = 32; c < 127; ++c) letters.push_back(c);
    for (const GameObject* o : world.objects()) {
        if (const auto* i = o->getComponent<Image>(); i && !i->sprite.empty()) names.insert(i->sprite);
        if (const auto* i = o->getComponent<ScreenImage>(); i && !i->texture.empty())
            names.insert(i->texture);
        if (const auto* t = o->getComponent<Text>()) letters += decodeUtf8(t->text);
    }
    auto ahead = std::make_unique<Ahead>();
    ahead->scene = aheadScene_;
    std::vector<std::string> wanted;
    // Names in late_ are left out here; picture() notes them in wanted_ when they are drawn.
    for (const std::string& name : names)
        if (!atlas_.hasPicture(name) && !late_.count(name)) wanted.push_back(name);
    std::set<char32_t> glyphs;
    // The set holds what shown() returns, so characters shown by the same glyph are painted once.
    for (const char32_t c : letters)
        if (!atlas_.hasGlyph(c)) glyphs.insert(atlas_.font().shown(c));
    if (wanted.empty() && glyphs.empty()) return;
    // The worker reads the font (read-only once loaded) and the picture library; only
    // it writes `made` until `done`.
    Ahead& made = *ahead;
    // The lists are moved into the lambda, but `made` is a reference. It stays valid when the
    // unique_ptr moves to ahead_ below, because the object itself does not move.
    auto paint = [&made, &font = atlas_.font(), wanted = std::move(wanted), glyphs = std::move(glyphs)] {
        for (const std::string& name : wanted) {
            Picture p;
            if (makePicture(name, p)) made.pictures.emplace_back(name, std::move(p));
        }
        for (const char32_t c : glyphs) made.glyphs.emplace_back(c, font.distanceField(c));
        // The release store pairs with the acquire load in layOut(): once `done` reads true there,
        // every picture and glyph written before it is visible.
        made.done.store(true, std::memory_order_release);
    };
#ifdef __EMSCRIPTEN__
    paint();  // no threads in a page: painted at once
#else
    made.worker = std::thread(std::move(paint));
#endif
    ahead_ = std::move(ahead);
}

// Called once the worker is done, so the join waits for no painting. It takes over a limited
// number of texels per layout, which spreads the uploads; nextPicture and nextGlyph remember where
// to go on.
void WidgetOverlay::adoptAhead() {
    Ahead& a = *ahead_;
    if (a.worker.joinable()) a.worker.join();
    size_t texels = 0;
    // The budget is tested before each item, not after, so a picture larger than the whole budget
    // still goes in, and the work always moves on.
    while (texels < kAheadTexelsPerFrame && a.nextPicture < a.pictures.size()) {
        const auto& [name, picture] = a.pictures[a.nextPicture++];
        atlas_.adoptPicture(name, picture);
        texels += static_cast<size_t>(picture.width * picture.height);
        ++firsts_.madeAhead;
    }
    // Glyphs get only what the pictures left of this layout's budget.
    while (texels < kAheadTexelsPerFrame && a.nextGlyph < a.glyphs.size()) {
        const auto& [c, field] = a.glyphs[a.nextGlyph++];
        atlas_.adoptGlyph(c, field);
        // A glyph with an empty field counts as one texel, so that a long row of them uses up the
        // budget too.
        texels += std::max<size_t>(field.size(), 1);
        ++firsts_.madeAhead;
    }
    if (a.nextPicture == a.pictures.size() && a.nextGlyph == a.glyphs.size()) {
        // Besides freeing the painted pixels, this lets layOut() start a worker for another scene;
        // until then a scene change waits.
        ahead_.reset();
        firsts_.allMadeAheadIn = true;
    }
}

bool WidgetOverlay::replacePicture(const std::string& name, const Picture& p) {
    if (!atlas_.replace(name, p)) return false;
    // The copy stops picture() and takeWanted() from asking for the name again, and it is what
    // checkReplacedPictures() examines. A picture the atlas refuses leaves no entry.
    replaced_[name] = p;
    return true;
}

// Hands over the names drawn since the last call and forgets them. One that still has no
// replacement is noted again the next time it is drawn.
std::vector<std::string> WidgetOverlay::takeWanted() {
    std::vector<std::string> out;
    for (const std::string& name : wanted_)
        if (!replaced_.count(name)) out.push_back(name);
    wanted_.clear();
    return out;
}

// A texture's storage is not extended in place, so growth means a new texture and a copy. Only the
// rows grow: the width stays, and with it every cell's place in texels.
void WidgetOverlay::growTexture(int rows) {
    GLuint grown = 0;
    glGenTextures(1, &grown);
    glBindTexture(GL_TEXTURE_2D, grown);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_.width(), rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (texture_) {
        // What the smaller texture holds is copied over on the GPU side.
        GLuint read = 0;
        glGenFramebuffers(1, &read);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        // Reads from the old texture through the read framebuffer and writes into the new one,
        // which is still bound to GL_TEXTURE_2D. The rows beyond textureRows_ stay undefined until
        // cells are uploaded there.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, atlas_.width(), textureRows_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &read);
        glDeleteTextures(1, &texture_);
    }
    texture_ = grown;
    textureRows_ = rows;
    firsts_.textureGrown = true;
}

void WidgetOverlay::uploadPending() {
    if (atlas_.pending().empty()) return;
    int needed = 0;
    // Counts one row beyond each cell. A cell at y = 500 that is 20 high needs 521 rows, so a
    // texture of 512 doubles to 1024.
    for (const AtlasUpload& u : atlas_.pending()) needed = std::max(needed, u.rect.y + u.rect.height + 1);
    if (needed > textureRows_) {
        // Doubling needs a start above zero, which initGl() provides through its first
        // growTexture().
        int rows = textureRows_;
        while (rows < needed) rows *= 2;
        growTexture(std::min(rows, atlas_.height()));
    }
    // Tells layoutDigestNow() that the same quads may now show something else, so a picture kept
    // from before is not taken for current.
    ++textureChanges_;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Comes after any growth, as every cell must lie inside the texture it is written to.
    for (const AtlasUpload& u : atlas_.takePending())
        glTexSubImage2D(GL_TEXTURE_2D, 0, u.rect.x, u.rect.y, u.rect.width, u.rect.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, u.rgba.data());
}

// Every widget ends up here as a rectangle in screen units and a cell in texels. In order: drop
// what cannot show, choose the cheaper kind, forget what is hidden, merge with an equal quad, and
// only then add.
void WidgetOverlay::quad(const Rect& r, const AtlasRect& t, Color c, QuadKind kind) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0.0f) return;
    // The white square times a colour is that colour: no picture to sample.
    if (kind == QuadKind::Picture && t.x == atlas_.white().x && t.y == atlas_.white().y &&
        t.width == atlas_.white().width && t.height == atlas_.white().height)
        kind = QuadKind::Flat;
    // cover_ is the screen's size only while layOut() runs and 1e30 afterwards, so quads added by
    // checkControlsAsDrawn() after a layout do not clear each other. The picture must be opaque
    // itself and also drawn with full alpha. This quad is added after the clearing.
    if (t.opaque && c.a >= 1.0f && kind != QuadKind::Text && r.x <= 0 && r.y <= 0 &&
        r.x + r.width >= cover_.x && r.y + r.height >= cover_.y) {
        // Over the whole screen: nothing drawn before it shows.
        clearQuads();
        covered_ = true;
    }
    // Rows of the atlas go down while the screen's y goes up, so the bottom corners take the
    // larger v.
    const float u0 = static_cast<float>(t.x), u1 = static_cast<float>(t.x + t.width);
    const float vTop = static_cast<float>(t.y), vBottom = static_cast<float>(t.y + t.height);
    const Vertex bl{r.x, r.y, u0, vBottom, c.r, c.g, c.b, c.a, 1.0f};
    const Vertex br{r.x + r.width, r.y, u1, vBottom, c.r, c.g, c.b, c.a, 1.0f};
    const Vertex tl{r.x, r.y + r.height, u0, vTop, c.r, c.g, c.b, c.a, 1.0f};
    const Vertex tr{r.x + r.width, r.y + r.height, u1, vTop, c.r, c.g, c.b, c.a, 1.0f};
    if (kind == QuadKind::Picture && stackOnEarlier(bl, tr)) return;
    // Others count on this order: stackOnEarlier() reads the box from vertices 0 and 2 of each
    // six, and keepRegions() walks triangles in threes.
    const Vertex corners[] = {bl, br, tr, bl, tr, tl};
    add(kind, QuadBox{r.x, r.y, r.x + r.width, r.y + r.height}, corners, 6);
}

void WidgetOverlay::add(QuadKind kind, const QuadBox& box, const Vertex* first, size_t count) {
    // place() may put a quad into an earlier batch. Were it to answer 0, 1, 0 for three quads,
    // there would be three runs but two draws; flush() brings the runs of each batch together.
    const size_t batch = batches_.place(static_cast<int>(kind), box, count);
    if (runs_.empty() || runs_.back().kind != kind || runs_.back().batch != batch)
        runs_.push_back({kind, vertices_.size(), 0, batch});
    runs_.back().vertexCount += count;
    vertices_.insert(vertices_.end(), first, first + count);
}

// The three lists go together: runs hold positions in vertices_ and indices of batches_, so
// emptying one alone would leave the others pointing at nothing.
void WidgetOverlay::clearQuads() {
    vertices_.clear();
    runs_.clear();
    batches_.clear();
}

// Replaces a repeat of the same picture, colour and place by one more layer on the earlier quad,
// which the picture shader blends as if drawn that many times. Returns false when the caller has
// to add the quad itself. The corners passed in must be those quad() would store.
bool WidgetOverlay::stackOnEarlier(const Vertex& bottomLeft, const Vertex& topRight) {
    // Each quad is six vertices: its bottom-left corner first, its top-right third.
    constexpr size_t kLookBack = 8;
    if (vertices_.size() % 6 != 0) return false;  // a warm-up triangle waits to be drawn
    const auto boxOf = [this](size_t q) {
        const Vertex& a = vertices_[q * 6];
        const Vertex& b = vertices_[q * 6 + 2];
        return QuadBox{a.x, a.y, b.x, b.y};
    };
    const auto same = [&](size_t q) {
        const auto equal = [](const Vertex& a, const Vertex& b) {
            return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.r == b.r && a.g == b.g &&
                   a.b == b.b && a.a == b.a;
        };
        const Vertex& first = vertices_[q * 6];
        if (first.layers >= static_cast<float>(kMostLayers) || !equal(first, bottomLeft) ||
            !equal(vertices_[q * 6 + 2], topRight))
            return false;
        // A vertex does not tell its kind, so the run that holds it does. Without this a text quad
        // with equal corners could be given layers, which its shader ignores.
        for (const Run& run : runs_)
            if (q * 6 >= run.firstVertex && q * 6 < run.firstVertex + run.vertexCount)
                return run.kind == QuadKind::Picture;
        return false;
    };
    const int target =
        stackTarget(vertices_.size() / 6, QuadBox{bottomLeft.x, bottomLeft.y, topRight.x, topRight.y}, boxOf,
                    same, kLookBack);
    if (target < 0) return false;
    // The shader's value is flat, taken from a single vertex of each triangle, so all six must
    // carry the same count.
    for (size_t v = static_cast<size_t>(target) * 6; v < static_cast<size_t>(target) * 6 + 6; ++v)
        vertices_[v].layers += 1.0f;
    return true;
}

void WidgetOverlay::picture(const Rect& r, const std::string& name, Color c) {
    if (name.empty()) {
        quad(r, atlas_.white(), c);
        return;
    }
    // Noted even when the atlas already has a picture to show under this name. The test for an
    // empty late_ spares the lookups for every picture drawn.
    if (!late_.empty() && late_.count(name) && !replaced_.count(name)) wanted_.insert(name);
    if (const AtlasRect* t = atlas_.picture(name)) {
        quad(r, *t, c);
        return;
    }
    // insert() reports whether the name is new, so each missing picture is reported once and not
    // every frame.
    if (warned_.insert(name).second)
        std::cerr << "warning: no picture named \"" << name << "\"; drawn as a plain colour\n";
    quad(r, atlas_.white(), {c.r, 0.2f * c.g, c.b, c.a});
}

// Works in three passes: break and wrap the text into lines at the wanted size, shrink the whole
// block if it does not fit, then draw the lines from top to bottom, centred in height.
void WidgetOverlay::text(const std::string& utf8, const Rect& r, float pixels, Color c, int align,
                         float scale) {
    const FontAtlas& font = atlas_.font();
    float k = pixels / FontAtlas::kRasterPixels;
    // Lines: the text's own breaks, then words wrapped to the rectangle's width. The
    // strings are the overlay's, kept from text to text, so drawing text allocates
    // nothing once they have grown.
    decodeUtf8(utf8, textAll_);
    size_t count = 0;
    const auto addLine = [&](const std::u32string& l) {
        // textLines_ never shrinks, so strings of longer texts may lie beyond `count`; only the
        // first `count` belong to this one.
        if (count == textLines_.size()) textLines_.emplace_back();
        textLines_[count++] = l;
    };
    const auto wrap = [&](size_t from, size_t to) {
        std::u32string& line = textLine_;
        std::u32string& word = textWord_;
        line.clear();
        word.clear();
        // Tries the line with the word added. With room for eight letters of equal width, "one two
        // three" ends a line after "one two" and starts the next with "three". A word too wide by
        // itself still gets a line, which the shrinking below has to fit.
        auto flushWord = [&] {
            std::u32string& tryLine = textTry_;
            tryLine = line.empty() ? word : line;
            if (!line.empty()) {
                tryLine += U' ';
                tryLine += word;
            }
            if (!line.empty() && font.measure(tryLine) * k > r.width) {
                addLine(line);
                line = word;
            } else {
                line = tryLine;
            }
            word.clear();
        };
        for (size_t i = from; i < to; ++i) {
            if (textAll_[i] == U' ') {
                flushWord();
            } else {
                word.push_back(textAll_[i]);
            }
        }
        // The last word has no space after it to end it. The line is added even when empty, so
        // there is at least one line and the divisions by lines.size() are by no zero.
        flushWord();
        addLine(line);
    };
    const std::u32string& all = textAll_;
    size_t start = 0;
    // Runs one step past the last character, so the end of the text closes a line just as a break
    // does: "a\n" gives "a" and an empty line.
    for (size_t i = 0; i <= all.size(); ++i)
        if (i == all.size() || all[i] == U'\n') {
            wrap(start, i);
            start = i + 1;
        }
    const auto lines = std::span<const std::u32string>(textLines_.data(), count);
    // Shrinks to fit a line that cannot wrap, and a block taller than its rectangle.
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, font.measure(l));
    const float line = font.lineHeight();
    const float fit = std::min({1.0f, widest > 0 ? r.width / (widest * k) : 1.0f,
                                r.height / (line * k * static_cast<float>(lines.size()))});
    // Text is not shrunk below 0.3 of the wanted size; beyond that it runs over its rectangle.
    k *= std::max(fit, 0.3f);
    const float block = line * k * static_cast<float>(lines.size());
    // From the middle up to the block's top, then down by the ascent and half the line's spare
    // height, with descent taken as negative. For y = 0, height 40, k = 1, one line of 20, ascent
    // 15 and descent -4: 20 + 10 - 15 - 0.5 = 14.5.
    float baseline = r.y + r.height * 0.5f + block * 0.5f - font.ascent() * k -
                     (line - font.ascent() + font.descent()) * k * 0.5f;
    const float shadow = std::max(1.0f, 1.5f * scale);
    for (const auto& l : lines) {
        const float w = font.measure(l) * k;
        float pen = align == 0 ? r.x : align == 2 ? r.x + r.width - w : r.x + (r.width - w) * 0.5f;
        for (char32_t ch : l) {
            const Glyph& g = font.glyph(ch);
            if (g.width > 0) {
                const AtlasRect cell = atlas_.glyphCell(ch);
                const Rect q{pen + g.left * k, baseline + (g.top - static_cast<float>(g.height)) * k,
                             static_cast<float>(g.width) * k, static_cast<float>(g.height) * k};
                // The shadow goes first so that the letter lies over it, to the right and below as
                // y goes up. Its alpha follows the text's, so both fade together.
                quad({q.x + shadow, q.y - shadow, q.width, q.height}, cell, {0, 0.05f, 0.1f, c.a * 0.6f},
                     QuadKind::Text);
                quad(q, cell, c, QuadKind::Text);
            }
            // Outside the test above, since a glyph without pixels, such as a space, still moves
            // the pen.
            pen += g.advance * k;
        }
        baseline -= line * k;
    }
}

// The order of the calls is the order of layers: face, slider, label, then the lock on top. Screen
// images and radars are complete in themselves and return early.
void WidgetOverlay::widget(const World& world, const PlacedWidget& w, float scale) {
    if (w.screenImage) {
        picture(w.rect, w.screenImage->texture, w.screenImage->color);
        return;
    }
    if (w.radar) {
        radar(world, w, scale);
        return;
    }
    const Button* b = w.button;
    Rect face = w.rect;
    float shade = 1.0f, fade = 1.0f;
    // Shade and fade multiply: a button both held and not interactable has shade 0.72 * 0.55 =
    // 0.396. The label and the slider are fitted to `face`, so they move in with it.
    if (b && b->isHeld()) {
        shade = 0.72f;
        face = inset(face, 0.06f);
    }
    if (b && !b->interactable) {
        shade *= 0.55f;
        fade = 0.9f;
    }
    // A lock picture on a control shows only while the control is locked.
    const bool lockMark = w.image && w.image->sprite == "lock" && w.control && w.control != b;
    // The control differs from this object's own button, so the picture only marks a control it
    // belongs to. Returning also skips any text or slider on the same object.
    if (lockMark && w.control->interactable) return;
    if (w.image) {
        // An image that is not drawn still counts as the widget's face, so the plain button
        // picture does not take its place.
        if (w.image->drawn()) picture(face, w.image->sprite, scaled(w.image->color, shade, fade));
    } else if (b) {
        picture(face, "button", scaled(Color{}, shade, fade));
    }
    if (w.slider) {
        if (!w.image) picture(face, "health_bar", Color{});
        const float f = w.slider->fraction();
        // Clear of the track's rounded ends, which reach half its height in from each side.
        const float pad = face.height * 0.2f, padX = std::min(face.height * 0.5f, face.width * 0.25f);
        // On a face 200 by 20 the pads are 10 and 4, so a full slider fills 180 by 12. At fraction
        // 0 the width is zero and quad() drops it.
        const Rect fill{face.x + padX, face.y + pad, (face.width - 2 * padX) * f, face.height - 2 * pad};
        // Below 0.4 the fill turns from its own colour towards red: at 0.2 `low` is 0.5, halfway
        // between 0.9, 0.15, 0.1 and fillColor; from 0.4 on it is fillColor itself.
        const float low = std::clamp(f / 0.4f, 0.0f, 1.0f);
        const Color fc = w.slider->fillColor;
        picture(fill, "",
                {0.9f + (fc.r - 0.9f) * low, 0.15f + (fc.g - 0.15f) * low, 0.1f + (fc.b - 0.1f) * low, fc.a});
    }
    if (w.text) {
        // text() takes 0 for left, 2 for right and anything else for centred.
        const int align = w.text->align == TextAlign::Left ? 0 : w.text->align == TextAlign::Right ? 2 : 1;
        text(w.text->text, face, w.textPixels, w.text->color, align, scale);
    } else if (b && !w.image) {
        // A bare button reads its object's name, unless a child labels it.
        bool labelled = false;
        for (int i = 0; i < w.object->childCount() && !labelled; ++i)
            labelled = w.object->child(i)->getComponent<Text>() != nullptr;
        if (!labelled)
            text(w.object->name(), inset(face, 0.2f), face.height * 0.45f, {1, 1, 1, fade}, 1, scale);
    }
    if (b && !b->interactable && !hasLockMark(*w.object)) picture(square(face, 0.5f), "lock", {1, 1, 1, 1});
}

// Draws the dial in the largest centred square of the widget's rectangle, then the blips, then the
// arrow over them.
void WidgetOverlay::radar(const World& world, const PlacedWidget& w, float scale) {
    const Rect r = square(w.rect, 1.0f);
    picture(r, "radar", {1, 1, 1, 1});
    radarView(world, *w.radar, RadarKinds::global(), radarView_);
    // Without a centre there is nothing to place blips around: the dial stays empty.
    if (!radarView_.centred) return;
    // A blip at distance 1 lands at 46% of the side from the centre, just inside the dial's edge
    // at 50%.
    const float radius = r.width * 0.46f;
    const glm::vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float dot = std::max(4.0f, 7.0f * scale);
    for (const RadarBlip& b : radarView_.blips) {
        const glm::vec2 at = centre + b.at * radius;
        picture({at.x - dot * 0.5f, at.y - dot * 0.5f, dot, dot}, "dot", b.color);
    }
    // The centre itself: a white arrow, always pointing up.
    picture({centre.x - dot, centre.y - dot, 2 * dot, 2 * dot}, "radar_self", {1, 1, 1, 1});
}

// Draws and then drops all quads waiting, and returns the number of draw calls. Screen sizes scale
// the positions, drawable sizes set the pass; the two may differ.
int WidgetOverlay::flush(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight,
                         bool blend) {
    beginFlatPass(target_, drawableWidth, drawableHeight, blend);
    // Must precede the binding below and uAtlas, since growing the texture replaces texture_ and
    // changes textureRows_.
    uploadPending();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Runs that joined an earlier draw are moved into it: each draw's vertices in one range.
    const std::vector<QuadBatches::Batch>& batches = batches_.batches();
    const std::vector<Vertex>* drawn = &vertices_;
    // As many batches as runs means one run each, already in drawing order, and the copy is
    // spared.
    if (batches.size() != runs_.size()) {
        batched_.resize(vertices_.size());
        std::vector<size_t>& filled = batchFilled_;
        filled.assign(batches.size(), 0);
        // First `filled` holds where each batch begins: batches of 12, 6 and 18 vertices start at
        // 0, 12 and 18. Each run copied then moves its batch's mark on, so runs keep their order
        // within the batch.
        for (size_t b = 1; b < batches.size(); ++b) filled[b] = filled[b - 1] + batches[b - 1].vertexCount;
        for (const Run& run : runs_) {
            std::copy_n(vertices_.begin() + static_cast<std::ptrdiff_t>(run.firstVertex), run.vertexCount,
                        batched_.begin() + static_cast<std::ptrdiff_t>(filled[run.batch]));
            filled[run.batch] += run.vertexCount;
        }
        drawn = &batched_;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn->size() * sizeof(Vertex)), drawn->data(),
                 GL_STREAM_DRAW);
    size_t firstVertex = 0;
    for (const QuadBatches::Batch& batch : batches) {
        const auto kind = static_cast<QuadKind>(batch.kind);
        const Program& p = programs_[static_cast<size_t>(kind)];
        glUseProgram(p.id);
        glUniform2f(p.uScreen, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
        glUniform2f(p.uAtlas, static_cast<float>(atlas_.width()), static_cast<float>(textureRows_));
        glUniform1i(p.uTex, 0);
        // Two bits per kind, the upper one for blending: blended text, kind 1, is bit 3. A bit
        // seen for the first time is counted in firsts_.states.
        const unsigned state = 1u << (static_cast<unsigned>(kind) * 2 + (blend ? 1 : 0));
        if (!(drawnStates_ & state)) ++firsts_.states;
        drawnStates_ |= state;
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstVertex), static_cast<GLsizei>(batch.vertexCount));
        firstVertex += batch.vertexCount;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Counted before clearQuads(), because `batches` refers to the list it empties.
    const auto calls = static_cast<int>(batches.size());
    clearQuads();
    return calls;
}

// Returns whether a quad covers the whole screen opaquely, so that nothing under the overlay
// shows. The layout waits in vertices_ until a draw consumes it.
bool WidgetOverlay::layOut(const World& world, int drawableWidth, int drawableHeight) {
    firsts_ = {};
    const int madeBefore = atlas_.madeOnFirstUse();
    // Adopting comes before the widgets are laid out, so they find these pictures instead of
    // making them. It also frees ahead_ for the next line when all are in.
    if (ahead_ && ahead_->done.load(std::memory_order_acquire)) adoptAhead();
    if (makeAhead_ && !ahead_ && world.loadedSceneName() != aheadScene_) startAhead(world);
    const ScreenMetrics screen = ScreenMetrics::of(eng::device(world));
    clearQuads();
    covered_ = false;
    cover_ = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    layoutScreen(world, screen, placed_);
    for (const PlacedWidget& w : placed_) widget(world, w, screen.scale());
    // Ends the test for covering quads: nothing added outside a layout reaches this size.
    cover_ = {1e30f, 1e30f};
    laidOut_ = true;
    // The difference is what this layout alone had to make.
    firsts_.madeOnFirstUse = atlas_.madeOnFirstUse() - madeBefore;
    digest_ = layoutDigestNow(drawableWidth, drawableHeight);
    return covered_;
}

uint64_t WidgetOverlay::layoutDigestNow(int drawableWidth, int drawableHeight) {
    // Pictures still to go into the texture (or replaced in it) change what the same
    // quads show.
    if (!atlas_.pending().empty() || textureChanges_ != digestedChanges_) {
        // After an upload the digest stays 0 for one more layout. Cells pending in layout 1 give
        // 0, the flush then raises textureChanges_, layout 2 sees the change and gives 0 again,
        // and layout 3 gives a real digest if nothing else changed.
        digestedChanges_ = textureChanges_;
        return 0;
    }
    uint64_t d = digestValue(kDigestSeed, drawableWidth);
    d = digestValue(d, drawableHeight);
    d = digestBytes(d, vertices_.data(), vertices_.size() * sizeof(Vertex));
    // The vertices do not say which shader draws them, so the runs' kinds and lengths go in as
    // well.
    for (const Run& run : runs_) {
        d = digestValue(d, run.kind);
        d = digestValue(d, run.vertexCount);
    }
    // 0 is reserved for a layout that must not be kept, so a true digest of 0 becomes 1.
    return d == 0 ? 1 : d;
}

int WidgetOverlay::drawOverlay(const World& world, int drawableWidth, int drawableHeight) {
    if (!laidOut_) layOut(world, drawableWidth, drawableHeight);
    // A layout serves one draw: the next call makes its own unless layOut() ran in between.
    laidOut_ = false;
    const ScreenMetrics screen = ScreenMetrics::of(eng::device(world));
    return vertices_.empty() ? 0 : flush(screen.width, screen.height, drawableWidth, drawableHeight, true);
}

// A frame whose layout matches the kept picture costs one call, the drawing of that picture.
// Otherwise the quads are drawn into it first; where it cannot be kept, drawOverlay() draws them
// directly.
int WidgetOverlay::drawOverlayKept(const World& world, int drawableWidth, int drawableHeight) {
    if (!laidOut_) layOut(world, drawableWidth, drawableHeight);
    const ScreenMetrics screen = ScreenMetrics::of(eng::device(world));
    const glm::ivec2 drawable{drawableWidth, drawableHeight};
    if (digest_ == 0 || vertices_.empty()) {
        // Pictures still going into the texture: this frame's overlay is not kept.
        releaseKept();
        // laidOut_ is still set, so this draws the layout at hand rather than making a second one.
        return drawOverlay(world, drawableWidth, drawableHeight);
    }
    int calls = 0;
    if (digest_ != keptDigest_ || kept_.size() != drawable) {
        // Has to come before flush(), which empties the vertices the regions are read from.
        keepRegions(screen.width, screen.height, drawableWidth, drawableHeight);
        if (!kept_.bind(drawable, false)) {
            releaseKept();
            return drawOverlay(world, drawableWidth, drawableHeight);
        }
        // Starts fully transparent, so that the places without quads leave the view beneath
        // unchanged when the picture is blended over it.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        target_ = kept_.framebuffer();
        calls = flush(screen.width, screen.height, drawableWidth, drawableHeight, true);
        // Set back at once: flush() draws into target_, and later direct draws are meant for
        // framebuffer 0.
        target_ = 0;
        keptDigest_ = digest_;
    } else {
        // The kept picture already shows these quads.
        clearQuads();
    }
    laidOut_ = false;
    kept_.drawOnto(drawable, true, &keptRegions_);
    return calls + 1;
}

void WidgetOverlay::releaseKept() {
    kept_.release();
    // No digest of a layout to be kept is 0, so the next one cannot match and is drawn anew.
    keptDigest_ = 0;
}

void WidgetOverlay::keepRegions(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight) {
    // Every triangle's box, a pixel wider each way (filtering reaches that far), marks
    // the squares it touches; each row's runs of marked squares make the regions.
    const int columns = (drawableWidth + kKeptTile - 1) / kKeptTile;
    // Rounded up, so a partly used last square counts: with squares of 64, a height of 720 makes
    // 12 rows.
    const int rows = (drawableHeight + kKeptTile - 1) / kKeptTile;
    keptTiles_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    // From screen units, in which the vertices are, to the drawable's pixels; the lower bound of 1
    // avoids a division by zero.
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(screenWidth, 1));
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(screenHeight, 1));
    for (size_t v = 0; v + 2 < vertices_.size(); v += 3) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t k = v; k < v + 3; ++k) {
            x0 = std::min(x0, vertices_[k].x);
            x1 = std::max(x1, vertices_[k].x);
            y0 = std::min(y0, vertices_[k].y);
            y1 = std::max(y1, vertices_[k].y);
        }
        const auto tile = [](float pixel, int count) {
            return std::clamp(static_cast<int>(std::floor(pixel / kKeptTile)), 0, count - 1);
        };
        // A triangle wholly outside has to be skipped here, because tile() clamps and would mark
        // squares along the border for it.
        if (x1 * sx + 1 < 0 || y1 * sy + 1 < 0 || x0 * sx - 1 > static_cast<float>(drawableWidth) ||
            y0 * sy - 1 > static_cast<float>(drawableHeight))
            continue;
        const int c0 = tile(x0 * sx - 1, columns), c1 = tile(x1 * sx + 1, columns);
        const int r0 = tile(y0 * sy - 1, rows), r1 = tile(y1 * sy + 1, rows);
        for (int r = r0; r <= r1; ++r)
            std::fill_n(keptTiles_.begin() + r * columns + c0, c1 - c0 + 1, uint8_t{1});
    }
    keptRegions_.clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (!keptTiles_[static_cast<size_t>(r * columns + c)]) continue;
            int end = c + 1;
            while (end < columns && keptTiles_[static_cast<size_t>(r * columns + end)]) ++end;
            const int x = c * kKeptTile, y = r * kKeptTile;
            // Squares at the far edges are cut to the drawable: with squares of 64 and a height of
            // 720, the last row starts at 704 and is 16 high.
            keptRegions_.push_back({x, y, std::min(end * kKeptTile, drawableWidth) - x,
                                    std::min(y + kKeptTile, drawableHeight) - y});
            // The square at `end` is unmarked or past the row, so the loop's own step may pass
            // over it.
            c = end;
        }
}

// Draws every widget that catches touches as a flat colour carrying its control's number, reads
// the pixels back and compares them with what controlAt() answers at the same points. Returns an
// empty string when they agree, else the first difference. It overwrites framebuffer 0 and
// discards a waiting layout.
std::string WidgetOverlay::checkControlsAsDrawn(const World& world, int drawableWidth, int drawableHeight) {
    const ScreenMetrics screen = ScreenMetrics::of(eng::device(world));
    const std::vector<PlacedWidget> widgets = layoutScreen(world, screen);
    std::vector<const Button*> controls;  // id - 1 -> control
    laidOut_ = false;
    clearQuads();
    for (const PlacedWidget& w : widgets) {
        if (!w.catchesTouch()) continue;
        uint32_t id = 0;
        if (w.control) {
            const auto it = std::find(controls.begin(), controls.end(), w.control);
            // A control not yet listed is found at the end, so its id is the size plus one, the
            // place push_back() then gives it. Id 0 is left for widgets that catch a touch without
            // a control.
            id = static_cast<uint32_t>(it - controls.begin()) + 1;
            if (it == controls.end()) controls.push_back(w.control);
        }
        // The low byte goes into red and the next into green, which holds ids up to 65535: id 258
        // becomes 2 and 1.
        quad(w.rect, atlas_.white(),
             {static_cast<float>(id & 0xff) / 255.0f, static_cast<float>(id >> 8) / 255.0f, 1, 1},
             QuadKind::Flat);
    }
    glClearColor(0, 0, 0, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (controls.empty()) return "no control on the screen";
    // Blending is off so that each pixel holds one id exactly, that of the widget drawn last
    // there.
    flush(screen.width, screen.height, drawableWidth, drawableHeight, false);
    std::vector<uint8_t> px(static_cast<size_t>(drawableWidth) * static_cast<size_t>(drawableHeight) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawableWidth, drawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const float sx = static_cast<float>(screen.width) / static_cast<float>(drawableWidth);
    const float sy = static_cast<float>(screen.height) / static_cast<float>(drawableHeight);
    // Within 1.5 units of an edge, rounding in the rasteriser and in the touch test may differ, so
    // such points are not compared.
    auto nearEdge = [&](glm::vec2 p) {
        for (const PlacedWidget& w : widgets) {
            if (!w.catchesTouch()) continue;
            const Rect& r = w.rect;
            const bool inX = p.x > r.x - 1.5f && p.x < r.x + r.width + 1.5f;
            const bool inY = p.y > r.y - 1.5f && p.y < r.y + r.height + 1.5f;
            if ((inY && (std::fabs(p.x - r.x) < 1.5f || std::fabs(p.x - r.x - r.width) < 1.5f)) ||
                (inX && (std::fabs(p.y - r.y) < 1.5f || std::fabs(p.y - r.y - r.height) < 1.5f)))
                return true;
        }
        return false;
    };
    // Every third pixel each way, one in nine, is compared.
    for (int y = 0; y < drawableHeight; y += 3)
        for (int x = 0; x < drawableWidth; x += 3) {
            const uint8_t* c =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(drawableWidth) + static_cast<size_t>(x)) *
                    4];
            const uint32_t id = c[0] | (static_cast<uint32_t>(c[1]) << 8);
            const Button* drawn = id > 0 && id <= controls.size() ? controls[id - 1] : nullptr;
            // The pixel's centre in screen units. glReadPixels gives the bottom row first, which
            // matches the widgets' upward y.
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy};
            const Button* hit = eng::controlAt(widgets, p);
            if (drawn == hit || nearEdge(p)) continue;
            auto name = [](const Button* b) {
                return b ? "\"" + b->gameObject().path() + "\"" : std::string("nothing");
            };
            return "pixel " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)) + " shows " + name(drawn) +
                   " but a touch there presses " + name(hit);
        }
    return "";
}

// Answers "none" when nothing was replaced, an empty string when every picture has enough variety,
// else a message naming the first that has not.
std::string WidgetOverlay::checkReplacedPictures() const {
    if (replaced_.empty()) return "none";
    for (const auto& [name, p] : replaced_) {
        size_t differ = 0;
        // Counts pixels whose red, green and blue together differ from the first pixel's by more
        // than 24; alpha is not looked at.
        for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
            if (std::abs(p.rgba[i] - p.rgba[0]) + std::abs(p.rgba[i + 1] - p.rgba[1]) +
                    std::abs(p.rgba[i + 2] - p.rgba[2]) >
                24)
                ++differ;
        // Fewer than one pixel in fifty counts as flat: of the 4096 pixels of a 64 by 64 picture,
        // 81 are too few and 82 are enough.
        if (differ * 50 < p.rgba.size() / 4) return "\"" + name + "\" is nearly one flat colour";
    }
    return "";
}

}  // namespace eng::gles
