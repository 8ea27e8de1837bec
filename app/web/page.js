// The page's side of the game (linked into tidebite.js ahead of the game with
// --pre-js; app/web/page.cpp is the game's side):
// - saved progress: the browser's IndexedDB is mounted at the data folder before the
//   game starts (IDBFS), and copied back after every frame in which the game wrote its
//   settings, and when the page is hidden or closed;
// - one game writes the saved progress at a time: a second tab of the same browser
//   keeps its changes in memory, as a second desktop game on one data folder does;
// - where the browser refuses its storage, or another tab plays, one line on screen
//   says that progress will not be kept;
// - a hidden page pauses the level being played, mutes the sound and saves;
// - window.tidebite gets the state of all this, and `command(line)`, which runs one
//   scenario command against the game (the browser tests use it).
(function () {
  "use strict";
  const dataDir = "/save";
  const lockName = "tidebite-saved-progress";
  const shown = (window.tidebite = window.tidebite || {});
  const page = {
    otherTab: false,
    owner: false,
    saving: false,
    again: false,
  };
  Module.tidebitePage = page;
  // kept: saved in this browser; other-tab, refused, no-file, lost: not kept (why).
  shown.storage = "opening";
  shown.saves = 0;
  shown.hidden = false;

  const notices = {
    "other-tab": "Open in another tab: progress made here is kept in memory only, not saved.",
    refused: "This browser keeps no data for this page: progress will not be kept.",
    "no-file": "The saved progress could not be opened: progress will not be kept.",
    lost: "The browser stopped taking the saved progress: progress will not be kept.",
  };
  function notPersistent(why, detail) {
    shown.storage = why;
    if (detail) console.warn("tidebite: progress will not be kept: " + detail);
    let line = document.getElementById("save-notice");
    if (!line) {
      line = document.createElement("div");
      line.id = "save-notice";
      line.setAttribute("role", "status");
      line.style.cssText =
        "position:fixed;left:50%;transform:translateX(-50%);top:calc(env(safe-area-inset-top, 0px) + 6px);" +
        "max-width:90vw;padding:3px 10px;border-radius:4px;background:rgba(0,0,0,0.55);color:#fff;" +
        "font:13px/1.3 sans-serif;text-align:center;white-space:nowrap;overflow:hidden;text-overflow:ellipsis;" +
        "pointer-events:none;z-index:10";
      document.body.appendChild(line);
    }
    line.textContent = notices[why];
  }

  // Calls done(true) when another tab holds the saved progress. With the Web Locks API
  // the first tab holds the lock for as long as it lives; without it (a page served
  // over plain http from another machine), tabs ask each other on a BroadcastChannel.
  function findOtherTab(done) {
    if (navigator.locks && navigator.locks.request) {
      let answered = false;
      const answer = (other) => {
        if (answered) return;
        answered = true;
        done(other);
      };
      navigator.locks
        .request(lockName, { ifAvailable: true }, (lock) => {
          answer(lock === null);
          // Held until the page goes: the promise never settles.
          return lock === null ? undefined : new Promise(() => {});
        })
        .catch((e) => {
          console.warn("tidebite: cannot take the tabs' lock (" + e + "); this tab writes the saved progress");
          answer(false);
        });
      return;
    }
    if (typeof BroadcastChannel !== "function") {
      done(false);
      return;
    }
    const channel = new BroadcastChannel(lockName);
    page.channel = channel;
    let heard = false;
    channel.onmessage = (e) => {
      if (e.data === "who plays?" && page.owner) channel.postMessage("I play");
      else if (e.data === "I play") heard = true;
    };
    channel.postMessage("who plays?");
    setTimeout(() => done(heard), 250);
  }

  // Mounts IndexedDB at the data folder and reads what it holds; done(error) with
  // null when the folder is the browser's storage.
  function mountStorage(done) {
    try {
      FS.mkdir(dataDir);
    } catch (e) {}
    try {
      FS.mount(IDBFS, {}, dataDir);
    } catch (e) {
      done(e);
      return;
    }
    FS.syncfs(true, (err) => {
      if (err) {
        // The folder stays, in memory: the game plays on with what it writes there.
        try {
          FS.unmount(dataDir);
        } catch (e) {}
        done(err);
        return;
      }
      done(null);
    });
  }

  function describe(err) {
    if (!err) return "unknown error";
    return err.message || err.name || (err.errno !== undefined ? "error " + err.errno : String(err));
  }

  // The game's command line: the saved progress lives in the mounted folder unless
  // the page's address names another (?args=--data-dir%20...).
  Module.arguments = Module.arguments || [];
  if (!Module.arguments.includes("--data-dir")) Module.arguments.push("--data-dir", dataDir);
  // ?scenario=TEXT plays TEXT as a scenario file in the page, as the native window
  // plays one (its frames run at once, not at the display's pace; its screenshots go
  // to the page's memory file system, where FS.readFile finds them). For tests.
  const scenario = new URLSearchParams(location.search).get("scenario");
  if (scenario !== null) Module.arguments.push("/page.scn");

  Module.preRun = [].concat(Module.preRun || [], () => {
    addRunDependency("tidebite-saved-progress");
    if (scenario !== null) FS.writeFile("/page.scn", scenario);
    findOtherTab((other) => {
      page.otherTab = other;
      page.owner = !other;
      mountStorage((err) => {
        if (err) notPersistent("refused", "the browser's storage: " + describe(err));
        else if (other) notPersistent("other-tab");
        else shown.storage = "kept";
        removeRunDependency("tidebite-saved-progress");
      });
    });
  });

  // The game's settings database is open; `keeps`: its changes go to its file.
  page.opened = (keeps) => {
    if (!keeps && shown.storage === "kept") notPersistent("no-file");
    shown.command = (line) => {
      const text = ccall("tidebite_page_command", "string", ["string"], [String(line)]);
      const cut = text.indexOf("\n");
      return { status: Number(text.slice(0, cut)), output: text.slice(cut + 1) };
    };
    shown.controls = () => JSON.parse(ccall("tidebite_page_controls", "string", [], []));
  };

  // Copies the data folder to IndexedDB; one copy at a time, and one more after it
  // when the game wrote again meanwhile.
  page.save = () => {
    if (shown.storage !== "kept") return;
    if (page.saving) {
      page.again = true;
      return;
    }
    page.saving = true;
    FS.syncfs(false, (err) => {
      page.saving = false;
      if (err) {
        notPersistent("lost", "saving to the browser's storage: " + describe(err));
        return;
      }
      shown.saves++;
      if (page.again) {
        page.again = false;
        page.save();
      }
    });
  };

  page.firstFrame = () => {
    if (shown.firstFrameMs === undefined) shown.firstFrameMs = performance.now();
  };

  // The game's sound is Emscripten's OpenAL on Web Audio: a hidden page gets no frames
  // in which the game could fade its voices out, so the output itself stops at once.
  function silence(hidden) {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (const id in AL.contexts) {
      const output = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (!output) continue;
      const done = hidden ? output.suspend() : output.resume();
      if (done && done.catch) done.catch(() => {});
    }
  }

  function visibility(hidden) {
    if (hidden === shown.hidden) return;
    shown.hidden = hidden;
    if (Module.calledRun) Module._tidebite_page_visibility(hidden ? 1 : 0);
    silence(hidden);
    if (hidden) page.save();
  }
  document.addEventListener("visibilitychange", () => visibility(document.visibilityState === "hidden"));
  // Closing the tab or going to another page: saved again, whatever came before.
  window.addEventListener("pagehide", () => {
    visibility(true);
    page.save();
  });
  window.addEventListener("pageshow", () => visibility(document.visibilityState === "hidden"));
})();
