/*
 * Connects the generic overlay interface to the GLES widget layer and fills that layer's level
 * pictures from real scenes. Preparing reads the font, registers the pictures that may come late
 * and warms the first screen; starting and warming the GL side follow. After a frame is drawn, the
 * names the layer wants are taken from it, each is turned back into a level number, and that
 * level's scene runs briefly in a throwaway world, is drawn and is read back. Functions handed an
 * overlay cast it to the widget layer first and give up when it is another kind.
 */
#include "app/window_overlay.h"

#include <set>
#include <string_view>

#include "app/command_context.h"
#include "app/frame_report.h"
#include "engine/backends/font/font_atlas.h"
#include "engine/backends/gles/gles_renderer.h"
#include "engine/backends/gles/widget_overlay.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/render/scene_view.h"
#include "engine/scene/scene_library.h"
#include "game/ads/ads_manager.h"
#include "game/ads/plugin_manager.h"
#include "game/core/levels.h"

namespace app {

namespace {

constexpr glm::ivec2 kLevelPictureSize{256, 154};
constexpr int kLevelPictureTicks = 20;  // the level settles (cameras follow, creatures spread)

// The level number k of a picture name "level_<k>", or 0.
int levelOfPicture(const std::string& name) {
    // The size test turns away a bare "level_", so at least one digit follows; "level_12" goes
    // through k = 1 and then 1 * 10 + 2 = 12.
    constexpr std::string_view kPrefix = "level_";
    if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
    int k = 0;
    for (size_t i = kPrefix.size(); i < name.size(); ++i) {
        // The bound is tested before the multiplication, so k never passes 1000 * 10 + 9 = 10009
        // and a long run of digits cannot overflow the int.
        if (name[i] < '0' || name[i] > '9' || k > 1000) return 0;
        k = k * 10 + (name[i] - '0');
    }
    return k;
}

// Level k's picture drawn from story level k's scene after it settled; false when
// there is no such level or its scene cannot be loaded.
bool renderLevelPicture(const eng::SceneLibrary& library, int k, eng::gles::Renderer& renderer,
                        eng::Picture& out) {
    // A scratch world of its own; the shared ad instances must not end up in it.
    game::AdsManager* ads = game::AdsManager::instance;
    game::PluginManager* plugins = game::PluginManager::instance;
    bool made = false;
    {
        // The scratch world gets the scene library and no other service from here; the library is
        // borrowed and must outlive this block.
        eng::WorldServices services;
        services.scenes = &library;
        eng::World scratch(std::move(services));
        scratch.log().setWarningSink([](const std::string&) {});
        eng::device(scratch).setScreenSize(kLevelPictureSize.x, kLevelPictureSize.y);
        std::string error;
        const std::string scene = game::levels::storyScene(k);
        // An empty scene name or a failed load leaves `out` untouched and `made` false; the error
        // text goes no further.
        if (!scene.empty() && scratch.loadSceneNow(scene, error)) {
            for (int t = 0; t < kLevelPictureTicks; ++t) scratch.runFrame();
            eng::SceneView view;
            // With no transform history and an alpha of 1, the view shows the poses of the last
            // tick.
            eng::buildSceneView(scratch, nullptr, 1.0f, kLevelPictureSize, view);
            renderer.draw(view, kLevelPictureSize);
            out.width = kLevelPictureSize.x;
            out.height = kLevelPictureSize.y;
            out.rgba = renderer.readPixels(kLevelPictureSize);
            // Alpha is every fourth byte, at 3, 7, 11 and so on; setting it to 255 makes the
            // picture opaque whatever the draw left there.
            for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
            made = true;
        }
    }
    // Restored after the block closes, so the scratch world's destructor has already run and
    // cannot change the pointers afterwards.
    game::AdsManager::instance = ads;
    game::PluginManager::instance = plugins;
    return made;
}

}  // namespace

std::unique_ptr<eng::OverlayRenderer> prepareOverlayRenderer(const eng::World& world, int drawableWidth,
                                                             int drawableHeight, bool& covered,
                                                             std::string& error) {
    auto overlay = std::make_unique<eng::gles::WidgetOverlay>();
    if (!overlay->prepare(eng::defaultFontFile(), error)) return nullptr;
    // Level k of the grid is drawn from story level k's scene when the grid first shows
    // it; the grid's buttons past the last story level keep their painted pictures.
    std::set<std::string> late;
    if (const eng::SceneLibrary* library = world.sceneLibrary())
        for (int k = 1; k <= game::levels::kStoryLevels; ++k)
            if (library->hasScene(game::levels::storyScene(k))) late.insert("level_" + std::to_string(k));
    // Registered before warm(), which makes the first screen's pictures, so the layer knows by
    // then which ones are to be replaced later.
    overlay->setLatePictures(std::move(late));
    covered = overlay->warm(world, drawableWidth, drawableHeight);
    return overlay;
}

bool startOverlayRenderer(eng::OverlayRenderer& overlay, std::string& error) {
    auto* widgets = dynamic_cast<eng::gles::WidgetOverlay*>(&overlay);
    return widgets && widgets->initGl(error);
}

void warmOverlayRenderer(eng::OverlayRenderer& overlay, int drawableWidth, int drawableHeight) {
    auto* widgets = dynamic_cast<eng::gles::WidgetOverlay*>(&overlay);
    if (!widgets) return;
    widgets->warmStates(drawableWidth, drawableHeight);
    widgets->makeAhead();
}

bool renderLevelPictures(eng::OverlayRenderer* overlay, const eng::World& world,
                         eng::gles::Renderer& renderer) {
    auto* widgets = dynamic_cast<eng::gles::WidgetOverlay*>(overlay);
    const eng::SceneLibrary* library = world.sceneLibrary();
    if (!widgets || !library) return false;
    bool made = false;
    for (const std::string& name : widgets->takeWanted()) {
        eng::Picture p;
        // replacePicture() stands left of the ||, so it still runs for later pictures once `made`
        // is true.
        if (renderLevelPicture(*library, levelOfPicture(name), renderer, p))
            made = widgets->replacePicture(name, p) || made;
    }
    return made;
}

}  // namespace app

namespace app {

std::string controlsAsDrawn(eng::OverlayRenderer* overlay, const eng::World& world, int drawableWidth,
                            int drawableHeight) {
    auto* widgets = dynamic_cast<eng::gles::WidgetOverlay*>(overlay);
    if (!widgets) return "no widget layer";
    return widgets->checkControlsAsDrawn(world, drawableWidth, drawableHeight);
}

std::string levelPicturesNotBlank(eng::OverlayRenderer* overlay) {
    auto* widgets = dynamic_cast<eng::gles::WidgetOverlay*>(overlay);
    if (!widgets) return "no widget layer";
    const std::string found = widgets->checkReplacedPictures();
    // "none" means that no picture was replaced, which counts as a failure here; any other answer,
    // the empty one included, is passed on.
    return found == "none" ? "no level picture was rendered from its scene" : found;
}

}  // namespace app
