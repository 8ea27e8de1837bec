// The game's side of its web page (app/web/page.js is the page's side, linked into
// tidebite.js ahead of the game): saved progress in the browser's own storage, the
// page hidden and shown again, and a line from the page to the scenario commands.
//
// The page mounts the browser's storage (IndexedDB) at the data folder before the
// game starts, and finds out whether another tab of the same browser plays already
// (the Web Locks API; file locks do nothing in a page). The game then opens its
// settings database there as on the desktop, and after every frame in which the store
// wrote to it, the page copies the folder back to IndexedDB.
#pragma once

#include <functional>

namespace eng {
class World;
}

namespace app::page {

// Another tab of this browser has the game open and writes the saved progress: this
// one reads it and keeps its own changes in memory (known before the game starts).
bool otherTabPlays();

// The session is open: the page learns whether the settings reach a file (else, and
// wherever the browser refused its storage, it shows one line saying that progress
// will not be kept), and the page's commands run against `world` from now on.
void sessionOpened(eng::World& world);

// After each frame: the settings database goes to the browser's storage when the
// store wrote to it since the last copy (one copy for a frame's batch of writes).
void afterFrame(const eng::World& world);

// The first frame a player can play is on screen (the page times its start from it).
void firstFrameShown();

// Called when the page is hidden (true: visibilitychange to hidden, pagehide) or shown
// again (false). The page copies the settings to its storage right after a hidden call.
void onVisibility(std::function<void(bool hidden)> handler);

}  // namespace app::page
