// The page's half of scripts/web/bench.sh: the built site in Debian's chromium
// (headless, WebGL 2 through SwiftShader), served on a free loopback port.
//
//   node scripts/web/bench-page.js SITE SCENE RUNS
//
// Prints three lines:
//   first-frame MEDIAN BEST EACH...   ms from navigation to the first frame a player can
//                                     play, first visits (a fresh browser profile each)
//   transfer BYTES FILES              bytes over the wire on a first visit (headers too)
//   page frames ...                   frame median and p99 of SCENE played at 1280 x 720
//                                     (TIDEBITE_PAGE_SECONDS of play, default 10)
// A benchmark: it prints what it measured and fails only when the page does not run.
"use strict";
const path = require("path");
const { spawn, execFileSync } = require("child_process");

const root = path.resolve(__dirname, "../..");
const { chromium } = require(path.join(root, "tests/web/node_modules/playwright-core"));
const [site, scene, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
if (!site || !scene || !(runs > 0)) {
  console.error("usage: node scripts/web/bench-page.js SITE SCENE RUNS");
  process.exit(2);
}

function chromiumPath() {
  if (process.env.TIDEBITE_CHROMIUM) return process.env.TIDEBITE_CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}
const launchArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
  "--disable-background-networking", "--disable-component-update"];

function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn(process.execPath, [path.join(root, "scripts/web/serve.js"), site, "--port", "0"]);
    let out = "";
    p.stdout.on("data", (d) => {
      out += d;
      const m = / at (http:\/\/\S+)/.exec(out);
      if (m) resolve({ p, address: m[1] });
    });
    p.on("exit", (code) => reject(new Error(`serve.js exited with ${code}`)));
  });
}

(async () => {
  const { p: server, address } = await serve();
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: launchArgs });
  try {
    // First visits: a new context has no cache and no stored progress.
    const firsts = [];
    let transfer = null;
    for (let i = 0; i < runs; i++) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      const page = await context.newPage();
      await page.goto(address);
      await page.waitForFunction(() => window.tidebite && window.tidebite.firstFrameMs !== undefined, null, {
        timeout: 60000,
      });
      firsts.push(await page.evaluate(() => window.tidebite.firstFrameMs));
      if (!transfer)
        transfer = await page.evaluate(() => {
          const all = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
          return { bytes: all.reduce((s, e) => s + (e.transferSize || 0), 0), files: all.length };
        });
      await context.close();
    }
    const sorted = [...firsts].sort((a, b) => a - b);
    const ms = (v) => v.toFixed(0);
    console.log(`first-frame ${ms(sorted[(sorted.length - 1) >> 1])} ${ms(sorted[0])} ${firsts.map(ms).join(" ")}`);
    console.log(`transfer ${transfer.bytes} ${transfer.files}`);

    // Frames as a player gets them: the level played by hand (the objective closed, a
    // finger on the knob), each frame one animation frame of the page, timed by the
    // page's own requestAnimationFrame stamps over `seconds`. A WebGL frame's drawing
    // runs in the browser's GPU process: only these intervals show what it costs.
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
    const page = await context.newPage();
    await page.goto(address + "?args=" + encodeURIComponent(`--scene ${scene} --screen 1280x720 --platform android`));
    await page.waitForFunction(() => window.tidebite && typeof window.tidebite.command === "function", null, {
      timeout: 60000,
    });
    await page.waitForTimeout(4500);
    await page.evaluate(() => window.tidebite.command('call "Gameplay Script" GamePlay_Script.Ok_dailoug_pressed'));
    await page.waitForTimeout(2000);
    const knob = await page.evaluate(() => {
      const k = window.tidebite.controls().find((c) => c.path.endsWith("Joystick"));
      return k ? { x: k.rect[0] + k.rect[2] / 2, y: canvas.height - (k.rect[1] + k.rect[3] / 2) } : { x: 96, y: 624 };
    });
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    await touch("touchStart", [{ x: knob.x, y: knob.y, id: 1 }]);
    await touch("touchMove", [{ x: knob.x + 40, y: knob.y - 40, id: 1 }]);
    const intervals = await page.evaluate(
      (seconds) =>
        new Promise((resolve) => {
          const stamps = [];
          const step = (t) => {
            stamps.push(t);
            if (t - stamps[0] < seconds * 1000) requestAnimationFrame(step);
            else resolve(stamps.slice(1).map((v, i) => v - stamps[i]));
          };
          requestAnimationFrame(step);
        }),
      Number(process.env.TIDEBITE_PAGE_SECONDS || 10),
    );
    await touch("touchEnd", []);
    intervals.sort((a, b) => a - b);
    const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
    console.log(
      `page frames ${scene} 1280x720: ${intervals.length} frames, median ${at(0.5).toFixed(2)} ms, p99 ${at(0.99).toFixed(2)} ms`,
    );
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((e) => {
  console.error("bench-page.js: " + e.message);
  process.exit(1);
});
