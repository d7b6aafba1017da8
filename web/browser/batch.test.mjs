// The batch's Output names its input and is current or says it is not: an
// edit, another file or Stop leaves the old output not current with its
// downloads disabled; lines are counted as lines; any file can be opened;
// the example set loads with a button.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { examples, latin1, pageSession, runConsole } from './support.mjs';

const session = pageSession();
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
