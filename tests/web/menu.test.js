// The web build in Debian's chromium (headless, WebGL 2 through SwiftShader), driven by
// playwright-core: the main menu is drawn as the native window draws it, control by
// control, and a browser without WebGL 2 gets the page's one sentence instead.
//
//   TIDEBITE_WEB_SITE=build/web/site node --test tests/web/
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const fs = require("fs");
const { chromium } = require("playwright-core");
const { root, chromiumPath, launchArgs, serve, stop, tapToPlay, regionMeans } = require("./browser");

let server, address;
test.before(async () => {
  server = await serve();
  address = server.address;
});
test.after(() => stop(server));

test("the main menu is drawn as in the native window, control by control", async () => {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: launchArgs });
  try {
    const page = await browser.newPage({ viewport: { width: 960, height: 540 } });
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(address + "?args=--screen%20960x540");
    await page.waitForFunction(() => window.tidebite && window.tidebite.state !== "loading", null, {
      timeout: 60000,
    });
    assert.strictEqual(await page.evaluate(() => window.tidebite.state), "running");
    await tapToPlay(page);
    // The menu's buttons come in over its first seconds (the native picture: 3.5 s).
    await page.waitForTimeout(5000);
    assert.deepStrictEqual(errors, []);
    const shot = await page.screenshot();
    fs.mkdirSync(path.join(root, "build/web"), { recursive: true });
    fs.writeFileSync(path.join(root, "build/web/main_menu_chromium.png"), shot);
    const native = fs.readFileSync(path.join(root, "docs/screens/main_menu.png"));
    // The title banner (beside its letters), the play button's triangle, and the four
    // round buttons below it, each with its icon.
    const controls = {
      banner: [250, 30, 70, 30],
      play: [466, 282, 30, 30],
      rate: [240, 440, 48, 48],
      levels: [384, 440, 48, 48],
      invite: [528, 440, 48, 48],
      sound: [672, 440, 48, 48],
    };
    const [ours, theirs] = await regionMeans(page, [shot, native], Object.values(controls));
    Object.keys(controls).forEach((name, i) => {
      const worst = Math.max(...ours[i].map((v, k) => Math.abs(v - theirs[i][k])));
      assert.ok(worst <= 12, `${name}: mean colour ${ours[i].map(Math.round)} vs native ${theirs[i].map(Math.round)}`);
    });
  } finally {
    await browser.close();
  }
});

test("at a pixel ratio of 2 the canvas has the screen's pixels and a click on Play opens the mode panel", async () => {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: launchArgs });
  try {
    const page = await browser.newPage({ viewport: { width: 700, height: 500 }, deviceScaleFactor: 2 });
    await page.goto(address);
    await page.waitForFunction(() => window.tidebite && window.tidebite.state !== "loading", null, {
      timeout: 60000,
    });
    assert.deepStrictEqual(
      await page.evaluate(() => [canvas.width, canvas.height, Math.round(canvas.getBoundingClientRect().width)]),
      [1400, 1000, 700],
    );
    await tapToPlay(page);
    await page.waitForTimeout(5000);
    // The play button, drawn at the middle of this screen's menu (page pixels).
    await page.mouse.click(350, 274);
    await page.waitForTimeout(3000);
    const shot = await page.screenshot();
    // The mode panel: the red Survival card on the left, the green story card on the right.
    const [[survival, story]] = await regionMeans(page, [shot], [
      [440, 480, 60, 40],
      [880, 480, 60, 40],
    ]);
    assert.ok(survival[0] > survival[1] + 60 && survival[0] > survival[2] + 60, `survival card ${survival}`);
    assert.ok(story[1] > story[0] + 30 && story[1] > story[2] + 20, `story card ${story}`);
  } finally {
    await browser.close();
  }
});

test("without WebGL 2 the page says so in one sentence", async () => {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [...launchArgs, "--disable-webgl2"],
  });
  try {
    const page = await browser.newPage();
    await page.goto(address);
    assert.strictEqual(await page.evaluate(() => window.tidebite.state), "no-webgl2");
    assert.match(await page.textContent("#message"), /needs WebGL 2/);
    // The game is not loaded at all.
    assert.strictEqual(await page.evaluate(() => typeof window.Module), "undefined");
  } finally {
    await browser.close();
  }
});
