#include "app/window_overlay.h"

#include <cstdlib>
#include <iostream>

#include "app/command_context.h"
#include "engine/backends/font/font_atlas.h"
#include "engine/backends/gles/gles_renderer.h"
#include "engine/backends/gles/widget_overlay.h"
#include "engine/core/world.h"
#include "engine/render/scene_view.h"
#include "engine/scene/scene_library.h"
#include "game/ads/ads_manager.h"
#include "game/ads/plugin_manager.h"

namespace app {

namespace {

constexpr glm::ivec2 kLevelPictureSize{256, 154};
constexpr int kLevelPictureTicks = 20;  // the level settles (cameras follow, creatures spread)

// Level k of the grid is drawn from the scene "Scene<k>"; the grid's ninth and tenth
// buttons have no scene and keep their painted pictures.
void renderLevelPictures(eng::gles::WidgetOverlay& overlay, const eng::World& world,
                         std::vector<std::string>& made) {
    const eng::SceneLibrary* library = world.sceneLibrary();
    if (!library) return;
    eng::gles::Renderer renderer;
    std::string error;
    if (!renderer.init(error)) {
        std::cerr << "warning: level pictures stay painted: " << error << "\n";
        return;
    }
    for (int k = 1; k <= 10; ++k) {
        const std::string scene = "Scene" + std::to_string(k);
        if (!library->hasScene(scene)) continue;
        // A scratch world of its own; the shared ad instances must not end up in it.
        game::AdsManager* ads = game::AdsManager::instance;
        game::PluginManager* plugins = game::PluginManager::instance;
        eng::WorldServices services;
        services.scenes = library;
        eng::World scratch(std::move(services));
        scratch.log().setWarningSink([](const std::string&) {});
        scratch.device().setScreenSize(kLevelPictureSize.x, kLevelPictureSize.y);
        if (scratch.loadSceneNow(scene, error)) {
            for (int t = 0; t < kLevelPictureTicks; ++t) scratch.runFrame();
            eng::SceneView view;
            eng::buildSceneView(scratch, nullptr, 1.0f, kLevelPictureSize, view);
            renderer.draw(view, kLevelPictureSize);
            eng::Picture p;
            p.width = kLevelPictureSize.x;
            p.height = kLevelPictureSize.y;
            p.rgba = renderer.readPixels(kLevelPictureSize);
            for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
            if (overlay.replacePicture("level_" + std::to_string(k), p)) made.push_back(scene);
        }
        game::AdsManager::instance = ads;
        game::PluginManager::instance = plugins;
    }
}

}  // namespace

std::unique_ptr<eng::OverlayRenderer> makeOverlayRenderer(eng::World& world) {
    auto overlay = std::make_unique<eng::gles::WidgetOverlay>();
    std::string error;
    if (!overlay->init(eng::defaultFontFile(), error)) {
        // Without its font or pictures the game cannot show a single control.
        std::cerr << "tidebite: cannot draw the screen's widgets: " << error << "\n";
        std::exit(kNoDisplay);
    }
    std::vector<std::string> made;
    renderLevelPictures(*overlay, world, made);
    return overlay;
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
    return found == "none" ? "no level picture was rendered from its scene" : found;
}

}  // namespace app
