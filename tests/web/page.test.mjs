// The game page in headless Chromium, driven by puppeteer-core: the menu appears, real keys and
// clicks open every activity and come back, the menu's and the puzzle's pictures match the
// native player's, sound reaches WebAudio after a key, and the settings survive a reload.
//
// The page runs with manual frames: the test hands it the browser's events and steps 1/60 s
// frames itself, so every run is the same. Run by scripts/test-web, which serves build-web/ and
// passes WHEELORA_PAGE (the page's address), WHEELORA_BUILD (the native build) and
// WHEELORA_NODE_MODULES (where puppeteer-core is installed).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(path.join(process.env.WHEELORA_NODE_MODULES, 'x.js'));
const puppeteer = require('puppeteer-core');
const pageUrl = process.env.WHEELORA_PAGE;
const build = process.env.WHEELORA_BUILD;
const here = path.dirname(new URL(import.meta.url).pathname);
const out = process.env.WHEELORA_WEB_OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'wheelora-web-'));

let browser;
before(async () => {
  browser = await puppeteer.launch({
    executablePath: process.env.WHEELORA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Chromium refuses to start as root with its sandbox on; users' runs keep it.
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync',
           '--autoplay-policy=user-gesture-required'],
  });
});
after(async () => {
  await browser?.close();
});

// A new tab on the page with the given query, once the game has started.
async function open(query) {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1024, height: 768 });
  tab.errors = [];
  tab.on('pageerror', (e) => tab.errors.push(e.message));
  await tab.goto(`${pageUrl}?${query}`, { waitUntil: 'load' });
  await tab.waitForFunction('window.wheeloraReady === true', { timeout: 60000 });
  return tab;
}
// Hands the page the events so far and runs `seconds` of 1/60 s frames; the running scene.
const step = (tab, seconds) =>
  tab.evaluate((n) => Module.ccall('wheelora_step', 'string', ['number'], [n]),
               Math.round(seconds * 60));
const key = async (tab, name, seconds = 0.3) => {
  await tab.keyboard.press(name);
  return step(tab, seconds);
};

test('the menu appears after the launch video', async () => {
  const tab = await open('seed=7&mute=1&frames=manual');
  assert.equal(await step(tab, 1), '');  // the host's launch video still shows
  assert.equal(await key(tab, 'Enter', 2), 'UnitMenuScene');
  assert.deepEqual(tab.errors, []);
  await tab.close();
});

test('keys and clicks open every activity and come back to the menu', async () => {
  const tab = await open('seed=7&mute=1&frames=manual');
  await step(tab, 1);
  assert.equal(await key(tab, 'Enter', 4), 'UnitMenuScene');
  // From a fresh menu's focus (the cards): the keys to each activity's button.
  const walks = [
    { keys: [], scene: 'VehicleFlashCardScene' },
    { keys: ['ArrowRight'], scene: 'PuzzlePicScene' },
    { keys: ['ArrowRight', 'ArrowDown'], scene: 'SmallTownScene' },
    { keys: ['ArrowRight', 'ArrowDown', 'ArrowLeft'], scene: 'ChooseVechicleScene' },
    { keys: ['ArrowRight', 'ArrowDown', 'ArrowDown'], scene: 'StudyTargetScene' },
  ];
  for (const walk of walks) {
    for (const k of walk.keys) await key(tab, k, 0.4);
    assert.equal(await key(tab, 'Enter', 1.5), walk.scene, walk.keys.join(' '));
    // Escape is the remote's Back: a fade to a new menu, which plays its entrance.
    assert.equal(await key(tab, 'Escape', 4), 'UnitMenuScene', `back from ${walk.scene}`);
  }
  // A click on the puzzle's button (design point 830, 430 on the menu's 0.9-high layer).
  await tab.mouse.click(830, 343);
  assert.equal(await step(tab, 1.5), 'PuzzlePicScene');
  assert.equal(await key(tab, 'Backspace', 4), 'UnitMenuScene');
  assert.deepEqual(tab.errors, []);
  await tab.close();
});

test("the menu's and the puzzle's pictures are the native player's", async () => {
  const script = fs.readFileSync(path.join(here, 'menu-puzzle.script'), 'utf8');
  const native = path.join(out, 'native');
  execFileSync(path.join(build, 'bin/wheelora-player'),
               ['--headless', '--mute', '--seed', '7', '--script',
                path.join(here, 'menu-puzzle.script'), '--out', native, '--data',
                path.join(out, 'native-data')], { stdio: 'ignore' });
  const tab = await open('seed=7&mute=1&frames=manual');
  const shots = await tab.evaluate((text) => {
    FS.writeFile('/tmp/steps.script', text);
    FS.mkdirTree('/tmp/shots');
    const list = Module.ccall('wheelora_run_script', 'string', ['string', 'string'],
                              ['/tmp/steps.script', '/tmp/shots']);
    return list.split('\n').filter(Boolean).map((p) => {
      let s = '';
      for (const b of FS.readFile(p)) s += String.fromCharCode(b);
      return { name: p.split('/').pop(), png: btoa(s) };
    });
  }, script);
  assert.equal(shots.length, 7);
  const web = path.join(out, 'web');
  fs.mkdirSync(web, { recursive: true });
  for (const shot of shots) {
    fs.writeFileSync(path.join(web, shot.name), Buffer.from(shot.png, 'base64'));
    // SDL blends with MMX natively and with its plain C loops in the page; the two round apart
    // by a few levels (5 at worst, measured), so the page gets a tolerance of 6, not the tour's 4.
    execFileSync(path.join(build, 'bin/wheelora-pixeldiff'),
                 ['--tolerance', '6', path.join(native, shot.name), path.join(web, shot.name)],
                 { stdio: 'inherit' });
  }
  console.log(`screenshots: ${web} (the page), ${native} (the native player)`);
  await tab.close();
});

test('sound reaches WebAudio after a key', async () => {
  const tab = await open('seed=7&frames=manual');
  await step(tab, 1);
  // A user's key: the browser lets the page's audio start, and the launch video ends.
  await key(tab, 'Enter', 0.1);
  // SDL's audio runs in a script processor; count the buffers it hands the speakers with sound.
  await tab.waitForFunction(() => Module.SDL2?.audio?.scriptProcessorNode, { timeout: 20000 });
  await tab.evaluate(() => {
    window.heard = 0;
    const node = Module.SDL2.audio.scriptProcessorNode;
    const play = node.onaudioprocess;
    node.onaudioprocess = (e) => {
      play(e);
      if (e.outputBuffer.getChannelData(0).some((v) => v !== 0)) window.heard++;
    };
  });
  await step(tab, 3);  // the menu's entrance and its sounds
  await tab.waitForFunction(() => Module.SDL2.audioContext.state === 'running' && window.heard > 0,
                            { timeout: 20000 });
  await tab.close();
});

test('the settings survive a reload', async () => {
  const tab = await open('seed=7&mute=1&frames=manual');
  await step(tab, 1);
  await key(tab, 'Enter', 4);
  await key(tab, 'ArrowRight', 0.4);
  assert.equal(await key(tab, 'Enter', 2.5), 'PuzzlePicScene');
  // The puzzle keeps its remote focus index in the settings store.
  await key(tab, 'ArrowRight', 0.4);
  const before = await tab.evaluate(() => {
    const files = FS.readdir('/data').filter((f) => f.endsWith('.xml') || f.endsWith('.plist'));
    return Object.fromEntries(files.map((f) => [f, FS.readFile('/data/' + f, { encoding: 'utf8' })]));
  });
  assert.ok(Object.keys(before).length > 0, 'a settings file in the data folder');
  await tab.evaluate(() => new Promise((done) => FS.syncfs(false, done)));
  await tab.reload({ waitUntil: 'load' });
  await tab.waitForFunction('window.wheeloraReady === true', { timeout: 60000 });
  const afterReload = await tab.evaluate((names) =>
    Object.fromEntries(names.map((f) => [f, FS.readFile('/data/' + f, { encoding: 'utf8' })])),
    Object.keys(before));
  assert.deepEqual(afterReload, before);
  await tab.close();
});
