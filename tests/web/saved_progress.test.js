// Saved progress in the browser (the settings database on IndexedDB): a completed
// level is still unlocked after a reload and after the browser restarts; a second tab
// plays from the first one's progress but keeps its own changes in memory and says so;
// where the browser refuses its storage the game plays on and says that progress will
// not be kept. Levels are completed with the game's scenario commands
// (window.tidebite.command), as the headless driver completes them.
//
//   TIDEBITE_WEB_SITE=build/web/site node --test tests/web/
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const b = require("./browser.js");

let server;
test.before(async () => {
  server = await b.serve();
});
test.after(() => server && server.process.kill());

const phone = "--screen 960x540 --platform android";
const notice = (page) => page.evaluate(() => (document.getElementById("save-notice") || {}).textContent || "");

// Completes the level being played and waits until the page has copied the
// settings to its storage (no reload or hidden page helps it there).
async function completeLevel(page) {
  const saves = await page.evaluate(() => window.tidebite.saves);
  await b.command(page, 'call "Gameplay Script" GamePlay_Script.level_complete_dailoug');
  await page.waitForFunction((n) => window.tidebite.saves > n, saves, { timeout: 10000 });
}

// In the level grid (reached by taps), whether level 2 can be played.
async function levelTwoOpen(page) {
  await b.until(page, 'expect active "Loading Screen" no');
  await b.tap(page, "Mode Selection/Story Button");
  await b.until(page, 'expect active "Mode Selection" no', 5000);
  await b.controlCentre(page, "Level Grid/Level 2");
  return (await b.command(page, 'print field "Level Grid/Level 2" Button.interactable')).trim() === "yes";
}

test("a completed level stays unlocked after a reload and after the browser restarts", async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tidebite-profile-"));
  const open = () => b.launchWithProfile(profile);
  let context = await open();
  try {
    let page = await b.openGame(context, server.address, phone + " --scene Scene1");
    assert.strictEqual(await page.evaluate(() => window.tidebite.storage), "kept");
    assert.strictEqual(await notice(page), "", "no line about progress while it is kept");
    await b.command(page, "expect key unlockLevel absent");
    await completeLevel(page);

    await page.goto(server.address + "?args=" + encodeURIComponent(phone + " --scene LevelSelection"));
    await b.started(page);
    await b.command(page, "expect key unlockLevel 2");
    assert.ok(await levelTwoOpen(page), "level 2 is unlocked after a reload");

    await context.close();
    context = await open();
    page = await b.openGame(context, server.address, phone + " --scene LevelSelection");
    await b.command(page, "expect key LevelsCount 1");
    assert.ok(await levelTwoOpen(page), "level 2 is unlocked after the browser restarts");
    await b.tap(page, "Level Grid/Level 2");
    await b.until(page, 'expect field "Level Picture Panel/Level Picture" Image.sprite level_2', 5000);
    await b.tap(page, "Level Picture Panel/Play Level");
    await b.sceneIs(page, "Scene2");
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

// Tabs find each other with the Web Locks API, or, where the browser offers none (a
// page served over plain http from another machine), on a BroadcastChannel.
const withoutLocks = () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
for (const [way, init] of [["Web Locks", null], ["a BroadcastChannel", withoutLocks]]) {
  test(`a second tab (found by ${way}) plays from the saved progress but keeps its own changes in memory, and says so`, async () => {
    const browser = await b.launch();
    try {
      const context = await b.touchContext(browser);
      if (init) await context.addInitScript(init);
      const first = await b.openGame(context, server.address, phone + " --scene Scene1");
      await completeLevel(first);

      const second = await b.openGame(context, server.address, phone + " --scene Scene1");
      assert.strictEqual(await second.evaluate(() => window.tidebite.storage), "other-tab");
      assert.match(await notice(second), /another tab: progress made here is kept in memory only/);
      assert.ok(second.warnings.some((w) => w.includes("in use by another running game")), second.warnings.join("\n"));
      await b.command(second, "expect key unlockLevel 2");
      // The second tab's completion counts there, and nowhere else.
      await b.command(second, 'call "Gameplay Script" GamePlay_Script.level_complete_dailoug');
      await b.command(second, "expect key unlockLevel 3");
      await second.evaluate(() => window.dispatchEvent(new Event("pagehide")));
      assert.strictEqual(await second.evaluate(() => window.tidebite.saves), 0, "the second tab never saves");
      assert.strictEqual(await notice(first), "", "the first tab says nothing");

      // The first tab goes on saving; a tab opened once both are closed reads its progress.
      await b.command(first, "load Scene1");
      await b.command(first, "tick");
      await completeLevel(first);
      await second.close();
      await first.close();
      const later = await b.openGame(context, server.address, phone);
      assert.strictEqual(await later.evaluate(() => window.tidebite.storage), "kept");
      await b.command(later, "expect key unlockLevel 3");
      await b.command(later, "expect key LevelsCount 2");
    } finally {
      await browser.close();
    }
  });
}

test("where the browser refuses its storage, the game plays on and says that progress will not be kept", async () => {
  const browser = await b.launch();
  try {
    const context = await b.touchContext(browser);
    // What a private window of some browsers answers to every database opened.
    await context.addInitScript(() => {
      IDBFactory.prototype.open = function () {
        throw new DOMException("The user denied permission to access the database.", "SecurityError");
      };
    });
    const page = await b.openGame(context, server.address, phone);
    assert.strictEqual(await page.evaluate(() => window.tidebite.storage), "refused");
    assert.match(await notice(page), /progress will not be kept/);
    assert.ok(page.warnings.some((w) => w.includes("denied permission")), page.warnings.join("\n"));
    // Settings live in memory for the rest of the visit.
    await b.until(page, 'expect active "Loading Screen" no');
    await b.tap(page, "Menu/Play Button");
    await b.sceneIs(page, "LevelSelection");
    await b.command(page, "store set unlockLevel int 5");
    await b.command(page, "expect key unlockLevel 5");
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test("a save the browser refuses later says that progress will not be kept, and play goes on", async () => {
  const browser = await b.launch();
  try {
    const context = await b.touchContext(browser);
    // A full quota: every write to the database fails from the moment the page says so.
    await context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.storageFull) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        return put.apply(this, args);
      };
    });
    const page = await b.openGame(context, server.address, phone + " --scene Scene1");
    await page.waitForFunction(() => window.tidebite.saves > 0, null, { timeout: 10000 });
    assert.strictEqual(await notice(page), "");
    await page.evaluate(() => {
      window.storageFull = true;
    });
    await b.command(page, 'call "Gameplay Script" GamePlay_Script.level_complete_dailoug');
    await page.waitForFunction(() => window.tidebite.storage === "lost", null, { timeout: 10000 });
    assert.match(await notice(page), /progress will not be kept/);
    assert.ok(page.warnings.some((w) => w.includes("quota")), page.warnings.join("\n"));
    await b.command(page, "expect key unlockLevel 2");
    await b.command(page, 'expect active "Level HUD/Level Complete" yes');
  } finally {
    await browser.close();
  }
});
