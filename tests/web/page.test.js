// The page around the game in Debian's chromium: the start screen's first tap lets the
// sound play, a second visit plays offline and a new build replaces the cached one, a
// portrait screen gets the "turn your device" notice (and pauses a level being played),
// the primary pointer picks the controls, the safe area keeps the controls off a notch,
// and a gamepad reaches the game.
//
//   TIDEBITE_WEB_SITE=build/web/site node --test tests/web/
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const b = require("./browser.js");
const { root, site, chromiumPath, launchArgs, serve, stop, started, tapToPlay, regionMeans } = b;

let server, address;
test.before(async () => {
  assert.ok(fs.existsSync(path.join(site, "sw.js")), `no finished web build in ${site}`);
  server = await serve();
  address = server.address;
});
test.after(() => stop(server));

async function withBrowser(extraArgs, body) {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [...launchArgs, ...extraArgs],
  });
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

const phone = { hasTouch: true, isMobile: true };
const screen960 = "?args=--screen%20960x540";

// The game runs (the start screen not tapped yet).
async function running(page) {
  await page.waitForFunction(() => window.tidebite && window.tidebite.state !== "loading", null, {
    timeout: 60000,
  });
  assert.strictEqual(await page.evaluate(() => window.tidebite.state), "running");
}

// The largest difference of one channel's mean between two lists of region means.
const worst = (a, b) => Math.max(...a.map((v, k) => Math.abs(v - b[k])));

test("the start screen's first tap lets every audio context of the game run", async () => {
  await withBrowser([], async (browser) => {
    const page = await browser.newPage();
    // As a phone's browser does before the page is touched: sound starts suspended.
    await page.addInitScript(() => {
      const Audio = window.AudioContext;
      window.AudioContext = class extends Audio {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
    });
    await page.goto(address);
    await running(page);
    assert.ok(await page.isVisible("#prompt"), "the start screen asks for a tap");
    // The game opens its sound once its first frame is shown.
    await page.waitForFunction(() => window.tidebite.audioStates().length > 0);
    await page.waitForTimeout(300);
    assert.deepStrictEqual([...new Set(await page.evaluate(() => window.tidebite.audioStates()))], ["suspended"]);
    await tapToPlay(page);
    await page.waitForFunction(() => window.tidebite.audioStates().every((s) => s === "running"), null, {
      timeout: 5000,
    });
    // Sound the game opens later (a context made after the tap) runs too.
    await page.evaluate(() => new AudioContext());
    await page.waitForFunction(() => window.tidebite.audioStates().every((s) => s === "running"), null, {
      timeout: 5000,
    });
  });
});

// A copy of the built folder, served on its own, that the test may change and stop.
async function ownSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tidebite-site-"));
  fs.cpSync(site, dir, { recursive: true });
  return { dir, server: await serve(dir) };
}

async function cachedBuilds(page) {
  return page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("tidebite-")).sort());
}

test("a first visit downloads at most 2 MB, and after it the game starts and plays with the server gone", async () => {
  const own = await ownSite();
  try {
    await withBrowser([], async (browser) => {
      const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
      // Bytes from the network (the page's and its worker's requests), as sent.
      const sizes = [];
      context.on("requestfinished", (r) =>
        sizes.push(
          r.response().then(async (res) => {
            if (!res || res.fromServiceWorker()) return 0;
            const s = await r.sizes();
            return s.responseBodySize + s.responseHeadersSize;
          }),
        ),
      );
      const page = await context.newPage();
      await page.goto(own.server.address + screen960);
      await running(page);
      assert.strictEqual(await page.evaluate(() => window.tidebite.offline), true);
      const build = fs.readFileSync(path.join(own.dir, "build.txt"), "utf8").trim();
      assert.deepStrictEqual(await cachedBuilds(page), ["tidebite-" + build]);
      // Every file of the build is kept, each fetched once.
      const files = ["", "index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"];
      files.push("tidebite.js", "tidebite.wasm", "tidebite.data");
      const kept = () =>
        page.evaluate(async (name) => {
          const requests = await (await caches.open(name)).keys();
          return requests.map((r) => new URL(r.url).pathname.slice(1)).sort();
        }, "tidebite-" + build);
      for (let tries = 0; (await kept()).length < files.length; tries++) {
        assert.ok(tries < 50, `kept only ${await kept()}`);
        await page.waitForTimeout(100);
      }
      assert.deepStrictEqual(await kept(), files.sort());
      const transferred = (await Promise.all(sizes)).reduce((a, b) => a + b, 0);
      assert.ok(transferred > 0.5e6 && transferred <= 2e6, `the first visit transferred ${transferred} bytes`);

      await stop(own.server);
      await context.setOffline(true);
      const errors = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await page.reload();
      await started(page);
      await page.waitForTimeout(5000);
      assert.deepStrictEqual(errors, []);
      // The main menu is drawn: its play button and one round button, as natively.
      const controls = [
        [466, 282, 30, 30],
        [384, 440, 48, 48],
      ];
      const [ours, native] = await regionMeans(
        page,
        [await page.screenshot(), fs.readFileSync(path.join(root, "docs/screens/main_menu.png"))],
        controls,
      );
      controls.forEach((r, i) =>
        assert.ok(worst(ours[i], native[i]) <= 12, `region ${r}: ${ours[i]} vs ${native[i]}`),
      );
    });
  } finally {
    await stop(own.server);
    fs.rmSync(own.dir, { recursive: true, force: true });
  }
});

test("a new build on the server replaces the cached one", async () => {
  const own = await ownSite();
  try {
    await withBrowser([], async (browser) => {
      const page = await browser.newPage();
      await page.goto(own.server.address);
      await running(page);
      assert.strictEqual(await page.evaluate(() => window.tidebite.offline), true);
      const old = fs.readFileSync(path.join(own.dir, "build.txt"), "utf8").trim();

      // The next build: another page, so another build name in the worker.
      const edit = (name, change) => {
        const file = path.join(own.dir, name);
        fs.writeFileSync(file, change(fs.readFileSync(file, "utf8")));
        for (const copy of [".gz", ".br"]) fs.rmSync(file + copy, { force: true });
      };
      edit("index.html", (s) => s.replace("<title>", '<meta name="build" content="next">\n<title>'));
      edit("sw.js", (s) => s.replace(old, old + "-next"));

      // The reload comes from the old build's cache; the new worker takes over before the
      // game loads and the page reloads itself as the new build.
      await page.reload();
      await page.waitForSelector('meta[name="build"][content="next"]', { state: "attached", timeout: 30000 });
      await running(page);
      assert.deepStrictEqual(await cachedBuilds(page), ["tidebite-" + old + "-next"]);
    });
  } finally {
    await stop(own.server);
    fs.rmSync(own.dir, { recursive: true, force: true });
  }
});

test("a portrait screen shows the notice instead of the game, and turning it back plays on", async () => {
  const cases = [
    { name: "phone", context: phone, text: /Turn your device sideways/ },
    { name: "desktop", context: {}, text: /wider than it is tall/ },
  ];
  await withBrowser([], async (browser) => {
    for (const c of cases) {
      const page = await browser.newPage({ ...c.context, viewport: { width: 400, height: 720 } });
      await page.goto(address);
      assert.ok(await page.isVisible("#turn"), `${c.name}: the notice shows in portrait`);
      assert.match(await page.textContent("#turn"), c.text, c.name);
      await page.setViewportSize({ width: 720, height: 400 });
      await page.waitForSelector("#turn", { state: "hidden", timeout: 2000 });
      await running(page);
      await page.close();
    }
  });
});

test("turning the device upright mid-level pauses the level under the notice", async () => {
  await withBrowser([], async (browser) => {
    const context = await b.touchContext(browser);
    const page = await b.openGame(context, address, "--screen 960x540 --platform android --scene Scene1");
    await b.tap(page, "Objective Dialog/Panel/OK");
    await b.controlCentre(page, "Pause Button");
    await b.command(page, "expect timescale 1");
    await page.setViewportSize({ width: 540, height: 960 });
    assert.ok(await page.isVisible("#turn"), "the notice shows");
    await b.until(page, 'expect active "Level HUD/Pause Dialog" yes', 5000);
    await b.command(page, "expect timescale 1e-07");
    // Sideways again: still paused, until the player resumes.
    await page.setViewportSize({ width: 960, height: 540 });
    await page.waitForSelector("#turn", { state: "hidden", timeout: 2000 });
    await b.command(page, 'expect active "Level HUD/Pause Dialog" yes');
  });
});

test("the primary pointer picks the controls: touch for a coarse one, the mouse and keys otherwise", async () => {
  // The first level's objective, with its controls card: the bite control is a round
  // button for touch and the D key for the mouse (the native pictures at 960 x 540).
  const card = [
    [372, 430, 46, 44],
    [172, 428, 110, 46],
  ];
  const pictures = {
    touch: fs.readFileSync(path.join(root, "docs/screens/objective_controls.png")),
    mouse: fs.readFileSync(path.join(root, "docs/screens/objective_controls_mouse.png")),
  };
  const cases = [
    { name: "touch", context: phone, platform: "android" },
    { name: "mouse", context: {}, platform: "other" },
  ];
  await withBrowser([], async (browser) => {
    for (const c of cases) {
      const page = await browser.newPage({ ...c.context, viewport: { width: 960, height: 540 } });
      await page.goto(address + "?args=--scene%20Scene1%20--screen%20960x540");
      await running(page);
      assert.strictEqual(await page.evaluate(() => window.tidebite.touch), c.name === "touch");
      const args = await page.evaluate(() => window.Module.arguments.join(" "));
      assert.match(args, new RegExp(`--platform ${c.platform}\\b`));
      await tapToPlay(page);
      await page.waitForTimeout(6000);
      const [ours, touch, mouse] = await regionMeans(
        page,
        [await page.screenshot(), pictures.touch, pictures.mouse],
        card,
      );
      const expected = c.name === "touch" ? touch : mouse;
      const other = c.name === "touch" ? mouse : touch;
      card.forEach((r, i) => {
        assert.ok(worst(ours[i], expected[i]) <= 14, `${c.name} ${r}: ${ours[i]} vs ${expected[i]}`);
        assert.ok(worst(ours[i], other[i]) > 14, `${c.name} ${r}: drawn like the other controls`);
      });
      await page.close();
    }
  });
});

test("the level's controls keep inside the safe area the page reports", async () => {
  await withBrowser([], async (browser) => {
    const page = await browser.newPage({ ...phone, viewport: { width: 960, height: 540 } });
    // A notch on the left, rounded corners on the right (CSS pixels, here the canvas's).
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: 60, top: 0, right: 30, bottom: 0 } });
    await page.goto(address + "?args=--scene%20Scene1%20--screen%20960x540");
    await started(page);
    await page.waitForTimeout(5000);
    // Left, bottom, right, top: as the game's screen layout takes them.
    assert.deepStrictEqual(await page.evaluate(() => window.tidebite.insets), [60, 0, 30, 0]);
    // The health bar, anchored at the top left, is drawn 60 pixels further right than in
    // the native window with no insets, and nothing of it is left where it was.
    const bar = [200, 30, 190, 24];
    const moved = [bar[0] + 60, ...bar.slice(1)];
    const old = [200, 30, 40, 24];
    const [[ours, oursOld]] = await regionMeans(page, [await page.screenshot()], [moved, old]);
    const native = fs.readFileSync(path.join(root, "docs/screens/objective_controls.png"));
    const [[nativeBar, nativeOld]] = await regionMeans(page, [native], [bar, old]);
    assert.ok(worst(ours, nativeBar) <= 14, `the bar at +60: ${ours} vs native ${nativeBar}`);
    assert.ok(worst(oursOld, nativeOld) > 30, `the bar's old place looks as natively: ${oursOld}`);
  });
});

test("a gamepad's back button leaves the level selection for the main menu", async () => {
  await withBrowser([], async (browser) => {
    const page = await browser.newPage({ viewport: { width: 960, height: 540 } });
    // A standard-mapping gamepad as the browser's Gamepad API reports one.
    await page.addInitScript(() => {
      const button = (down) => ({ pressed: down, touched: down, value: down ? 1 : 0 });
      const pad = {
        id: "Test pad (STANDARD GAMEPAD)",
        index: 0,
        connected: true,
        mapping: "standard",
        timestamp: 0,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => button(false)),
      };
      navigator.getGamepads = () => [pad, null, null, null];
      window.testPad = {
        connect: () => window.dispatchEvent(Object.assign(new Event("gamepadconnected"), { gamepad: pad })),
        press: (i, down) => {
          pad.buttons[i] = button(down);
          pad.timestamp++;
        },
      };
    });
    await page.goto(address + "?args=--scene%20LevelSelection%20--screen%20960x540");
    await started(page);
    await page.waitForTimeout(3000);
    await page.evaluate(() => window.testPad.connect());
    // The main menu's play button, in the middle of the screen.
    const play = [[466, 282, 30, 30]];
    const menu = fs.readFileSync(path.join(root, "docs/screens/main_menu.png"));
    const [[before], [native]] = await regionMeans(page, [await page.screenshot(), menu], play);
    assert.ok(worst(before, native) > 30, `the level selection looks like the menu: ${before}`);
    await page.waitForTimeout(300);
    await page.evaluate(() => window.testPad.press(8, true));  // back
    await page.waitForTimeout(300);
    await page.evaluate(() => window.testPad.press(8, false));
    await page.waitForTimeout(4000);
    const [[after]] = await regionMeans(page, [await page.screenshot()], play);
    assert.ok(worst(after, native) <= 12, `the play button: ${after} vs native ${native}`);
  });
});
