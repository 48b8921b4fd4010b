// The page's side of the game: the query's options as the program's arguments, the loading bar
// while the pack downloads, the data folder kept in the browser's storage (IndexedDB), and the
// page's visibility as the app's background and foreground.
//
// Query options: seed=N (the random source), open=SCREEN (a screen at the start), mute=1,
// frames=manual (the game steps only when a test runs a script: deterministic pictures).
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.has('open')) args.push('--open', query.get('open'));
  if (query.get('mute') === '1') args.push('--mute');
  if (query.get('frames') === 'manual') args.push('--manual-frames');

  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  const canvas = document.getElementById('canvas');
  let syncing = false;

  // Writes the data folder to the browser's storage (the settings store among it).
  function save() {
    if (syncing || typeof FS === "undefined") return;
    syncing = true;
    FS.syncfs(false, () => { syncing = false; });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Emscripten's download progress: "Downloading data... (done/total)".
    setStatus: (text) => {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        status.textContent = 'Loading the pictures and sounds… ' +
          Math.round(Number(m[2]) / 1048576) + ' MB';
      } else if (text) {
        status.textContent = text;
      }
    },
    preRun: [() => {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.addRunDependency('data');
      FS.syncfs(true, (err) => {
        if (err) console.warn('wheelora: the saved data cannot be read: ' + err);
        Module.removeRunDependency('data');
      });
    }],
    onRuntimeInitialized: () => {
      document.getElementById('loading').style.display = 'none';
      Module.callMain(args);
      canvas.focus();
    },
    onStarted: () => {
      window.wheeloraReady = true;
      setInterval(save, 2000);
    },
    onClosed: () => {
      save();
      canvas.style.display = 'none';
      document.getElementById('closed').style.display = 'block';
    },
  };
  document.addEventListener('visibilitychange', () => {
    if (!Module.ccall || !window.wheeloraReady) return;
    Module.ccall('wheelora_visible', null, ['number'], [document.hidden ? 0 : 1]);
    if (document.hidden) save();
  });
  window.addEventListener('pagehide', save);
  // Keys reach the canvas; clicking anywhere gives it the keyboard back.
  document.addEventListener('pointerdown', () => canvas.focus());
})();
