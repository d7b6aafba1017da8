// An output of more than a gibibyte saved whole: 2,600,000 cases of
// "FR_AMR 12 HR_AMR 10" make 1,167,402,378 bytes of standard output, which
// the page writes as a stream to the file chosen in the save dialog (here a
// stand-in that hashes what it is given, since a headless browser has no
// dialog to answer); its length and SHA-256 are the console's. A closed
// dialog, a write that fails and a browser without the dialog are said, with
// what was saved; JSON Lines of more than 64 MiB wait for a click that opens
// the dialog. This file takes about a minute and 1.5 GB of memory.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { closeSync, createReadStream, openSync, statSync, unlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';

import { artifacts, consolePath, pageSession } from './support.mjs';

const LINES = 2_600_000;
const inputPath = join(artifacts, 'more-than-a-gibibyte.txt');
writeFileSync(inputPath, Buffer.from('FR_AMR 12 HR_AMR 10\n'.repeat(LINES)));
after(() => unlinkSync(inputPath));

// The standard output of `command` (the console, by default) on the file,
// hashed as it comes.
function consoleStdout(path, command = consolePath, args = []) {
  const input = openSync(path, 'r');
  const child = spawn(command, args, { stdio: [input, 'pipe', 'ignore'] });
  closeSync(input);
  const hash = createHash('sha256');
  let size = 0;
  child.stdout.on('data', (chunk) => {
    hash.update(chunk);
    size += chunk.length;
  });
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    child.on('close', (status) => (status === 0 ? resolve({ size, sha256: hash.digest('hex') }) : reject(new Error(`the console exited with ${status}`))));
  });
}

// The save dialog's stand-in: window.testPicker says how it answers
// ('cancel' closes it) and window.testFailAfter after how many bytes a
// write fails; window.testSaved is the file written.
function standInDialog() {
  window.testShowSaveFilePicker = async ({ suggestedName } = {}) => {
    if (window.testPicker === 'cancel') throw new DOMException('closed by the test', 'AbortError');
    return {
      name: suggestedName,
      async createWritable() {
        const hash = window.testSha256();
        const file = { name: suggestedName, writes: 0, closed: false, aborted: false, size: 0, sha256: null };
        window.testSaved = file;
        return {
          async write(data) {
            if (!ArrayBuffer.isView(data)) throw new TypeError('the test takes bytes');
            if (file.closed || file.aborted) throw new TypeError('written after its end');
            const bytes = new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
            if (window.testFailAfter !== undefined && file.size + bytes.length > window.testFailAfter) {
              throw new DOMException('no room left for the test', 'QuotaExceededError');
            }
            hash.update(bytes);
            file.size += bytes.length;
            file.writes += 1;
          },
          async close() {
            file.closed = true;
            file.sha256 = hash.hex();
          },
          async abort() {
            file.aborted = true;
          },
        };
      },
    };
  };
  window.showSaveFilePicker = window.testShowSaveFilePicker;
}

const queryPath = process.env.TFO_QUERY;

const session = pageSession({ init: [{ path: new URL('./sha256-in-page.js', import.meta.url).pathname }, standInDialog] });
const saveStatus = () => session.page.textContent('.save-status');

// Clicks "Download standard output" and waits for what the page says.
async function saveStdout() {
  const page = session.page;
  await page.evaluate(() => {
    delete document.querySelector('.save-status').dataset.how;
  });
  await page.getByRole('button', { name: 'Download standard output' }).click();
  await page.waitForFunction(() => document.querySelector('.save-status').dataset.how, null, { timeout: 120_000 });
  return page.evaluate(() => document.querySelector('.save-status').dataset.how);
}

describe('an output of more than a gibibyte', () => {
  test('the test’s SHA-256 in the page is node’s', async () => {
    for (const size of [0, 1, 55, 56, 63, 64, 65, 1000, 100_000]) {
      const bytes = randomBytes(size);
      const cuts = [Math.floor(size / 3), Math.floor(size / 2) + 1];
      const got = await session.page.evaluate(
        ([data, cuts]) => {
          const hash = window.testSha256();
          const all = new Uint8Array(data);
          let at = 0;
          for (const cut of [...cuts, all.length]) {
            hash.update(all.subarray(at, Math.max(at, Math.min(cut, all.length))));
            at = Math.max(at, Math.min(cut, all.length));
          }
          return hash.hex();
        },
        [[...bytes], cuts],
      );
      assert.equal(got, createHash('sha256').update(bytes).digest('hex'), `${size} bytes`);
    }
  });

  test('is saved as a stream, whole, as the console writes it; a closed dialog, a failed write and no dialog are said', { timeout: 600_000 }, async (t) => {
    const page = session.page;
    const reference = consoleStdout(inputPath);
    await page.getByLabel('Open a case file').setInputFiles(inputPath);
    await page.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('more-than-a-gibibyte.txt, '));
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.waitForFunction(() => /Exit status/.test(document.querySelector('.batch .run-status').textContent), null, { timeout: 300_000 });
    const native = await reference;
    assert.equal(native.size, 1_167_402_378);
    assert.match(await page.textContent('.batch .run-status'), /^Exit status 0; output 1\.09 GiB \(standard error 0 bytes\)/);

    assert.equal(await saveStdout(), 'stream');
    assert.equal(await saveStatus(), 'Saved tfo-stdout.txt: 1.09 GiB, written to the file chosen.');
    const saved = await page.evaluate(() => window.testSaved);
    assert.deepEqual({ size: saved.size, sha256: saved.sha256 }, native);
    assert.equal(saved.closed, true);
    // In runs of whole blocks, not a write for every buffer of the dialogue's.
    assert.ok(saved.writes <= native.size / 2 ** 20, `${saved.writes} writes`);

    await page.evaluate(() => {
      window.testPicker = 'cancel';
    });
    assert.equal(await saveStdout(), 'none');
    assert.equal(await saveStatus(), 'Not saved: tfo-stdout.txt (1.09 GiB): the save dialog was closed; nothing was saved.');

    await page.evaluate(() => {
      window.testPicker = 'choose';
      window.testFailAfter = 100 * 2 ** 20;
    });
    assert.equal(await saveStdout(), 'none');
    const failed = await page.evaluate(() => window.testSaved);
    assert.equal(failed.aborted, true);
    assert.match(await saveStatus(), /^Not saved: tfo-stdout\.txt \(1\.09 GiB\): no room left for the test; (9\d|100)\.\d MiB of 1\.09 GiB had been written, and the file is not whole\.$/);

    // Without the dialog the parts go to the browser's downloads as one
    // Blob; where the browser cannot keep that much the page says so.
    await page.evaluate(() => {
      delete window.showSaveFilePicker;
      if (window.showSaveFilePicker) window.showSaveFilePicker = undefined;
    });
    const download = page.waitForEvent('download', { timeout: 120_000 }).catch(() => null);
    const how = await saveStdout();
    t.diagnostic(`without the dialog: ${how}`);
    const couldNotKeep = 'Not saved: tfo-stdout.txt (1.09 GiB): the browser could not keep 1.09 GiB for a download; nothing was saved.';
    if (how === 'download') {
      const path = await (await download).path();
      assert.equal(statSync(path).size, native.size);
      const hash = createHash('sha256');
      for await (const chunk of createReadStream(path)) hash.update(chunk);
      assert.equal(hash.digest('hex'), native.sha256);
      // A browser that keeps less: a Blob it could not keep cannot be read.
      await page.evaluate(() => {
        window.testArrayBuffer = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('not kept, for the test', 'NotReadableError'));
      });
      assert.equal(await saveStdout(), 'none');
      await page.evaluate(() => {
        Blob.prototype.arrayBuffer = window.testArrayBuffer;
      });
    } else {
      assert.equal(how, 'none');
    }
    assert.equal(await saveStatus(), couldNotKeep);
  });

  test('JSON Lines of more than 64 MiB wait for a click on “Save the JSON Lines”, then are saved whole', { timeout: 300_000 }, async () => {
    const page = session.page;
    await page.evaluate(() => {
      window.showSaveFilePicker = window.testShowSaveFilePicker;
      window.testPicker = 'choose';
      delete window.testFailAfter;
      window.testSaved = null;
    });
    const path = join(artifacts, 'json-lines.txt');
    writeFileSync(path, Buffer.from('FR_AMR 12 HR_AMR 10\n'.repeat(50_000)));
    const reference = consoleStdout(path, queryPath, ['json']);
    await page.getByLabel('Open a case file').setInputFiles(path);
    await page.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('json-lines.txt, '));
    await page.getByRole('button', { name: 'Download results as JSON Lines' }).click();
    const save = page.getByRole('button', { name: 'Save the JSON Lines' });
    await save.waitFor({ state: 'visible', timeout: 120_000 });
    const json = await reference;
    assert.ok(json.size > 64 * 2 ** 20, `${json.size} bytes`);
    assert.match(await page.textContent('.batch-input .status'), /^JSON Lines: 50,000 objects, [\d.]+ MiB; \d+ ms\. Save them to a file with the button “Save the JSON Lines”\.$/);
    assert.equal(await page.evaluate(() => window.testSaved), null, 'nothing saved before the click');
    await save.click();
    await page.waitForFunction(() => window.testSaved?.closed);
    const saved = await page.evaluate(() => window.testSaved);
    assert.deepEqual({ size: saved.size, sha256: saved.sha256 }, json);
    await save.waitFor({ state: 'hidden' });
    assert.match(await page.textContent('.batch-input .status'), /^JSON Lines: 50,000 objects, [\d.]+ MiB; \d+ ms\. Saved tfo-results\.jsonl: [\d.]+ MiB, written to the file chosen\.$/);
    unlinkSync(path);
  });
});
