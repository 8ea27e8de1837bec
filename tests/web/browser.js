// What the browser tests share: Debian's chromium (headless, WebGL 2 through
// SwiftShader) driven by playwright-core, the built site served on a free loopback
// port, the game started in a page (past the start screen's first tap), its controls
// found and touched where the game's own screen layout puts them
// (window.tidebite.controls(), app/web/page.js), and pictures compared by region.
"use strict";
const assert = require("node:assert");
const path = require("path");
const fs = require("fs");
const { spawn, execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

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

// Starts scripts/web/serve.js for `dir` (the built site unless told) on a free loopback
// port; resolves to { process, address }.
function serve(dir = site) {
  assert.ok(fs.existsSync(path.join(dir, "tidebite.wasm")), `no web build in ${dir}`);
  return new Promise((resolve, reject) => {
    const p = spawn(process.execPath, [path.join(root, "scripts/web/serve.js"), dir, "--port", "0"]);
    let out = "";
    p.stdout.on("data", (d) => {
      out += d;
      const m = / at (http:\/\/\S+)/.exec(out);
      if (m) resolve({ process: p, address: m[1] });
    });
    p.on("exit", (code) => reject(new Error(`serve.js exited with ${code}`)));
  });
}

// Stops a server started by serve() and waits until it has gone.
function stop(server) {
  return new Promise((resolve) => {
    const p = server && server.process;
    if (!p || p.exitCode !== null || p.signalCode !== null) return resolve();
    p.removeAllListeners("exit");
    p.on("exit", resolve);
    p.kill();
  });
}

const launchArgs = [
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
];

function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: launchArgs });
}

// A browser with its own profile folder, which outlives it: closed and launched again
// on the same folder, it is a browser restarted. The context is phone-like, as below.
function launchWithProfile(folder) {
  return chromium.launchPersistentContext(folder, {
    executablePath: chromiumPath(),
    headless: true,
    args: launchArgs,
    viewport: { width: 960, height: 540 },
    hasTouch: true,
  });
}

// A phone-like context: touch events, 960 x 540 CSS pixels, one device pixel each.
function touchContext(browser) {
  return browser.newContext({ viewport: { width: 960, height: 540 }, hasTouch: true, isMobile: false });
}

// Opens the game with its command line `args` and waits until it runs; the page's
// errors and the game's warnings are collected in page.errors and page.warnings.
async function openGame(context, address, args) {
  const page = await context.newPage();
  page.errors = [];
  page.warnings = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "warning") page.warnings.push(m.text());
  });
  await page.goto(address + "?args=" + encodeURIComponent(args));
  await started(page);
  return page;
}

// The game runs and the player has tapped the start screen.
async function started(page) {
  await page.waitForFunction(() => window.tidebite && window.tidebite.state !== "loading", null, {
    timeout: 60000,
  });
  assert.strictEqual(await page.evaluate(() => window.tidebite.state), "running");
  await page.waitForFunction(() => typeof window.tidebite.command === "function", null, { timeout: 30000 });
  await tapToPlay(page);
}

// The start screen's first tap (a click where there is no touch).
async function tapToPlay(page) {
  await page.waitForSelector("#status.ready");
  await page.click("#prompt");
  await page.waitForSelector("#status", { state: "hidden" });
}

// Mean colour of each rectangle [x, y, w, h] of PNG pictures, read in the page.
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

// Runs one scenario command in the game; a failed one fails the test with its message.
async function command(page, line) {
  const r = await page.evaluate((l) => window.tidebite.command(l), line);
  assert.strictEqual(r.status, 0, `${line}: ${r.output}`);
  return r.output;
}

// The page point at the centre of the control at `path` (a suffix of its object path),
// as the game lays the screen out now; waits up to `ms` for it to show.
async function controlCentre(page, suffix, ms = 15000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const [found, height] = await page.evaluate(
      (s) => [window.tidebite.controls().find((c) => c.path === s || c.path.endsWith("/" + s)), canvas.height],
      suffix,
    );
    if (found) {
      const [x, y, w, h] = found.rect;
      // Screen pixels from the bottom-left; the canvas fills the page one to one.
      return { x: x + w / 2, y: height - (y + h / 2) };
    }
    if (Date.now() > deadline) {
      const paths = await page.evaluate(() => window.tidebite.controls().map((c) => c.path));
      throw new Error(`no control ${suffix} on screen; there are: ${paths.join(", ")}`);
    }
    await page.waitForTimeout(200);
  }
}

// Raw touches through the DevTools protocol: a finger goes down, moves and lifts with
// nothing in between unless the caller waits.
async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    down: (x, y) => send("touchStart", [{ x, y, id: 1 }]),
    move: (x, y) => send("touchMove", [{ x, y, id: 1 }]),
    up: () => send("touchEnd", []),
  };
}

async function tap(page, suffix) {
  const p = await controlCentre(page, suffix);
  await page.touchscreen.tap(p.x, p.y);
  return p;
}

// Waits until a scenario expectation holds (it is tried again at each animation frame).
async function until(page, line, ms = 20000) {
  try {
    await page.waitForFunction((l) => window.tidebite.command(l).status === 0, line, { timeout: ms });
  } catch (e) {
    const r = await page.evaluate((l) => window.tidebite.command(l), line);
    throw new Error(`${line}: still not so after ${ms} ms: ${r.output.trim()}`);
  }
}

const sceneIs = (page, name, ms) => until(page, "expect scene " + name, ms);

module.exports = {
  root,
  site,
  chromiumPath,
  launchArgs,
  serve,
  stop,
  tapToPlay,
  regionMeans,
  launch,
  launchWithProfile,
  touchContext,
  openGame,
  started,
  command,
  controlCentre,
  fingers,
  tap,
  until,
  sceneIs,
};
