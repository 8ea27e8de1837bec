// One fixed scene drawn by chromium and by the native window, compared region by
// region: the play screen of "Scene1" 3.5 s after its objective is closed, played from
// the same scenario file by both (the page plays it with ?scenario=, the native binary
// in its window on a private Xvfb display). A whole-frame score hides a control that
// is not drawn at all (a small quad in a big picture), so each on-screen control's
// rectangle, as the game's layout places it, must match on its own, and so must each
// block of the rest of the picture.
//
// Bounds: PSNR of each control's rectangle >= 30 dB; mean absolute difference of each
// 48 x 48 block outside the controls <= 6 (0..255 a channel).
//
//   TIDEBITE_NATIVE=build/ci/tidebite TIDEBITE_WEB_SITE=build/web/site node --test tests/web/
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const b = require("./browser.js");

const kControlDb = 30;
const kBlock = 48;
const kBlockMean = 6;

const scenario = `ads ready banner no
ads ready interstitial no
ads ready rewarded no
ads ready location no
ads ready video no
load Scene1
run 4
press "Level HUD/Objective Dialog/Panel/OK"
run 3.5
screenshot SHOT
`;
const screen = "--screen 960x540";

function nativeBinary() {
  const given = process.env.TIDEBITE_NATIVE;
  if (given) return path.resolve(given);
  for (const p of ["build/ci/tidebite", "build/release/tidebite", "build/debug/tidebite"]) {
    const f = path.join(b.root, p);
    if (fs.existsSync(f)) return f;
  }
  throw new Error("no native build found: set TIDEBITE_NATIVE to the tidebite binary");
}

// The native window's picture of the scenario.
function nativePicture(work) {
  const shot = path.join(work, "native.png");
  const script = path.join(work, "native.scn");
  fs.writeFileSync(script, scenario.replace("SHOT", shot));
  execFileSync(
    "bash",
    [
      path.join(b.root, "tests/windowed/own_display.sh"),
      nativeBinary(),
      ...screen.split(" "),
      "--data-dir",
      path.join(work, "data"),
      "--fresh-data",
      script,
    ],
    { stdio: ["ignore", "ignore", "inherit"], timeout: 240000 },
  );
  return fs.readFileSync(shot);
}

// Per control: PSNR of its rectangle; per block of the rest: mean absolute difference.
// Pictures as PNG bytes; `controls` as window.tidebite.controls() gives them; `blank`
// names controls painted over in the first picture (with the colour just left of them)
// before comparing, as a control that is not drawn would look.
function compare(page, pngs, controls, blank = []) {
  return page.evaluate(
    async ({ pngs, controls, blank, block }) => {
      const pixels = [];
      for (const b64 of pngs) {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        pixels.push({ w: img.width, h: img.height, g });
      }
      const [a, n] = pixels;
      if (a.w !== n.w || a.h !== n.h) return { error: `sizes ${a.w}x${a.h} and ${n.w}x${n.h}` };
      // Top-left rectangles, inside the picture.
      const rects = controls.map(({ path, rect: [x, y, w, h] }) => {
        const x0 = Math.max(0, Math.floor(x)), y0 = Math.max(0, Math.floor(a.h - (y + h)));
        const x1 = Math.min(a.w, Math.ceil(x + w)), y1 = Math.min(a.h, Math.ceil(a.h - y));
        return { path, x: x0, y: y0, w: Math.max(0, x1 - x0), h: Math.max(0, y1 - y0) };
      });
      for (const r of rects.filter((r) => blank.includes(r.path))) {
        const [cr, cg, cb] = a.g.getImageData(Math.max(0, r.x - 2), r.y + (r.h >> 1), 1, 1).data;
        a.g.fillStyle = `rgb(${cr},${cg},${cb})`;
        a.g.fillRect(r.x, r.y, r.w, r.h);
      }
      const da = a.g.getImageData(0, 0, a.w, a.h).data, dn = n.g.getImageData(0, 0, n.w, n.h).data;
      const diff = (x, y, w, h, square) => {
        let sum = 0;
        for (let j = y; j < y + h; j++)
          for (let i = x; i < x + w; i++)
            for (let k = 0; k < 3; k++) {
              const d = da[(j * a.w + i) * 4 + k] - dn[(j * a.w + i) * 4 + k];
              sum += square ? d * d : Math.abs(d);
            }
        return sum / (w * h * 3);
      };
      const perControl = rects
        .filter((r) => r.w > 0 && r.h > 0)
        .map((r) => {
          const mse = diff(r.x, r.y, r.w, r.h, true);
          return { path: r.path, db: mse === 0 ? 99 : 10 * Math.log10((255 * 255) / mse) };
        });
      const overlaps = (x, y) => rects.some((r) => x < r.x + r.w && r.x < x + block && y < r.y + r.h && r.y < y + block);
      const perBlock = [];
      for (let y = 0; y + block <= a.h; y += block)
        for (let x = 0; x + block <= a.w; x += block)
          if (!overlaps(x, y)) perBlock.push({ x, y, mean: diff(x, y, block, block, false) });
      const mse = diff(0, 0, a.w, a.h, true);
      return { perControl, perBlock, wholeDb: 10 * Math.log10((255 * 255) / mse) };
    },
    { pngs: pngs.map((p) => p.toString("base64")), controls, blank, block: kBlock },
  );
}

test("the play screen drawn by chromium matches the native window's, control by control and block by block", async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "tidebite-picture-"));
  const server = await b.serve();
  const browser = await b.launch();
  try {
    const native = nativePicture(work);
    const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    page.on("console", (m) => {
      if (/expected|bad|cannot/.test(m.text())) errors.push(m.text());
    });
    await page.goto(
      server.address +
        "?args=" +
        encodeURIComponent(screen) +
        "&scenario=" +
        encodeURIComponent(scenario.replace("SHOT", "/chromium.png")),
    );
    await page.waitForFunction(
      () => {
        try {
          return FS.stat("/chromium.png").size > 0;
        } catch (e) {
          return false;
        }
      },
      null,
      { timeout: 180000, polling: 500 },
    );
    assert.deepStrictEqual(errors, []);
    const ours = Buffer.from(
      await page.evaluate(() => Array.from(FS.readFile("/chromium.png"))),
    );
    fs.mkdirSync(path.join(b.root, "build/web"), { recursive: true });
    fs.writeFileSync(path.join(b.root, "build/web/play_screen_chromium.png"), ours);
    fs.writeFileSync(path.join(b.root, "build/web/play_screen_native.png"), native);

    const controls = await page.evaluate(() => window.tidebite.controls());
    const names = controls.map((c) => c.path);
    // The play screen's controls are all there to compare (the stacked pause and camera
    // buttons among them).
    for (const want of ["Pause Button", "Camera Button", "Player Controls/Joystick", "Player Controls/AttackButton"])
      assert.ok(names.some((n) => n.endsWith(want)), `no ${want} among ${names.join(", ")}`);

    const r = await compare(page, [ours, native], controls);
    assert.ok(!r.error, r.error);
    const report = r.perControl.map((c) => `${c.path} ${c.db.toFixed(1)} dB`).join("; ");
    console.log(`whole frame ${r.wholeDb.toFixed(1)} dB; ${report}`);
    for (const c of r.perControl) assert.ok(c.db >= kControlDb, `${c.path}: ${c.db.toFixed(1)} dB < ${kControlDb} dB (${report})`);
    assert.ok(r.perBlock.length > 100, `only ${r.perBlock.length} blocks outside the controls`);
    const worst = r.perBlock.reduce((w, x) => (x.mean > w.mean ? x : w));
    assert.ok(worst.mean <= kBlockMean, `block at ${worst.x},${worst.y}: mean difference ${worst.mean.toFixed(2)} > ${kBlockMean}`);

    // The same check on a picture whose pause buttons were not drawn fails on them,
    // though the whole frame hardly changes.
    const pause = names.filter((n) => n.endsWith("Pause Button"));
    const missing = await compare(page, [ours, native], controls, pause);
    console.log(
      `worst block ${worst.mean.toFixed(2)} at ${worst.x},${worst.y} of ${r.perBlock.length}; pause buttons left out: ` +
        missing.perControl.filter((c) => pause.includes(c.path)).map((c) => c.db.toFixed(1) + " dB").join(", ") +
        `, whole frame ${missing.wholeDb.toFixed(1)} dB`,
    );
    for (const c of missing.perControl.filter((c) => pause.includes(c.path)))
      assert.ok(c.db < kControlDb, `a missing ${c.path} scored ${c.db.toFixed(1)} dB`);
    assert.ok(missing.wholeDb > kControlDb, `whole frame ${missing.wholeDb.toFixed(1)} dB without the pause buttons`);
  } finally {
    await browser.close();
    server.process.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
});
