// tfo.html in a real browser: Debian's chromium, headless, driven by
// playwright-core (which downloads no browser). Each page is compared with
// the console tool's own bytes.
//
// Environment:
//   TFO_HTML         the built page (build/wasm/tfo.html)
//   TFO_CONSOLE      the console tool to compare with: tfo, or tfo-wasm
//   TFO_QUERY        tfo-query (or tfo-query-wasm), for the JSON Lines
//   TFO_ENGINE_WASM  tfo_engine.wasm, for the catalogue the map must cover
//   TFO_ARTIFACTS    where screenshots and measurements go (default: beside TFO_HTML)
//   CHROMIUM         the browser (default /usr/bin/chromium)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, statSync, unlinkSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

import { loadEngine } from '../src/engine.js';

const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const required = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`set ${name}`);
  return resolve(value);
};
const htmlPath = required('TFO_HTML');
const consolePath = required('TFO_CONSOLE');
const queryPath = required('TFO_QUERY');
const wasmPath = required('TFO_ENGINE_WASM');
const artifacts = resolve(process.env.TFO_ARTIFACTS || join(dirname(htmlPath), 'page-artifacts'));
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const pageUrl = pathToFileURL(htmlPath).href;
mkdirSync(artifacts, { recursive: true });

const examples = readFileSync(join(sourceDir, 'examples/cases.txt'));
const expected = readFileSync(join(sourceDir, 'examples/cases.expected'));
const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');
const BEL_PICTURE = '^G';
// The page shows control characters in caret notation; the console's bytes
// hold them as they are.
const shown = (text) => text.replace(/[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]/g, (c) =>
  c === '\x7f' ? '^?' : `^${String.fromCharCode(c.charCodeAt(0) + 0x40)}`);

// Keeps the longest gap between two frames of the page in
// window.longestFrame, until window.stopFrames is set.
async function watchFrames(page) {
  await page.evaluate(() => {
    window.longestFrame = 0;
    window.stopFrames = false;
    let last = performance.now();
    const frame = (now) => {
      window.longestFrame = Math.max(window.longestFrame, now - last);
      last = now;
      if (!window.stopFrames) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

// ---- the console tool ------------------------------------------------------

function runConsole(input, { merged = false } = {}) {
  const result = merged
    ? spawnSync('sh', ['-c', '"$0" 2>&1', consolePath], { input, maxBuffer: 1 << 30 })
    : spawnSync(consolePath, [], { input, maxBuffer: 1 << 30 });
  if (result.error) throw result.error;
  return { out: result.stdout, err: result.stderr, status: result.status };
}

const PROMPT = ' \nYour input, please; (e=exit h=help ;=comment):\n\n';
const SEPARATOR = `${'-'.repeat(69)} \n`;
// What the console prints for each line of `lines` (configuration lines
// only), between the prompt before it and the prompt after it, and its
// standard error.
function consoleCases(lines) {
  const input = Buffer.from(`${lines.join('\n')}\ne\n`, 'latin1');
  const { out, err } = runConsole(input);
  const parts = latin1(out).split(PROMPT);
  // help, one part per line, the exit banner
  assert.equal(parts.length, lines.length + 2, 'the console prompted once per line');
  return { outputs: parts.slice(1, -1), errors: latin1(err) };
}
function consoleCase(line) {
  const { outputs, errors } = consoleCases([line]);
  return { output: outputs[0], errors };
}

// The console's table as rows: mode and seven marks.
function consoleTable(output) {
  const lines = output.split('\n');
  const head = lines.indexOf('\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS');
  if (head < 0) return null;
  const rows = [];
  for (const line of lines.slice(head + 1)) {
    const fields = line.split('\t');
    if (fields.length !== 8) break;
    rows.push([fields[0].trim(), ...fields.slice(1)]);
  }
  return rows;
}

// The configuration lines of the examples: no comments, no commands.
const exampleLines = latin1(examples)
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith(';') && line !== 'e');

// ---- the browser ------------------------------------------------------------

let browser;
const requests = []; // every request any page made: [url]
const pageErrors = [];
const dialogs = [];

before(async () => {
  assert.ok(existsSync(browserPath), `no browser at ${browserPath}`);
  browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    // Debian's chromium runs as root only without its sandbox.
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
});
after(async () => {
  await browser?.close();
});

// `init`: a script run in the page before its own.
async function openPage({ width = 1280, height = 800, log = requests, init = null } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  page.on('request', (request) => log.push(request.url()));
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('dialog', async (dialog) => {
    dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready="true"]');
  return page;
}

// "What would work" once the worker's search for the line last given is in.
async function suggestionsIn(page) {
  await page.waitForSelector('#what-would-work[data-state="done"]');
}

// The console text panel as the console's bytes.
async function panelText(page) {
  return (await page.locator('#console-text').textContent()).replaceAll(BEL_PICTURE, '\x07');
}

// The grid of the result as rows: mode and seven marks.
async function gridRows(page) {
  return page.locator('#modes-grid tbody tr').evaluateAll((rows) =>
    rows.map((row) => [row.querySelector('th').textContent.trim(), ...[...row.querySelectorAll('td')].map((td) => td.dataset.present)]),
  );
}

async function downloadOf(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  return readFileSync(await download.path());
}

function side(page, name) {
  return page.getByRole('group', { name, exact: true });
}

// The mode toggles of a set ("ACS" or "SCS") of a side as its line writes
// them: highest mode first, x present, - absent.
async function togglesOf(sideGroup, set) {
  const checks = sideGroup.getByRole('group', { name: new RegExp(`^${set} `) }).locator('input');
  return (await checks.evaluateAll((inputs) => inputs.map((input) => (input.checked ? 'x' : '-')))).join('');
}

// Checks the page's answer for the line now in the line box against the console.
async function checkAgainstConsole(page, line) {
  const { output, errors } = consoleCase(line);
  if (output === '') {
    assert.equal(await panelText(page), errors, `stderr of ${JSON.stringify(line)}`);
    assert.equal(await page.locator('#console-text').getAttribute('data-stream'), 'stderr');
    assert.ok((await page.locator('#console-text').textContent()).includes(BEL_PICTURE) === errors.includes('\x07'));
    return;
  }
  assert.equal(await panelText(page), output, `stdout of ${JSON.stringify(line)}`);
  const verdict = await page.locator('#verdict').textContent();
  assert.ok(output.startsWith(`${SEPARATOR}==> ${verdict}`), `verdict of ${JSON.stringify(line)}`);
  const table = consoleTable(output);
  if (table) assert.deepEqual(await gridRows(page), table, `grid of ${JSON.stringify(line)}`);
  else assert.equal(await page.locator('#modes-grid').count(), 0, `no grid for ${JSON.stringify(line)}`);
}

// ---- the tests --------------------------------------------------------------

describe('tfo.html', () => {
  test('the help text’s example pair built by clicking gives the console’s text and x marks', async () => {
    const page = await openPage();
    // Away from the pair the page opens with, then to it by the controls.
    const local = side(page, 'Local side');
    const distant = side(page, 'Distant side');
    await local.getByLabel('Codec type').selectOption({ label: 'UMTS_AMR-WB' });
    await distant.getByLabel('Codec type').selectOption({ label: 'GSM_EFR' });
    assert.match(await page.getByLabel('Line', { exact: true }).inputValue(), /^UMTS_AMR-WB \d+ GSM_EFR \d+$/);

    await local.getByLabel('Codec type').selectOption({ label: 'FR_AMR' });
    await local.getByLabel('Preferred configuration', { exact: true }).selectOption('12');
    await distant.getByLabel('Codec type').selectOption({ label: 'HR_AMR' });
    await distant.getByLabel('a preferred configuration number').check();
    await distant.getByLabel('Preferred configuration', { exact: true }).selectOption('10');
    // Each number shows what it is.
    const option = await local.getByLabel('Preferred configuration', { exact: true }).locator('option:checked').textContent();
    assert.equal(option, '12 — 10.2 6.70 5.90 4.75');

    assert.equal(await page.getByLabel('Line', { exact: true }).inputValue(), 'FR_AMR 12 HR_AMR 10');
    const { output } = consoleCase('FR_AMR 12 HR_AMR 10');
    assert.equal(await panelText(page), output);
    const marks = consoleTable(output);
    assert.equal(marks.length, 8);
    assert.deepEqual(await gridRows(page), marks);
    // The marks are signs, not colour alone.
    const signs = await page.locator('#modes-grid td.present').allTextContents();
    assert.equal(signs.length, marks.flat().filter((m) => m === 'x').length);
    assert.ok(signs.every((s) => s === '✕'));

    // Explicit sets by their toggles: the distant side of the help text's third example.
    await distant.getByLabel('explicit ACS, SCS, MACS and OM').check();
    const toggles = async (set, pattern) => {
      const box = distant.getByRole('group', { name: new RegExp(`^${set} `) });
      const labels = await box.locator('label').allTextContents();
      for (const [i, name] of labels.entries()) await box.getByLabel(name, { exact: true }).setChecked(pattern[i] === 'x');
    };
    await toggles('ACS', '---x-x-x');
    await toggles('SCS', '--xxxxxx');
    await distant.getByLabel('MACS — maximum number of modes').selectOption('3');
    await distant.getByLabel('OM — this side may modify its configuration').setChecked(false);
    await local.getByLabel('explicit ACS, SCS, MACS and OM').check();
    const line = await page.getByLabel('Line', { exact: true }).inputValue();
    assert.match(line, /^FR_AMR [x-]{8} [x-]{8} [1-4] [yn] HR_AMR ---x-x-x --xxxxxx 3 n$/);
    await checkAgainstConsole(page, line);
    await page.context().close();
  });

  test('lines of examples/cases.txt typed into the line box give the console’s bytes', async () => {
    const page = await openPage();
    const box = page.getByLabel('Line', { exact: true });
    const lines = [
      ...exampleLines,
      // rejected ones: the help text's, and a few more
      'FR_AMR 16 HR_AMR 10',
      'FR_AMR 1 HR_AMR x-x',
      'FR_AMR\t12\tHR_AMR\t10',
      'UMTS_AMR_2  1                        HR_AMR     ---x-x-x --xxxxxx 3 n',
      'GSM_EFR 1 GSM_EFR 1',
      'OFR_AMR-WB 3 UMTS_AMR-WB 5',
    ];
    assert.ok(exampleLines.length >= 25);
    for (const line of lines) {
      await box.fill(line);
      await checkAgainstConsole(page, line);
    }
    // An accepted line sets the controls.
    await box.fill('UMTS_AMR    x--x-x-x x--x-x-x 4 y    UMTS_AMR_2 ---x-x-x ---x-x-x 3 y');
    const local = side(page, 'Local side');
    assert.equal(await local.getByLabel('Codec type').inputValue(), '2');
    assert.ok(await local.getByLabel('explicit ACS, SCS, MACS and OM').isChecked());
    assert.equal(await side(page, 'Distant side').getByLabel('MACS — maximum number of modes').inputValue(), '3');

    // The form is the engine's: '.' is an absent mode as well as '-'.
    await box.fill('FR_AMR 12 FR_AMR x..x.x.x x.xxxxxx 4 n');
    await checkAgainstConsole(page, 'FR_AMR 12 FR_AMR x..x.x.x x.xxxxxx 4 n');
    const distant = side(page, 'Distant side');
    assert.ok(await distant.getByLabel('explicit ACS, SCS, MACS and OM').isChecked());
    assert.equal(await togglesOf(distant, 'ACS'), 'x--x-x-x');
    assert.equal(await togglesOf(distant, 'SCS'), 'x-xxxxxx');
    assert.equal(await distant.getByLabel('MACS — maximum number of modes').inputValue(), '4');
    assert.equal(await distant.getByLabel('OM — this side may modify its configuration').isChecked(), false);
    assert.ok(await local.getByLabel('a preferred configuration number').isChecked());
    assert.equal(await local.getByLabel('Preferred configuration', { exact: true }).inputValue(), '12');
    // The controls now hold that case: one change gives its line back.
    await distant.getByLabel('OM — this side may modify its configuration').check();
    assert.equal(await box.inputValue(), 'FR_AMR 12 FR_AMR x--x-x-x x-xxxxxx 4 y');
    await page.context().close();
  });

  test('under the verdict: why, in the engine’s steps, and what would work, which a click or Enter loads', async () => {
    const engine = await loadEngine(readFileSync(wasmPath));
    const page = await openPage();
    const box = page.getByLabel('Line', { exact: true });
    const why = page.getByRole('region', { name: 'Why', exact: true });
    const work = page.getByRole('region', { name: 'What would work', exact: true });
    const line = 'FR_AMR 0 FR_AMR 2';
    await box.fill(line);
    const c = engine.decideCase(line);
    assert.ok(c.explanation.length > 1, 'steps');
    assert.deepEqual(await why.getByRole('listitem').allTextContents(), c.explanation);
    assert.ok(c.explanation.at(-1).includes(c.verdict.trimEnd()), 'the last step names the verdict');

    const { list } = engine.suggest(line);
    assert.ok(list.length >= 2);
    await suggestionsIn(page);
    const items = work.getByRole('listitem');
    assert.equal(await items.count(), list.length);
    for (const [i, s] of list.entries()) {
      const text = await items.nth(i).textContent();
      for (const part of [s.line, 'Immediate TFO', s.change]) assert.ok(text.includes(part), `${part} in ${text}`);
    }
    // A click loads the second into the builder; its result follows.
    await work.getByRole('button', { name: list[1].line }).click();
    assert.equal(await box.inputValue(), list[1].line);
    await checkAgainstConsole(page, list[1].line);
    assert.equal(await page.locator('.result .outcome').getAttribute('data-outcome'), list[1].outcome);
    assert.equal(await side(page, 'Distant side').getByLabel('Preferred configuration', { exact: true }).inputValue(), list[1].line.split(' ')[3]);
    // A case at immediate TFO has nothing to suggest, and says so.
    await suggestionsIn(page);
    assert.equal(await work.getByRole('listitem').count(), 0);
    assert.match(await work.textContent(), /No suggestions: the case already gives immediate TFO\./);
    // Two types that never meet: a change of codec type first, as the
    // engine ranks it.
    await box.fill('UMTS_AMR 3 FR_AMR 5');
    await suggestionsIn(page);
    const apart = engine.suggest('UMTS_AMR 3 FR_AMR 5').list;
    assert.equal(await work.getByRole('listitem').count(), apart.length);
    assert.ok((await work.getByRole('listitem').first().textContent()).includes(apart[0].change));
    assert.ok(!(await work.textContent()).includes('No suggestions'));

    // Enter on a suggestion of an explicit case loads it.
    const explicit = 'FR_AMR 12 FR_AMR x..x.x.x x.xxxxxx 4 n';
    await box.fill(explicit);
    const first = engine.suggest(explicit).list[0];
    await suggestionsIn(page);
    await work.getByRole('button', { name: first.line }).focus();
    await page.keyboard.press('Enter');
    assert.equal(await box.inputValue(), first.line);
    await checkAgainstConsole(page, first.line);

    // A rejected line: nothing decided, nothing suggested.
    await box.fill('FR_AMR 16 HR_AMR 10');
    assert.equal(await why.getByRole('listitem').count(), 0);
    assert.match(await why.textContent(), /rejects/);
    assert.equal(await work.getByRole('listitem').count(), 0);
    await page.context().close();
  });

  test('batch Run on the whole of examples/cases.txt gives examples/cases.expected', async () => {
    const page = await openPage();
    // Opened as a file, which keeps its bytes.
    await page.getByLabel('Open a case file').setInputFiles(join(sourceDir, 'examples/cases.txt'));
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.waitForFunction(() => /Exit status/.test(document.querySelector('.batch .run-status').textContent) && document.querySelector('#batch-output').dataset.shown === 'all');
    const output = page.getByRole('region', { name: 'Output', exact: true });
    assert.equal(await output.textContent(), latin1(expected));
    assert.equal(Buffer.compare(await downloadOf(page, () => page.getByRole('button', { name: 'Download whole output' }).click()), expected), 0);
    assert.equal((await downloadOf(page, () => page.getByRole('button', { name: 'Download standard error' }).click())).length, 0);

    // Pasted into the text area "Cases".
    await page.getByLabel('Cases', { exact: true }).fill(latin1(examples));
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.waitForFunction(() => /Exit status/.test(document.querySelector('.batch .run-status').textContent) && document.querySelector('#batch-output').dataset.shown === 'all');
    assert.equal(await output.textContent(), latin1(expected));

    // Dropped on the text area, as a file.
    await page.evaluate((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], 'dropped.txt', { type: 'text/plain' }));
      const target = document.querySelector('.batch textarea');
      for (const type of ['dragover', 'drop']) target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, 'GSM_EFR 1 GSM_EFR 1\ne\n');
    await page.waitForFunction(() => /dropped\.txt/.test(document.querySelector('.batch .hint').textContent));
    assert.equal(await page.getByLabel('Cases', { exact: true }).inputValue(), 'GSM_EFR 1 GSM_EFR 1\ne\n');

    // A file with carriage returns keeps them; the console sees the same bytes.
    const crlf = Buffer.from('FR_AMR 12 HR_AMR 10\r\nFR_AMR 16 HR_AMR 10\r\ne\r\n', 'latin1');
    await page.getByLabel('Open a case file').setInputFiles({ name: 'crlf.txt', mimeType: 'text/plain', buffer: crlf });
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.waitForFunction(() => /Exit status/.test(document.querySelector('.batch .run-status').textContent) && document.querySelector('#batch-output').dataset.shown === 'all');
    const merged = runConsole(crlf, { merged: true }).out;
    assert.equal(Buffer.compare(await downloadOf(page, () => page.getByRole('button', { name: 'Download whole output' }).click()), merged), 0);
    assert.equal((await output.textContent()).replaceAll(BEL_PICTURE, '\x07'), latin1(merged));
    const err = runConsole(crlf).err;
    assert.ok(err.length > 0);
    assert.equal(Buffer.compare(await downloadOf(page, () => page.getByRole('button', { name: 'Download standard error' }).click()), err), 0);
    await page.context().close();
  });

  test('Download results as JSON Lines gives what the engine and tfo-query json give for the input', async () => {
    const engine = await loadEngine(readFileSync(wasmPath));
    const page = await openPage();
    const jsonLines = () => downloadOf(page, () => page.getByRole('button', { name: 'Download results as JSON Lines' }).click());
    const query = (input) => {
      const run = spawnSync(queryPath, ['json'], { input, maxBuffer: 1 << 28 });
      if (run.error) throw run.error;
      assert.equal(run.status, 0);
      return run.stdout;
    };
    await page.getByLabel('Open a case file').setInputFiles(join(sourceDir, 'examples/cases.txt'));
    const whole = await jsonLines();
    assert.equal(latin1(whole), latin1(query(examples)));
    assert.equal(latin1(whole), latin1(engine.jsonLines(examples).out));
    const objects = latin1(whole).split('\n').slice(0, -1).map((line) => JSON.parse(line));
    assert.equal(objects.length, exampleLines.length);
    assert.match(await page.locator('.batch-input .status').textContent(), new RegExp(`^JSON Lines: ${exampleLines.length} objects`));

    // Typed text: a comment and the help give nothing; a rejected line has its error.
    const typed = '; a comment\nh\nFR_AMR 12 HR_AMR 10\nFR_AMR 16 HR_AMR 10\n';
    await page.getByLabel('Cases', { exact: true }).fill(typed);
    const answer = await jsonLines();
    assert.equal(latin1(answer), latin1(query(Buffer.from(typed, 'latin1'))));
    const [accepted, rejected] = latin1(answer).split('\n').slice(0, -1).map((line) => JSON.parse(line));
    assert.deepEqual([accepted.line, accepted.accepted, rejected.line, rejected.accepted], [3, true, 4, false]);
    assert.match(rejected.error, /Preferred Configuration is not allowed/);
    await page.context().close();
  });

  // A few MiB, with a comment halfway and an exit near the end (the lines
  // after it unread: few, so that the console's pipe takes them all before
  // it exits), or with neither exit nor a line feed at the end; lines longer
  // than a piece, CR LF, rejected lines and help among them.
  const block = (i) =>
    [
      'FR_AMR 12 HR_AMR 10',
      `UMTS_AMR ${i % 16} UMTS_AMR_2 ${(i * 7) % 16}\r`,
      i % 5 === 0 ? `FR_AMR 1 FR_AMR 1${' '.repeat(250)}GSM_EFR 1 GSM_EFR 1` : 'HR_AMR 3 FR_AMR ------x- xx-x-xxx 1 y',
      i % 3 === 0 ? 'not a configuration' : 'GSM_FR 1 GSM_HR 4',
      i % 7 === 0 ? 'h' : 'FR_AMR 5 FR_AMR 2',
    ].join('\n');
  const blocks = (from, count) => Array.from({ length: count }, (_, i) => block(from + i)).join('\n');
  const largeInputs = [
    ['with-exit.txt', Buffer.from(`${blocks(0, 9000)}\n; halfway\n${blocks(9000, 7000)}\ne\n${blocks(16000, 50)}\n`, 'latin1')],
    ['without-exit.txt', Buffer.from(`${blocks(0, 5000)}\n;\n${blocks(5000, 12000)}`, 'latin1')],
  ];

  // Runs the file `name` of `input` and holds the three downloads to the
  // console's bytes; `ran` matches how the summary says it ran.
  async function runsAsTheConsole(page, name, input, ran) {
    await page.getByLabel('Open a case file').setInputFiles({ name, mimeType: 'text/plain', buffer: input });
    await page.waitForFunction((file) => document.querySelector('.batch-input .hint').textContent.includes(`${file}, `), name);
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.waitForFunction(() => /Exit status/.test(document.querySelector('.batch .run-status').textContent), null, { timeout: 60_000 });
    assert.match(await page.locator('.batch .run-status').textContent(), ran, name);
    const download = (label) => downloadOf(page, () => page.getByRole('button', { name: label }).click());
    const merged = runConsole(input, { merged: true }).out;
    const { out, err } = runConsole(input);
    assert.ok(err.length > 0 && out.includes('; halfway') === (name === 'with-exit.txt'), name);
    assert.equal(Buffer.compare(await download('Download whole output'), merged), 0, name);
    assert.equal(Buffer.compare(await download('Download standard output'), out), 0, name);
    assert.equal(Buffer.compare(await download('Download standard error'), err), 0, name);
  }

  const inParts = /^Exit status 0;.*, in [2-8] parts at once\./;
  const inOneWorker = /^Exit status 0;.* \d+ ms\.( |$)/;

  test('a large input run in parts downloads the console\'s bytes: comments, exits, long lines, CR LF and rejected lines', async () => {
    const page = await openPage();
    for (const [name, input] of largeInputs) await runsAsTheConsole(page, name, input, inParts);
    // Stop ends every part's worker.
    const long = Buffer.concat(Array.from({ length: 10 }, () => largeInputs[1][1]));
    await page.getByLabel('Open a case file').setInputFiles({ name: 'long.txt', mimeType: 'text/plain', buffer: long });
    await page.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('long.txt, '));
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.getByRole('button', { name: 'Stop', exact: true }).click();
    assert.match(await page.locator('.batch .run-status').textContent(), /^Stopped: Stop ended the run of the file long\.txt, [\d.]+ MiB after [\d.]+ (bytes|KiB|MiB) of [\d.]+ MiB read; it wrote no output here\.$/);
    assert.match(await page.locator('#output-of').textContent(), /^Not current: Stop ended the last run, of the file long\.txt/);
    const downloads = await page.locator('.batch-output button').evaluateAll((buttons) => buttons.map((b) => b.disabled));
    assert.deepEqual(downloads, [true, true, true]);
    await runsAsTheConsole(page, ...largeInputs[0], inParts);
    await page.context().close();
  });

  test('with one processor, or the workers of a run in parts refused, a large input runs in one worker, to the same bytes', async () => {
    const single = await openPage({ init: () => Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 1 }) });
    await runsAsTheConsole(single, ...largeInputs[0], inOneWorker);
    await single.context().close();
    // Three processors, a pool of two workers; every worker refused from
    // some time on: the two started ahead after the first run are not there
    // for the second.
    const refusing = await openPage({
      init: () => {
        Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 3 });
        const Real = window.Worker;
        window.Worker = function Worker(url, options) {
          if (window.refuseWorkers) throw new DOMException('refused for the test', 'SecurityError');
          return new Real(url, options);
        };
      },
    });
    await refusing.waitForSelector('html[data-map-ready="true"]');
    await refusing.evaluate(() => {
      window.refuseWorkers = true;
    });
    await runsAsTheConsole(refusing, ...largeInputs[0], inParts);
    await runsAsTheConsole(refusing, ...largeInputs[1], inOneWorker);
    await refusing.context().close();
  });

  test('Run pressed at once after choosing a large file runs that file', async () => {
    const page = await openPage();
    // Something else in the text area first: the run must not take it.
    await page.getByLabel('Cases', { exact: true }).fill('GSM_EFR 1 GSM_EFR 1\ne\n');
    // 42 MiB, which takes the browser a while to read; the dialogue ends
    // at the "e" and never reads the rest.
    const cases = Buffer.from('FR_AMR 12 HR_AMR 10\ne\n', 'latin1');
    const filler = Buffer.alloc(42 * 1024 * 1024, '; filler line\n', 'latin1');
    const input = Buffer.concat([cases, filler]);
    const path = join(artifacts, 'large-case-file.txt');
    writeFileSync(path, input);
    await page.getByLabel('Open a case file').setInputFiles(path);
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.waitForFunction(() => /Exit status/.test(document.querySelector('.batch .run-status').textContent), null, { timeout: 60_000 });
    const whole = await downloadOf(page, () => page.getByRole('button', { name: 'Download whole output' }).click());
    assert.equal(latin1(whole), latin1(runConsole(cases, { merged: true }).out));
    assert.match(await page.locator('.batch .hint').textContent(), /large-case-file\.txt, 42\.0 MiB/);
    await page.context().close();
    unlinkSync(path);
  });

  test('the map has one cell per pair, its CSV one row per cell, and its verdicts are the console’s', async () => {
    const engine = await loadEngine(readFileSync(wasmPath));
    const { types } = engine.catalogue();
    const entries = types.reduce((sum, type) => sum + (type.family === 'gsm' ? 1 : type.preferred.length), 0);
    const page = await openPage();
    await page.waitForSelector('html[data-map-ready="true"]');
    const cells = await page.locator('#map-grid .cell').count();
    assert.equal(cells, entries * entries);
    assert.ok(entries > 80 && entries < 100, `about 92 entries, not ${entries}`);

    // The legend counts every cell once.
    const counts = await page.locator('#map-legend li').evaluateAll((items) => items.map((li) => Number(li.dataset.count)));
    assert.equal(counts.reduce((a, b) => a + b, 0), cells);

    const csv = parseCsv(latin1(await downloadOf(page, () => page.getByRole('button', { name: 'Download the map as CSV' }).click())));
    assert.deepEqual(csv[0], ['line', 'verdict', 'outcome']);
    const rows = csv.slice(1);
    assert.equal(rows.length, cells);
    const outcomes = new Set(['immediate', 'immediate_then_change', 'after_change', 'not_possible']);
    assert.ok(rows.every((row) => row.length === 3 && outcomes.has(row[2])));
    assert.equal(new Set(rows.map((row) => row[0])).size, cells, 'one row per pair');

    // A sample of rows against the console: every 23rd, and the first and last.
    const sample = rows.filter((_, i) => i % 23 === 0 || i === rows.length - 1);
    const { outputs } = consoleCases(sample.map((row) => row[0]));
    sample.forEach(([line, verdict], i) => {
      assert.ok(outputs[i].startsWith(`${SEPARATOR}==> ${verdict}`), `verdict of ${line}`);
    });

    // Hovering shows the line and the verdict; a click opens it in the builder.
    const cell = page.locator('#map-grid .cell').nth(5 * entries + 7);
    await cell.hover();
    const info = await page.locator('#map-info').textContent();
    const [line, verdict] = rows[5 * entries + 7];
    assert.ok(info.startsWith(`${line} — ${verdict.split('\n')[0]}`), info);
    assert.ok(await page.locator('.tooltip').isVisible());
    await cell.click();
    assert.equal(await page.getByLabel('Line', { exact: true }).inputValue(), line);
    await checkAgainstConsole(page, line);

    // The hover also says why in short, and for a case that could do better
    // what would: the engine's best suggestion.
    const better = rows.findIndex(([l, , outcome]) => outcome === 'after_change' && engine.suggest(l, 1).list.length > 0);
    assert.ok(better >= 0, 'a cell that a change would better');
    const [betterLine] = rows[better];
    const decided = engine.decideCase(betterLine);
    const [best] = engine.suggest(betterLine, 1).list;
    await page.locator('#map-grid .cell').nth(better).hover();
    const hover = (await page.locator('.tooltip').textContent()).split('\n');
    assert.equal(hover[0], `${betterLine} — ${decided.verdict.trimEnd()} (TFO after a change)`);
    assert.equal(hover[1], `Why: ${decided.explanation.at(-2)}`);
    assert.equal(hover[2], `What would work: ${best.line} — ${best.outcome === 'immediate' ? 'Immediate TFO' : 'Immediate TFO, then a change'} (${best.change})`);
    assert.deepEqual(await page.locator('#map-info').textContent(), hover.join('\n'));

    // The keyboard reaches every cell: arrows move, Enter opens.
    await page.locator('#map-grid').focus();
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    const reachedLine = rows[6 * entries + 1][0];
    assert.ok((await page.locator('#map-info').textContent()).startsWith(`${reachedLine} — `));
    await page.keyboard.press('Enter');
    assert.equal(await page.getByLabel('Line', { exact: true }).inputValue(), reachedLine);

    // The filter to one pair of types.
    await page.getByLabel('Local type').selectOption({ label: 'FR_AMR' });
    await page.getByLabel('Distant type').selectOption({ label: 'HR_AMR' });
    const fr = types.find((t) => t.name === 'FR_AMR').preferred.length;
    const hr = types.find((t) => t.name === 'HR_AMR').preferred.length;
    assert.equal(await page.locator('#map-grid .cell').count(), fr * hr);
    const filtered = await page.locator('#map-legend li').evaluateAll((items) => items.map((li) => Number(li.dataset.count)));
    assert.equal(filtered.reduce((a, b) => a + b, 0), fr * hr);
    await page.context().close();
  });

  test('the hostile comment and a hostile line stay text', async () => {
    const page = await openPage();
    const hostile = '; <img src=x onerror=alert(1)>';
    await page.getByLabel('Cases', { exact: true }).fill(`${hostile}\nFR_AMR 12 HR_AMR 10\n<script>alert(2)</script>\ne\n`);
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.waitForFunction(() => /Exit status/.test(document.querySelector('.batch .run-status').textContent) && document.querySelector('#batch-output').dataset.shown === 'all');
    const output = await page.getByRole('region', { name: 'Output', exact: true }).textContent();
    assert.ok(output.includes(`${hostile}\n`), 'the comment is echoed as text');
    await page.getByLabel('Line', { exact: true }).fill('<img src=x onerror=alert(3)> 1 FR_AMR 1');
    await checkAgainstConsole(page, '<img src=x onerror=alert(3)> 1 FR_AMR 1');
    await page.waitForTimeout(200);
    assert.equal(await page.locator('img, script[src], iframe, object').count(), 0);
    assert.equal(await page.locator('script').count(), 1);
    assert.deepEqual(dialogs, []);
    await page.context().close();
  });

  test('the Content-Security-Policy forbids network access', async () => {
    // This page's own requests are the probes below; they are kept apart.
    const probes = [];
    const page = await openPage({ log: probes });
    const failed = [];
    const answered = [];
    page.on('requestfailed', (request) => failed.push([request.url(), request.failure()?.errorText]));
    page.on('response', (response) => answered.push(response.url()));
    const csp = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
    for (const directive of ["default-src 'none'", "connect-src 'none'", "img-src 'none'", "form-action 'none'"]) {
      assert.ok(csp.includes(directive), directive);
    }
    assert.ok(!/unsafe-inline|unsafe-eval'|https?:|\*/.test(csp.replace("'wasm-unsafe-eval'", '')), csp);
    // A fetch and an image to this machine's own loopback are refused by the policy.
    const refused = await page.evaluate(async () => {
      const violations = [];
      document.addEventListener('securitypolicyviolation', (event) => violations.push(event.violatedDirective));
      let fetched = 'sent';
      try {
        await fetch('http://127.0.0.1:9/');
      } catch {
        fetched = 'refused';
      }
      const image = new Image();
      image.src = 'http://127.0.0.1:9/x.png';
      await new Promise((resolve) => setTimeout(resolve, 300));
      return { fetched, violations };
    });
    assert.equal(refused.fetched, 'refused');
    assert.ok(refused.violations.some((d) => d.startsWith('connect-src')), JSON.stringify(refused));
    assert.ok(refused.violations.some((d) => d.startsWith('img-src')), JSON.stringify(refused));
    // Whatever the browser reported of them never got an answer.
    const loopback = (url) => url.startsWith('http://127.0.0.1:9/');
    assert.deepEqual(answered.filter(loopback), []);
    for (const url of probes.filter(loopback)) {
      assert.ok(failed.some(([u, why]) => u === url && /blocked|csp/i.test(why ?? '')), `${url}: ${JSON.stringify(failed)}`);
    }
    await page.context().close();
  });

  test('the 100,000-line batch completes with its progress shown and the page responsive', async () => {
    const page = await openPage();
    const lines = [];
    for (let i = 0; lines.length < 100_000; i += 1) lines.push(exampleLines[i % exampleLines.length]);
    const input = Buffer.from(`${lines.join('\n')}\ne\n`, 'latin1');
    await page.getByLabel('Open a case file').setInputFiles({ name: 'big.txt', mimeType: 'text/plain', buffer: input });
    // Progress values as the page sets them, and the gaps between frames.
    await page.evaluate(() => {
      const progress = document.querySelector('.batch progress');
      window.seen = [];
      new MutationObserver(() => window.seen.push([progress.value, progress.max])).observe(progress, { attributes: true });
    });
    await watchFrames(page);
    const started = Date.now();
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    // The page answers while the worker runs.
    const probe = Date.now();
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    const probeMs = Date.now() - probe;
    await page.waitForFunction(() => /Exit status/.test(document.querySelector('.batch .run-status').textContent), null, { timeout: 180_000 });
    const runMs = Date.now() - started;
    const { seen, longestFrame } = await page.evaluate(() => {
      window.stopFrames = true;
      return { seen: window.seen, longestFrame: window.longestFrame };
    });
    const partial = seen.filter(([value, max]) => value > 0 && value < max);
    assert.ok(partial.length >= 1, `progress shown on the way: ${JSON.stringify(seen.slice(0, 10))}`);
    assert.ok(seen.at(-1)[0] === seen.at(-1)[1], 'progress complete');
    assert.ok(probeMs < 1000, `the page answered in ${probeMs} ms`);
    assert.ok(longestFrame < 1000, `longest frame ${longestFrame} ms`);

    const whole = await downloadOf(page, () => page.getByRole('button', { name: 'Download whole output' }).click());
    const reference = runConsole(input, { merged: true }).out;
    assert.equal(whole.length, reference.length);
    assert.equal(createHash('sha256').update(whole).digest('hex'), createHash('sha256').update(reference).digest('hex'));
    const output = page.getByRole('region', { name: 'Output', exact: true });
    assert.equal(await output.getAttribute('data-whole'), 'false');
    const first = await output.textContent();
    assert.ok(first.length > 1000 && first.length <= 256 * 1024 && latin1(reference).startsWith(first));
    measurements.batch100kMs = runMs;
    measurements.batch100kOutputBytes = whole.length;
    await page.context().close();
  });

  test('the line of the most candidates: what would work within a second, the page answering meanwhile', async () => {
    const engine = await loadEngine(readFileSync(wasmPath));
    const page = await openPage();
    await suggestionsIn(page);
    // 259,081 pairs within the types and 70,242 with a change of type.
    const worst = 'UMTS_AMR ---xx-x- xxxxxxxx 8 y UMTS_AMR_2 x-xxx-x- xxxxxxxx 8 n';
    const work = page.getByRole('region', { name: 'What would work', exact: true });
    const times = [];
    let longest = 0;
    let probeMs = 0;
    for (let run = 0; run < 5; run += 1) {
      // Another line between runs, so that each run searches afresh.
      await page.getByLabel('Line', { exact: true }).fill(run % 2 ? 'FR_AMR 0 FR_AMR 2' : 'FR_AMR 1 FR_AMR 3');
      await suggestionsIn(page);
      await watchFrames(page);
      // From the line given to its suggestions on the page.
      const ms = await page.evaluate(async (line) => {
        const box = document.querySelector('#what-would-work');
        const started = performance.now();
        const input = [...document.querySelectorAll('input')].find((i) => i.labels?.[0]?.textContent === 'Line');
        input.value = line;
        input.dispatchEvent(new Event('input', { bubbles: true }));
        await new Promise((resolve) => {
          const check = () => (box.dataset.state === 'done' ? resolve() : setTimeout(check, 1));
          check();
        });
        return performance.now() - started;
      }, worst);
      const probe = Date.now();
      assert.equal(await page.evaluate(() => 1 + 1), 2);
      probeMs = Math.max(probeMs, Date.now() - probe);
      longest = Math.max(longest, await page.evaluate(() => {
        window.stopFrames = true;
        return window.longestFrame;
      }));
      times.push(ms);
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    const { list } = engine.suggest(worst);
    const items = work.getByRole('listitem');
    assert.equal(await items.count(), list.length);
    for (const [i, s] of list.entries()) assert.ok((await items.nth(i).textContent()).includes(s.line), s.line);
    assert.ok(median <= 1000, `the worst line's suggestions in ${median} ms (median of ${times.map((t) => t.toFixed(0))})`);
    assert.ok(longest < 250, `longest frame while searching: ${longest} ms`);
    measurements.worstSuggestMs = median;
    measurements.worstSuggestLongestFrameMs = longest;
    await page.context().close();
  });

  // A figure, not a bound (the machines that run this are shared): from
  // the click on Run to the first frame after the first screen of output,
  // the input's and the output's way between page and worker included, on
  // 200,000 lines as people type them (bench/make_cases.py --varied and
  // --users). The Run button is scrolled into view first, as a user sees it
  // before pressing it, so that what the scroll brings into view (the map)
  // is drawn before the click.
  for (const [kind, option] of [['Varied', '--varied'], ['Users', '--users']]) {
    test(`the batch of 200,000 lines (${option}): Run to the first screen shown`, async () => {
      const made = spawnSync('python3', [join(sourceDir, 'bench/make_cases.py'), '200000', option], { maxBuffer: 1 << 28 });
      assert.equal(made.status, 0, String(made.stderr));
      const input = made.stdout;
      const page = await openPage();
      await page.getByLabel('Open a case file').setInputFiles({ name: `${kind}.txt`, mimeType: 'text/plain', buffer: input });
      await page.waitForFunction(() => /as read/.test(document.querySelector('.batch').textContent));
      const run = page.getByRole('button', { name: 'Run', exact: true });
      await run.scrollIntoViewIfNeeded();
      await page.evaluate(() => {
        const button = [...document.querySelectorAll('.batch button')].find((b) => b.textContent === 'Run');
        const summary = document.querySelector('.batch .run-status');
        window.batchShown = new Promise((resolve) => {
          button.addEventListener('click', () => {
            const clicked = performance.now();
            const seen = new MutationObserver(() => {
              if (!/Exit status/.test(summary.textContent)) return;
              seen.disconnect();
              requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - clicked), 0));
            });
            seen.observe(summary, { childList: true, characterData: true, subtree: true });
          }, { capture: true, once: true });
        });
        return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      });
      await run.click();
      const shownMs = await page.evaluate(() => window.batchShown);
      const summary = await page.locator('.batch .run-status').textContent();
      assert.match(summary, /^Exit status 0;/);
      const first = await page.getByRole('region', { name: 'Output', exact: true }).textContent();
      const reference = runConsole(input, { merged: true }).out;
      assert.ok(first.length > 1000 && shown(latin1(reference)).startsWith(first));
      measurements[`batch200k${kind}Ms`] = Math.round(shownMs);
      measurements[`batch200k${kind}EngineMs`] = Number(/; (\d+) ms[.,]/.exec(summary)[1]);
      measurements[`batch200k${kind}Parts`] = Number(/in (\d+) parts/.exec(summary)?.[1] ?? 1);
      measurements[`batch200k${kind}OutputBytes`] = reference.length;
      await page.context().close();
    });
  }

  test('every control has a visible label; the page reads at 1280×800 and in a narrow window', async () => {
    const page = await openPage();
    const unlabelled = await page.evaluate(() =>
      [...document.querySelectorAll('input, select, textarea, button')]
        .filter((c) => c.type !== 'hidden')
        .filter((c) => {
          if (c.tagName === 'BUTTON') return c.textContent.trim() === '';
          const labels = [...(c.labels || [])].filter((l) => l.textContent.trim() !== '');
          return labels.length === 0;
        })
        .map((c) => c.outerHTML.slice(0, 80)),
    );
    assert.deepEqual(unlabelled, []);
    // The keyboard reaches the line box and the map.
    const reached = new Set();
    for (let i = 0; i < 80; i += 1) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.className));
    }
    assert.ok([...reached].some((id) => /^line-/.test(id)), 'line box');
    assert.ok(reached.has('map-grid'), 'map');
    await page.context().close();

    const narrow = await openPage({ width: 420, height: 900 });
    const overflow = await narrow.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `the narrow page is ${overflow} px too wide`);
    await narrow.screenshot({ path: join(artifacts, 'narrow.png'), fullPage: false });
    await narrow.context().close();
  });

  test('screenshots of the builder and the map; measurements', async () => {
    const page = await openPage();
    await page.waitForSelector('html[data-map-ready="true"]');
    const firstVerdictMs = Number(await page.evaluate(() => document.documentElement.dataset.firstVerdictMs));
    // The first paint, which already shows that verdict.
    const firstPaintMs = await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null);
    const mapMs = Number(await page.locator('#map').getAttribute('data-compute-ms'));
    const mapEngineMs = Number(await page.locator('#map').getAttribute('data-engine-ms'));
    await page.screenshot({ path: join(artifacts, 'page-1280x800.png') });
    // The builder with an explicit distant side, its toggles shown.
    await page.getByLabel('Line', { exact: true }).fill('FR_AMR 11 HR_AMR ---x-x-x --xxxxxx 3 y');
    await page.locator('#builder-section').screenshot({ path: join(artifacts, 'builder.png') });
    // The map with a cell under the pointer that a change would better.
    await page.locator('#map-grid .cell.o-after_change').nth(40).hover();
    await page.locator('#map-section').screenshot({ path: join(artifacts, 'map.png') });
    Object.assign(measurements, {
      htmlBytes: statSync(htmlPath).size,
      firstVerdictMs,
      firstPaintMs,
      mapMs,
      mapEngineMs,
    });
    assert.ok(firstVerdictMs > 0 && mapMs > 0);
    await page.context().close();
  });

  test('no request left any page', () => {
    const outside = requests.filter((url) => url !== pageUrl && !url.startsWith('blob:'));
    assert.deepEqual(outside, []);
    assert.ok(requests.includes(pageUrl));
    assert.deepEqual(pageErrors, []);
  });
});

const measurements = {};
after(() => {
  writeFileSync(join(artifacts, 'measurements.json'), `${JSON.stringify(measurements, null, 2)}\n`);
  console.log(`# measurements: ${JSON.stringify(measurements)}`);
});

// RFC 4180 fields, quotes doubled, line breaks inside quotes.
function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i += 1) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i += 1;
      } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\r' && text[i + 1] === '\n') {
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
      i += 1;
    } else field += c;
  }
  if (field !== '' || row.length > 0) rows.push([...row, field]);
  return rows;
}
