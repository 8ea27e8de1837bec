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
const { spawn, execFileSync } = require("child_process");
const { chromium } = require("playwright-core");
const { tapToPlay } = require("./browser");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.env.TIDEBITE_WEB_SITE || path.join(root, "build/web/site"));

function chromiumPath() {
  if (process.env.TIDEBITE_CHROMIUM) return process.env.TIDEBITE_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("chromium not found on PATH (apt-get install chromium), or set TIDEBITE_CHROMIUM");
}

// Starts scripts/web/serve.js on a free loopback port; resolves to [process, address].
function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn(process.execPath, [path.join(root, "scripts/web/serve.js"), site, "--port", "0"]);
    let out = "";
    p.stdout.on("data", (d) => {
      out += d;
      const m = / at (http:\/\/\S+)/.exec(out);
      if (m) resolve([p, m[1]]);
    });
    p.on("exit", (code) => reject(new Error(`serve.js exited with ${code}`)));
  });
}

const launchArgs = [
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
];

let server, address;
test.before(async () => {
  assert.ok(fs.existsSync(path.join(site, "tidebite.wasm")), `no web build in ${site}`);
  [server, address] = await serve();
});
test.after(() => server && server.kill());

// Mean colour of each rectangle [x, y, w, h] of two PNG pictures, read in the page.
async function regionMeans(page, pngs, rects) {
  return page.evaluate(
    async ({ pngs, rects }) => {
      const out = [];
      for (const b64 of pngs) {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        out.push(
          rects.map(([x, y, w, h]) => {
            const d = g.getImageData(x, y, w, h).data;
            const sum = [0, 0, 0];
            for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += d[i + k];
            return sum.map((s) => s / (w * h));
          }),
        );
      }
      return out;
    },
    { pngs: pngs.map((b) => b.toString("base64")), rects },
  );
}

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
