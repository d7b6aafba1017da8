// The batch's Output names its input and is current or says it is not: an
// edit, another file or Stop leaves the old output not current with its
// downloads disabled; lines are counted as lines; any file can be opened;
// the example set loads with a button. A run under way, Stop and an exit
// command mid-file each tell what the output is of and how far it read.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { downloadOf, examples, latin1, openPage, pageSession, runConsole } from './support.mjs';

// The object URLs the page makes for downloads, and those it lets go.
function watchObjectUrls() {
  const made = [];
  const create = URL.createObjectURL.bind(URL);
  const revoke = URL.revokeObjectURL.bind(URL);
  window.testDownloadUrls = made;
  URL.createObjectURL = (blob) => {
    const url = create(blob);
    if (!/javascript/.test(blob.type)) made.push({ url, size: blob.size, revoked: false });
    return url;
  };
  URL.revokeObjectURL = (url) => {
    for (const entry of made) if (entry.url === url) entry.revoked = true;
    revoke(url);
  };
}

const session = pageSession({ init: [watchObjectUrls] });
const downloadsEnabled = () =>
  session.page.locator('.batch-output button').evaluateAll((buttons) => buttons.map((b) => !b.disabled));
const outputOf = () => session.page.textContent('#output-of');

describe('the batch', () => {
  test('lines are counted as lines, a final line feed making none', async () => {
    const page = session.page;
    for (const [text, words] of [['FR_AMR 1 FR_AMR 1\nFR_AMR 2 FR_AMR 2\n', '2 lines'], ['FR_AMR 1 FR_AMR 1', '1 line'], ['a\n\nb', '3 lines'], ['', '0 lines']]) {
      await page.fill('#batch textarea', text);
      assert.match(await page.textContent('.batch-input .hint'), new RegExp(`the text above, ${words}\\.`), JSON.stringify(text));
    }
  });

  test('the file chooser hides no file: it has no accept filter', async () => {
    assert.equal(await session.page.getAttribute('#batch input[type=file]', 'accept'), null);
    await session.page.getByLabel('Open a case file').setInputFiles({ name: 'cases.conf', mimeType: 'application/octet-stream', buffer: Buffer.from('FR_AMR 1 FR_AMR 1\n') });
    await session.page.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('cases.conf'));
  });

  test('the example set loads and runs; an edit, another file or Stop makes its output not current', async () => {
    const page = session.page;
    await page.click('text=Load the example set');
    assert.equal(await page.inputValue('#batch textarea'), latin1(examples));
    await page.click('button:text-is("Run")');
    await page.waitForFunction(() => document.querySelector('#batch-output').dataset.current === 'true' && document.querySelector('#batch-output').dataset.shown === 'all');
    assert.match(await outputOf(), /^Output of the file examples\/cases\.txt/);
    const { out, err } = runConsole(examples);
    assert.equal(err, '');
    assert.equal(await page.textContent('#batch-output'), out);
    assert.deepEqual(await downloadsEnabled(), [true, true, true]);

    await page.type('#batch textarea', ' ');
    assert.match(await outputOf(), /^Not current: the cases were edited/);
    assert.deepEqual(await downloadsEnabled(), [false, false, false]);
    assert.equal(await page.getAttribute('#batch-output', 'data-current'), 'false');

    await page.click('button:text-is("Run")');
    await page.waitForFunction(() => document.querySelector('#batch-output').dataset.current === 'true' && document.querySelector('#batch-output').dataset.shown === 'all');
    // The blank typed after the last line feed began a 76th line.
    assert.match(await outputOf(), /^Output of the text of Cases, 76 lines/);
    assert.deepEqual(await downloadsEnabled(), [true, true, true]);

    // A JSON Lines run of a large file, stopped: the old output is not the
    // new input's and says so.
    const large = Buffer.from('FR_AMR 12 HR_AMR 10\n'.repeat(600_000));
    await page.getByLabel('Open a case file').setInputFiles({ name: 'large.txt', mimeType: 'text/plain', buffer: large });
    await page.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('large.txt, '));
    assert.match(await outputOf(), /^Not current: another input/);
    await page.click('text=Download results as JSON Lines');
    await page.click('button:text-is("Stop")');
    // The JSON Lines run stopped is not the run of the output shown.
    assert.match(await outputOf(), /^Not current: another input/);
    assert.deepEqual(await downloadsEnabled(), [false, false, false]);
    assert.match(await page.textContent('.batch-input .status'), /^Stopped: Stop ended the JSON Lines run of the file large\.txt, 11\.4 MiB after [\d.]+ (bytes|KiB|MiB) of 11\.4 MiB read; nothing was saved\.$/);
  });
});

describe('the batch’s story', () => {
  const page = () => session.page;
  const current = () => page().getAttribute('#batch-output', 'data-current');
  const summary = () => page().textContent('.batch-output .run-status');
  const ran = () => page().waitForFunction(() => /^Exit status/.test(document.querySelector('.batch-output .run-status').textContent), null, { timeout: 120_000 });
  const openFile = async (name, buffer) => {
    await page().getByLabel('Open a case file').setInputFiles({ name, mimeType: 'text/plain', buffer });
    await page().waitForFunction((file) => document.querySelector('.batch-input .hint').textContent.includes(`${file}, `), name);
  };
  // Run, the summary of the run before emptied so that the next is waited for.
  const run = async () => {
    await page().$eval('.batch-output .run-status', (summary) => {
      summary.textContent = '';
    });
    await page().click('button:text-is("Run")');
  };
  const large = Buffer.from('FR_AMR 12 HR_AMR 10\n'.repeat(1_000_000));
  // On one processor the page runs a file in one worker: 19.1 MiB take it a
  // few seconds, well more than a click.
  let single = null;
  const oneProcessor = () => Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 1 });
  const onOne = async () => {
    single ??= await openPage(session.browser, { init: [oneProcessor], errors: session.errors });
    return single;
  };
  const began = (on) => on.waitForFunction(() => document.querySelector('#output-of').textContent.startsWith('Not current: a new run began'));

  test('a second run is not current while it runs; Stop says what it stopped, how much was read, and keeps the output before it', async () => {
    const on = await onOne();
    const text = (selector) => on.textContent(selector);
    await on.fill('#batch textarea', 'FR_AMR 12 HR_AMR 10\n');
    await on.click('button:text-is("Run")');
    await on.waitForFunction(() => document.querySelector('#batch-output').dataset.current === 'true');
    const before = await text('#batch-output');
    assert.equal(before, runConsole(Buffer.from('FR_AMR 12 HR_AMR 10\n')).out);
    await on.getByLabel('Open a case file').setInputFiles({ name: 'large.txt', mimeType: 'text/plain', buffer: large });
    await on.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('large.txt, '));
    await on.click('button:text-is("Run")');
    await began(on);
    assert.equal(await on.getAttribute('#batch-output', 'data-current'), 'false');
    assert.equal(await text('#output-of'), 'Not current: a new run began. A run of the file large.txt, 19.1 MiB is under way; the output shown is of the text of Cases, 1 line.');
    await on.waitForFunction(() => document.querySelector('#batch progress').value > 0);
    await on.click('button:text-is("Stop")');
    const stopped = (await text('.batch-output .run-status')).match(/^Stopped: Stop ended the run of the file large\.txt, 19\.1 MiB after ([\d.]+) (bytes|KiB|MiB) of 19\.1 MiB read; it wrote no output here\.$/);
    assert.ok(stopped, await text('.batch-output .run-status'));
    const read = `${stopped[1]} ${stopped[2]} of 19.1 MiB read`;
    assert.equal(await text('#output-of'), `Not current: Stop ended the last run, of the file large.txt, 19.1 MiB, before its end (after ${read}). The output shown is of the text of Cases, 1 line; run again for the output of the input as it is now.`);
    assert.equal(await text('.progress-text'), `${read} when Stop ended the run`);
    // The bar where the words are: short of its end.
    const bar = await on.$eval('#batch progress', (p) => ({ value: p.value, max: p.max }));
    assert.equal(bar.max, large.length);
    assert.ok(bar.value > 0 && bar.value < bar.max, JSON.stringify(bar));
    const unit = { bytes: 1, KiB: 2 ** 10, MiB: 2 ** 20 }[stopped[2]];
    assert.ok(Math.abs(bar.value / unit - Number(stopped[1])) <= 0.05, `${bar.value} against ${read}`);
    assert.equal(await on.getAttribute('#batch-output', 'data-current'), 'false');
    assert.equal(await text('#batch-output'), before);
    const enabled = await on.locator('.batch-output button').evaluateAll((buttons) => buttons.map((b) => !b.disabled));
    assert.deepEqual(enabled, [false, false, false]);
  });

  test('another input taken while a run is under way leaves its output not current', async () => {
    const on = await onOne();
    await on.click('button:text-is("Run")');
    await began(on);
    await on.click('text=Load the example set');
    await on.waitForFunction(() => /^Exit status/.test(document.querySelector('.batch-output .run-status').textContent), null, { timeout: 120_000 });
    assert.equal(await on.getAttribute('#batch-output', 'data-current'), 'false');
    assert.equal(await on.textContent('#output-of'), 'Not current: output of the file large.txt, 19.1 MiB, which was changed while it ran; run again for the output of the input as it is now.');
    const enabled = await on.locator('.batch-output button').evaluateAll((buttons) => buttons.map((b) => !b.disabled));
    assert.deepEqual(enabled, [false, false, false]);
  });

  test('an exit command mid-file says at which line the dialogue ended and how many lines it never read', async () => {
    const lines = (n) => 'FR_AMR 12 HR_AMR 10\n'.repeat(n);
    for (const [name, input, end, read] of [
      // In parts: the exit in the second of four.
      ['exit-in-parts.txt', `${lines(100_000)}e\n${lines(99_999)}`, 'line 100,001, the exit command; the 99,999 lines after it (1.9 MiB) were not read', '1.9 MiB of 3.8 MiB read'],
      ['exit-in-one.txt', 'FR_AMR 1 FR_AMR 1\ne now\nGSM_FR 1 GSM_FR 1\nx', 'line 2, the exit command; the 2 lines after it (19 bytes) were not read', '24 bytes of 43 bytes read'],
      ['exit-last.txt', 'FR_AMR 1 FR_AMR 1\ne\n', 'line 2, the exit command; nothing after it was read', '20 bytes of 20 bytes read'],
      ['exit-one-left.txt', 'e\nFR_AMR 1 FR_AMR 1\n', 'line 1, the exit command; the 1 line after it (18 bytes) was not read', '2 bytes of 20 bytes read'],
    ]) {
      const bytes = Buffer.from(input, 'latin1');
      await openFile(name, bytes);
      await run();
      await ran();
      const text = await summary();
      assert.ok(text.includes(` The dialogue ended at ${end}`), text);
      assert.equal(/ in \d parts at once\./.test(text), name === 'exit-in-parts.txt', text);
      assert.equal(await page().textContent('.progress-text'), read);
      assert.equal(await current(), 'true');
      const whole = await downloadOf(page(), () => page().click('text=Download whole output'));
      // The console reads nothing after its exit command: it is given
      // the lines up to it, so that its pipe takes all it is given.
      const exit = /^e( [^\n]*)?(\n|$)/m.exec(input);
      const { out, err } = runConsole(bytes.subarray(0, exit.index + exit[0].length));
      assert.equal(err, '', name);
      assert.equal(latin1(whole), out, name);
    }
    // Each download's object URL is let go once the download has begun, so
    // that no earlier output is held while the next is made.
    await page().waitForFunction(() => window.testDownloadUrls.every((entry) => entry.revoked), null, { timeout: 5_000 });
    assert.ok((await page().evaluate(() => window.testDownloadUrls.length)) >= 3);
    // Without an exit the summary says nothing of one.
    await openFile('no-exit.txt', Buffer.from(lines(3)));
    await run();
    await ran();
    assert.doesNotMatch(await summary(), /dialogue ended/);
  });
});
