// Finishes the built web folder after the game is linked: copies the page's own files
// (web/), paints the home-screen icons, names the build after the contents of its files
// in the service worker (so that a new build replaces the cached one), and writes a
// gzip and a brotli copy beside every file (scripts/web/serve.js picks one by the
// browser's Accept-Encoding; most static hosts can do the same).
//
//   node scripts/web/finish-site.js PAGE_DIR SITE_DIR
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const crypto = require("crypto");

const [pageDir, siteDir] = process.argv.slice(2);
if (!pageDir || !siteDir) {
  console.error("usage: node scripts/web/finish-site.js PAGE_DIR SITE_DIR");
  process.exit(2);
}
const game = ["tidebite.js", "tidebite.wasm", "tidebite.data"];
for (const f of game)
  if (!fs.existsSync(path.join(siteDir, f))) {
    console.error(`finish-site.js: ${f} is missing in ${siteDir}: link the game first`);
    process.exit(1);
  }

// --- PNG pictures -----------------------------------------------------------------
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
// RGBA rows, 8 bits a channel, no filtering.
function png(width, height, rgba) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", zlib.deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// The icon: a fin cutting a wave on deep water, in the page's colours, inside the
// middle 80% so that a round or squircle mask keeps all of it. u, v: 0..1, v down.
function iconColour(u, v) {
  const mix = (a, b, t) => a.map((x, i) => x + (b[i] - x) * t);
  let c = mix([6, 32, 51], [13, 78, 112], v);  // deep water, lighter toward the bottom
  const wave = 0.62 + 0.03 * Math.sin((u - 0.1) * Math.PI * 4);
  // The fin: its front edge a curve from the tip down to the water, its back edge straight.
  const tip = [0.6, 0.2];
  if (v > tip[1] && v < wave) {
    const t = (v - tip[1]) / (0.62 - tip[1]);
    const front = tip[0] - 0.32 * Math.pow(t, 0.7);
    const back = tip[0] + 0.06 * t;
    if (u > front && u < back) c = [232, 244, 250];
  }
  if (v >= wave) c = mix([79, 195, 247], [13, 78, 112], Math.min(1, (v - wave) / 0.25));
  if (Math.abs(v - wave) < 0.012) c = [232, 244, 250];  // the foam line
  return c;
}
function icon(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const n = 4;  // samples a side, for smooth edges
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0];
      for (let j = 0; j < n; j++)
        for (let i = 0; i < n; i++) {
          const c = iconColour((x + (i + 0.5) / n) / size, (y + (j + 0.5) / n) / size);
          for (let k = 0; k < 3; k++) sum[k] += c[k];
        }
      const o = (y * size + x) * 4;
      for (let k = 0; k < 3; k++) rgba[o + k] = Math.round(sum[k] / (n * n));
      rgba[o + 3] = 255;
    }
  return png(size, size, rgba);
}

// --- the folder ---------------------------------------------------------------------
for (const f of ["index.html", "manifest.webmanifest"]) fs.copyFileSync(path.join(pageDir, f), path.join(siteDir, f));
const icons = [192, 512].map((s) => {
  const name = `icon-${s}.png`;
  fs.writeFileSync(path.join(siteDir, name), icon(s));
  return name;
});
const small = ["./", "index.html", "manifest.webmanifest", ...icons];
const cached = ["index.html", "manifest.webmanifest", ...icons, ...game];
const hash = crypto.createHash("sha256");
for (const f of cached) hash.update(f + "\0").update(fs.readFileSync(path.join(siteDir, f)));
const build = hash.digest("hex").slice(0, 16);
const worker = fs
  .readFileSync(path.join(pageDir, "sw.js"), "utf8")
  .replace("@BUILD@", build)
  .replace("@FILES@", JSON.stringify(["./", ...cached]))
  .replace("@SMALL@", JSON.stringify(small));
fs.writeFileSync(path.join(siteDir, "sw.js"), worker);
fs.writeFileSync(path.join(siteDir, "build.txt"), build + "\n");

let plain = 0, gz = 0, br = 0;
for (const f of [...cached, "sw.js"]) {
  const data = fs.readFileSync(path.join(siteDir, f));
  const g = zlib.gzipSync(data, { level: 9 });
  const b = zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
  fs.writeFileSync(path.join(siteDir, f + ".gz"), g);
  fs.writeFileSync(path.join(siteDir, f + ".br"), b);
  plain += data.length;
  gz += g.length;
  br += b.length;
}
const mb = (n) => (n / 1e6).toFixed(2);
console.log(`web site ${build}: ${mb(plain)} MB, ${mb(gz)} MB gzip, ${mb(br)} MB brotli`);
