// The game page beside the native player, in one run: the page's download, the time from the
// address to the game's first frame and to the menu's, and the menu's frame at rest (update and
// software draw of one 1/60 s frame) in the page and in the native program, alternated.
// Run by scripts/bench-web, which serves build-web/ and passes WHEELORA_PAGE, WHEELORA_BUILD,
// WHEELORA_NODE_MODULES (puppeteer-core) and WHEELORA_ROUNDS.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(path.join(process.env.WHEELORA_NODE_MODULES, 'x.js'));
const puppeteer = require('puppeteer-core');
const rounds = Number(process.env.WHEELORA_ROUNDS || 5);
const build = process.env.WHEELORA_BUILD;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const range = (xs) => `${Math.min(...xs).toFixed(2)}–${Math.max(...xs).toFixed(2)}`;

const browser = await puppeteer.launch({
  executablePath: process.env.WHEELORA_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
         '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

// One page visit: milliseconds to the first frame, to the menu's, and per menu frame at rest.
async function pageRound() {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1024, height: 768 });
  const started = Date.now();
  await tab.goto(`${process.env.WHEELORA_PAGE}?seed=7&mute=1&frames=manual`);
  await tab.waitForFunction('window.wheeloraReady === true', { timeout: 60000, polling: 5 });
  const firstFrame = Date.now() - started;
  const result = await tab.evaluate(() => {
    const step = (n) => Module.ccall('wheelora_step', 'string', ['number'], [n]);
    step(60);
    // Enter on the launch video's card: the host answers, and the menu comes.
    document.getElementById('canvas').dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', keyCode: 13, bubbles: true }));
    const t0 = performance.now();
    while (step(1) !== 'UnitMenuScene' && performance.now() - t0 < 10000) {}
    step(1);  // the menu's first frame drawn
    const menu = performance.now() - t0;
    step(240);  // the entrance is over
    const frames = 300;
    const t1 = performance.now();
    step(frames);
    return { menu, frame: (performance.now() - t1) / frames, scene: step(0) };
  });
  await tab.close();
  if (result.scene !== 'UnitMenuScene') throw new Error(`the page shows ${result.scene}`);
  return { firstFrame, menuFrame: firstFrame + result.menu, frame: result.frame };
}

// The native menu at rest, from the screens benchmark (milliseconds a frame).
function nativeRound() {
  const json = execFileSync(path.join(build, 'bin/bench_game_screens'),
                            ['--benchmark_filter=BM_Screen_MenuRest$', '--benchmark_format=json'],
                            { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  const b = JSON.parse(json).benchmarks[0];
  return b.real_time * { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[b.time_unit];
}

const page = [], native = [];
for (let i = 0; i < rounds; ++i) {
  page.push(await pageRound());
  native.push(nativeRound());
}
await browser.close();

const dir = path.join(build, '..', 'build-web');
const size = (f) => fs.statSync(path.join(dir, f)).size / 1048576;
const files = ['index.html', 'page.js', 'wheelora.js', 'wheelora.wasm', 'wheelora.data'];
const frames = page.map((r) => r.frame);
console.log(`download: ${files.map((f) => `${f} ${size(f).toFixed(2)} MB`).join(', ')}; ` +
            `${files.reduce((t, f) => t + size(f), 0).toFixed(2)} MB in all`);
console.log(`first frame of the game: ${median(page.map((r) => r.firstFrame))} ms ` +
            `(${range(page.map((r) => r.firstFrame))}), first menu frame: ` +
            `${median(page.map((r) => r.menuFrame)).toFixed(0)} ms`);
console.log(`menu at rest: page ${median(frames).toFixed(2)} ms (${range(frames)}), native ` +
            `${median(native).toFixed(2)} ms (${range(native)}), page / native ` +
            `${(median(frames) / median(native)).toFixed(2)}; ${rounds} alternated rounds`);
