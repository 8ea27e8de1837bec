// Playing the web build by touch in chromium (touch emulation, the touch joystick of a
// phone's platform): taps find their way from the main menu through the level grid into
// a level, a tap whose finger lifts before the next frame still closes the objective, a
// drag on the knob steers the shark, and a hidden page pauses the level and goes silent.
// The game's state is read with its scenario commands (window.tidebite.command).
//
//   TIDEBITE_WEB_SITE=build/web/site node --test tests/web/
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const b = require("./browser.js");

let server, browser;
test.before(async () => {
  server = await b.serve();
  browser = await b.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.process.kill();
});

const phone = "--screen 960x540 --platform android";

// A touch that goes down and comes up in one task of the page: no frame runs between.
function quickTap(page, point) {
  return page.evaluate(({ x, y }) => {
    const t = new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y });
    const init = (touches) => ({ touches, targetTouches: touches, changedTouches: [t], bubbles: true, cancelable: true });
    canvas.dispatchEvent(new TouchEvent("touchstart", init([t])));
    canvas.dispatchEvent(new TouchEvent("touchend", init([])));
  }, point);
}

// The shark's position as X Y Z.
async function sharkAt(page) {
  return (await b.command(page, "print position Player")).trim().split(/\s+/).map(Number);
}
const distance = (p, q) => Math.hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);

// Playing sources of the browser's OpenAL (Emscripten's, on Web Audio).
function playingSources(page) {
  return page.evaluate(() =>
    AL.currentCtx ? Object.values(AL.currentCtx.sources).filter((s) => s.state === 0x1012 && s.gain.gain.value > 0).length : -1,
  );
}

test("taps reach a level through the grid, a quick tap closes the objective, the knob steers", async () => {
  const context = await b.touchContext(browser);
  try {
    const page = await b.openGame(context, server.address, phone);
    // The menu's loading pictures cover it for its first seconds.
    await b.until(page, 'expect active "Loading Screen" no');
    await b.tap(page, "Menu/Play Button");
    await b.sceneIs(page, "LevelSelection");
    await b.tap(page, "Mode Selection/Story Button");
    await b.tap(page, "Level Grid/Level 1");
    await b.tap(page, "Level Picture Panel/Play Level");
    await b.sceneIs(page, "Scene1");

    await quickTap(page, await b.controlCentre(page, "Objective Dialog/Panel/OK"));
    await b.until(page, 'expect active "Level HUD/Objective Dialog" no', 5000);
    // The gameplay buttons come up once the dialog is gone.
    const knob = await b.controlCentre(page, "Player Controls/Joystick");
    await b.controlCentre(page, "Pause Button");

    // Held still, the shark hardly drifts; pushed up on the knob it swims ahead.
    const before = await sharkAt(page);
    await page.waitForTimeout(1000);
    const still = await sharkAt(page);
    const finger = await b.fingers(page);
    await finger.down(knob.x, knob.y);
    for (let i = 1; i <= 10; i++) {
      await finger.move(knob.x, knob.y - 10 * i);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(1000);
    const steered = await sharkAt(page);
    await finger.up();
    assert.ok(distance(before, still) < 0.2, `drifted from ${before} to ${still} with no finger down`);
    assert.ok(distance(still, steered) > 1, `steered from ${still} only to ${steered}`);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test("a hidden page pauses the level being played and goes silent, without a pause ad", async () => {
  const context = await b.touchContext(browser);
  try {
    const page = await b.openGame(context, server.address, phone + " --scene Scene1");
    await b.tap(page, "Objective Dialog/Panel/OK");
    await b.controlCentre(page, "Pause Button");
    await b.command(page, "expect timescale 1");
    await page.waitForFunction(() => AL.currentCtx && Object.keys(AL.currentCtx.sources).length > 0, null, {
      timeout: 10000,
    });
    assert.ok((await playingSources(page)) > 0, "the level's sound plays before the page is hidden");
    const saves = await page.evaluate(() => window.tidebite.saves);
    const adCalls = await b.command(page, "print adcalls");

    // What the browser does when the player switches tabs or goes to the home screen.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await b.command(page, 'expect active "Level HUD/Pause Dialog" yes');
    await b.command(page, "expect timescale 1e-07");
    // The player's own pause asks the ad networks for the pause ad; this one asks nothing.
    assert.strictEqual(await b.command(page, "print adcalls"), adCalls);
    // The output stops at once (a hidden page gets no frames), and the game's voices go.
    assert.strictEqual(await page.evaluate(() => AL.currentCtx.audioCtx.state), "suspended");
    await page.waitForFunction(() => Object.keys(AL.currentCtx.sources).length === 0, null, { timeout: 5000 });
    await page.waitForFunction((n) => window.tidebite.saves > n, saves, { timeout: 5000 });

    // Back on the page: still paused until the player resumes, and heard again.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await page.waitForFunction(() => AL.currentCtx.audioCtx.state === "running", null, { timeout: 5000 });
    await b.command(page, 'expect active "Level HUD/Pause Dialog" yes');
    await b.tap(page, "Pause Dialog/Resume");
    await b.until(page, "expect timescale 1", 5000);
    await page.waitForFunction(
      () => Object.values(AL.currentCtx.sources).some((s) => s.state === 0x1012 && s.gain.gain.value > 0),
      null,
      { timeout: 5000 },
    );
  } finally {
    await context.close();
  }
});
