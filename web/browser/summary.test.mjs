// The batch's summary on the page, against `tfo-query summary --json` on the
// same input: the chart's bars, the type-pair grid, the verdicts and the
// messages list their cases by line number and open one as a case; the
// downloads hold the engine's summary (JSON byte for byte, CSV, the chart
// as SVG); an exit command mid-file and Stop leave the story true.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { artifacts, downloadOf, examples, latin1, openPage, pageSession, sourceDir } from './support.mjs';

const queryPath = process.env.TFO_QUERY;

// `tfo-query summary --json` of `input` on its standard input: its bytes.
function querySummary(input) {
  const result = spawnSync(queryPath, ['summary', '--json'], { input, maxBuffer: 1 << 28 });
  if (result.error) throw result.error;
  assert.equal(result.status, 0, latin1(result.stderr));
  return result.stdout;
}

// The example set after a rejected line of its own: it has none.
const cases = Buffer.concat([Buffer.from('FR_AMR 16 HR_AMR 10\n'), examples]);

const session = pageSession({ height: 900 });
const page = () => session.page;

// Runs `input` from the text area (named "-" in the summary, as standard
// input) or, given a name, as a file opened; resolves once its summary is
// shown and current.
async function summarise(input, name = null, on = page()) {
  await on.$eval('#batch-summary', (summary) => {
    summary.dataset.current = 'waiting';
  });
  if (name) {
    await on.getByLabel('Open a case file').setInputFiles({ name, mimeType: 'text/plain', buffer: input });
    await on.waitForFunction((file) => document.querySelector('.batch-input .hint').textContent.includes(`${file}, `), name);
  } else {
    await on.fill('#batch textarea', latin1(input));
  }
  await on.click('button:text-is("Run")');
  await on.waitForFunction(() => document.querySelector('#batch-summary').dataset.current === 'true', null, { timeout: 120_000 });
}

// What the case list shows: its heading, the lines listed ({line, piece,
// text}) and the words after them.
async function listed(on = page()) {
  return on.$eval('#batch-summary .case-list', (list) => ({
    heading: list.querySelector('h4').textContent,
    lines: [...list.querySelectorAll('.case-line')].map((b) => ({
      line: Number(b.dataset.line),
      piece: Number(b.dataset.piece),
      text: b.querySelector('.case-line-text').textContent,
    })),
    more: list.querySelector('.case-list-more').hidden ? '' : list.querySelector('.case-list-more').textContent,
  }));
}

// A page of one processor (a run in one worker, its summary after it in
// the same worker) with 200,000 lines as users type them opened: their bytes.
async function usersOnOneProcessor() {
  const on = await openPage(session.browser, { init: [() => Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 1 })], errors: session.errors });
  const users = spawnSync('python3', [join(sourceDir, 'bench/make_cases.py'), '200000', '--users'], { maxBuffer: 1 << 28 }).stdout;
  return { on, users };
}

async function openUsers(on, users) {
  await on.getByLabel('Open a case file').setInputFiles({ name: 'users.txt', mimeType: 'text/plain', buffer: users });
  await on.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('users.txt, '));
}

// Runs, and presses Stop as soon as the run's status tells of its end,
// before the summary of its 200,000 lines can be done; with `json`, once a
// JSON Lines run begun then is under way. Resolves to what the page said
// when Stop was pressed: {making, status (the summary's), json (its status)}.
async function stopAfterOutput(on, { json = false } = {}) {
  await on.evaluate((json) => {
    const status = document.querySelector('.batch-output .run-status');
    const button = (text) => [...document.querySelectorAll('.batch button')].find((b) => b.textContent === text);
    const stop = () => {
      window.whenStopped = {
        making: document.querySelector('#batch-summary').dataset.making,
        status: document.querySelector('#batch-summary .summary-of').textContent,
        json: document.querySelector('.batch-input .status').textContent,
      };
      button('Stop').click();
    };
    const seen = new MutationObserver(() => {
      if (!/^Exit status/.test(status.textContent)) return;
      seen.disconnect();
      if (!json) return stop();
      button('Download results as JSON Lines').click();
      setTimeout(stop, 0);
    });
    seen.observe(status, { childList: true, characterData: true, subtree: true });
  }, json);
  await on.click('button:text-is("Run")');
  await on.waitForFunction(() => window.whenStopped !== undefined, null, { timeout: 120_000 });
  return on.evaluate(() => window.whenStopped);
}

const linesOf = (input) => latin1(input).split('\n');
// The lines the summary's entry lists, with their texts from the input.
const expected = (input, entry) => entry.first.map((ref) => ({ line: ref.line, piece: ref.piece, text: linesOf(input)[ref.line - 1] }));

describe('the summary', () => {
  test('the JSON download is what tfo-query summary --json writes for the same input, byte for byte', async () => {
    await summarise(cases);
    const saved = await downloadOf(page(), () => page().click('text=Download the summary as JSON'));
    const reference = querySummary(cases);
    assert.equal(latin1(saved), latin1(reference).replace(/\n$/, ''));
    const summary = JSON.parse(latin1(reference));
    assert.ok(summary.cases > 0 && summary.rejected.count > 0, 'cases and a rejected line');
  });

  test('a bar, a grid cell, a verdict and a message list their cases by line; a click opens one in the builder', async () => {
    const summary = JSON.parse(latin1(querySummary(cases)));
    // Every bar says its count and share, from the summary.
    for (const entry of summary.by_outcome) {
      const label = await page().textContent(`#batch-summary .bar[data-outcome="${entry.outcome}"] title`);
      const share = ((entry.count * 100) / summary.cases).toFixed(1);
      assert.ok(label.includes(`: ${entry.count} (${share} %)`), `${entry.outcome}: ${label}`);
    }
    const most = summary.by_outcome.reduce((a, b) => (b.count > a.count ? b : a));
    await page().click(`#batch-summary .bar[data-outcome="${most.outcome}"]`);
    assert.deepEqual((await listed()).lines, expected(cases, most));
    // The keyboard picks a bar too.
    const other = summary.by_outcome.find((o) => o.count > 0 && o !== most);
    await page().focus(`#batch-summary .bar[data-outcome="${other.outcome}"]`);
    await page().keyboard.press('Enter');
    assert.deepEqual((await listed()).lines, expected(cases, other));
    await page().focus(`#batch-summary .bar[data-outcome="${most.outcome}"]`);
    await page().keyboard.press(' ');
    assert.deepEqual((await listed()).lines, expected(cases, most));

    // A cell of the grid: rows local, columns distant.
    const pair = summary.by_type_pair.at(-1);
    const cell = page().locator('#batch-summary .pair-grid tbody tr', { has: page().locator(`th:text-is("${pair.local}")`) });
    const column = await page().$$eval('#batch-summary .pair-grid thead th', (heads, distant) => heads.findIndex((th) => th.textContent === distant), pair.distant);
    await cell.locator(`td:nth-child(${column + 1}) button`).click();
    assert.deepEqual((await listed()).lines, expected(cases, pair));
    assert.match((await listed()).heading, new RegExp(`^${pair.local} against ${pair.distant}`));

    const verdict = summary.by_verdict.at(-1);
    await page().locator('#batch-summary .summary-verdicts button').nth(summary.by_verdict.length - 1).click();
    assert.deepEqual((await listed()).lines, expected(cases, verdict));
    const message = summary.rejected.by_message[0];
    await page().locator('#batch-summary .summary-messages button').first().click();
    assert.deepEqual((await listed()).lines, expected(cases, message));

    // A line listed opens as the case in the builder and the address.
    const [first] = (await listed()).lines;
    await page().locator('#batch-summary .case-line').first().click();
    assert.equal(await page().inputValue('.line-box'), first.text);
    assert.equal(decodeURIComponent(new URL(page().url()).hash.slice(1)), first.text);

    // A change's lines made better, and those made worse.
    const change = summary.changes.list.find((c) => c.better.count > 0);
    const row = page().locator('#batch-summary .change-table tbody tr').nth(summary.changes.list.indexOf(change));
    await row.locator('td:nth-last-child(2) button').click();
    assert.deepEqual((await listed()).lines, expected(cases, change.better));
    await row.locator('td:nth-last-child(1) button').click();
    assert.deepEqual((await listed()).lines, expected(cases, change.worse));
    assert.equal(await row.locator('th').textContent(), `${change.side}: ${change.config}`);
  });

  test('the CSV and the chart as SVG hold the summary’s numbers', async () => {
    await summarise(cases);
    const summary = JSON.parse(latin1(querySummary(cases)));
    const csv = (await downloadOf(page(), () => page().click('text=Download the summary as CSV'))).toString('utf8');
    assert.equal(csv[0], '\uFEFF', 'a byte order mark');
    const rows = csv.slice(1).split('\r\n');
    assert.equal(rows[0], 'section,name,text,outcome,count,percent');
    for (const entry of summary.by_outcome) {
      assert.ok(rows.some((row) => row.startsWith(`outcome,${entry.outcome},`) && row.includes(`,${entry.outcome},${entry.count},`)), entry.outcome);
    }
    assert.equal(rows.filter((row) => row.startsWith('verdict,')).length, summary.by_verdict.length);
    assert.equal(rows.filter((row) => row.startsWith('type_pair,')).length, 4 * summary.by_type_pair.length);
    const svg = latin1(await downloadOf(page(), () => page().click('text=Download the chart as SVG')));
    assert.match(svg, /^<\?xml version="1\.0" encoding="UTF-8"\?>\n<svg [^>]*xmlns="http:\/\/www\.w3\.org\/2000\/svg"/);
    const texts = [...svg.matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => m[1]);
    for (const entry of summary.by_outcome) {
      const share = ((entry.count * 100) / summary.cases).toFixed(1);
      assert.ok(texts.includes(`${entry.count} (${share} %)`), `${entry.outcome} in ${texts}`);
    }
    // Each outcome's pattern is in the file itself.
    for (const outcome of ['immediate', 'immediate_then_change', 'after_change', 'not_possible']) {
      assert.ok(svg.includes(`<pattern id="summary-pattern-${outcome}"`), outcome);
    }
  });

  test('an exit command mid-file: the summary says where the dialogue ended and lists the first hundred cases, and how many more', async () => {
    const lines = (n) => 'FR_AMR 12 HR_AMR 10\n'.repeat(n);
    for (const [name, input, end] of [
      ['exit-in-one.txt', `${lines(150)}e\n${lines(3)}`, 'The dialogue ended at line 151, the exit command; the 3 lines after it (60 bytes) were not read.'],
      ['exit-one-left.txt', `${lines(150)}e\n${lines(1)}`, 'The dialogue ended at line 151, the exit command; the 1 line after it (20 bytes) was not read.'],
      // Large enough to run in parts, the summary beside them.
      ['exit-in-parts.txt', `${lines(100_000)}e\n${lines(99_999)}`, 'The dialogue ended at line 100,001, the exit command; the 99,999 lines after it (1.9 MiB) were not read.'],
    ]) {
      const bytes = Buffer.from(input, 'latin1');
      await summarise(bytes, name);
      const commands = await page().textContent('#batch-summary .summary-commands');
      assert.ok(commands.endsWith(end), commands);
      const reference = JSON.parse(latin1(querySummary(bytes)));
      const saved = JSON.parse(latin1(await downloadOf(page(), () => page().click('text=Download the summary as JSON'))));
      assert.equal(saved.files[0].name, name);
      assert.deepEqual(saved, { ...reference, files: [{ ...reference.files[0], name }] });
      await page().click('#batch-summary .bar[data-outcome="immediate"]');
      const shown = await listed();
      assert.equal(shown.lines.length, 100);
      assert.deepEqual(shown.lines.map((l) => l.line), Array.from({ length: 100 }, (_, i) => i + 1));
      assert.equal(shown.more, name === 'exit-in-parts.txt' ? 'and 99,900 more' : 'and 50 more');
      // A list longer than its box begins at its top and says that it scrolls.
      const box = () => page().$eval('#batch-summary .case-list', (list) => ({ top: list.scrollTop, cue: list.classList.contains('scrolls'), note: list.querySelector('.summary-note').textContent }));
      const count = name === 'exit-in-parts.txt' ? '100,000' : '150';
      assert.deepEqual(await box(), { top: 0, cue: true, note: `${count} lines; the first 100 are listed. A click on one opens it as a case in the builder.` });
      await page().$eval('#batch-summary .case-list', (list) => list.scrollTo(0, list.scrollHeight));
      await page().locator('#batch-summary .summary-verdicts button').first().click();
      assert.deepEqual(await box(), { top: 0, cue: true, note: `${count} lines; the first 100 are listed. A click on one opens it as a case in the builder.` });
    }
  });

  test('an edit, Stop and another file leave the summary not current, its downloads disabled', async () => {
    const on = await openPage(session.browser, { init: [() => Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 1 })], errors: session.errors });
    const state = () => on.$eval('#batch-summary', (s) => ({ current: s.dataset.current, of: s.querySelector('.summary-of').textContent, downloads: [...s.querySelectorAll('.part-overview .buttons button')].map((b) => !b.disabled) }));
    await summarise(Buffer.from('FR_AMR 12 HR_AMR 10\n'), null, on);
    const made = await state();
    assert.deepEqual([made.current, made.downloads], ['true', [true, true, true]]);
    assert.match(made.of, /^Summary of the text of Cases, 1 line; made in \d+ ms\.$/);

    await on.type('#batch textarea', 'x');
    assert.deepEqual(await state(), { current: 'false', of: 'Not current: the cases were edited after this run. The summary shown is of the text of Cases, 1 line.', downloads: [false, false, false] });

    await summarise(Buffer.from('FR_AMR 12 HR_AMR 10\n'), null, on);
    const large = Buffer.from('FR_AMR 12 HR_AMR 10\n'.repeat(1_000_000));
    await on.getByLabel('Open a case file').setInputFiles({ name: 'large.txt', mimeType: 'text/plain', buffer: large });
    await on.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('large.txt, '));
    assert.equal((await state()).current, 'false');
    assert.match((await state()).of, /^Not current: another input was taken after this run\./);
    await on.click('button:text-is("Run")');
    await on.waitForFunction(() => document.querySelector('#batch progress').value > 0);
    await on.click('button:text-is("Stop")');
    const stopped = await state();
    assert.equal(stopped.current, 'false');
    assert.match(stopped.of, /^Not current: Stop ended the last run, of the file large\.txt, 19\.1 MiB, before its end \(after [\d.]+ (bytes|KiB|MiB) of 19\.1 MiB read\)\. The summary shown is of the text of Cases, 1 line\.$/);
    assert.deepEqual(stopped.downloads, [false, false, false]);
    // Nothing of the run stopped comes later.
    await on.waitForTimeout(500);
    assert.deepEqual(await state(), stopped);
    await on.context().close();
  });

  test('Stop after the output came, while its summary is being made: the summary says what Stop ended', async () => {
    const { on, users } = await usersOnOneProcessor();
    await summarise(Buffer.from('FR_AMR 12 HR_AMR 10\n'), null, on);
    await openUsers(on, users);
    const seen = await stopAfterOutput(on);
    assert.equal(seen.making, 'true');
    // While it is made the summary says so, beside the one it will replace.
    assert.equal(seen.status, `Not current: making the summary of the file users.txt, ${(users.length / 2 ** 20).toFixed(1)} MiB… The summary shown is of the text of Cases, 1 line.`);
    const state = () => on.$eval('#batch-summary', (s) => [s.dataset.current, s.querySelector('.summary-of').textContent]);
    const stopped = await state();
    assert.deepEqual(stopped, ['false', `Stopped: Stop ended the summary of the file users.txt, ${(users.length / 2 ** 20).toFixed(1)} MiB before its end. Not current: the summary shown is of the text of Cases, 1 line.`]);
    // The output is the run's, whole and current.
    assert.equal(await on.getAttribute('#batch-output', 'data-current'), 'true');
    await on.waitForTimeout(500);
    assert.deepEqual(await state(), stopped);
    await on.context().close();
  });

  test('in print the summary is on paper, light from a dark screen: chart, legend, changes, grid, verdicts, rejections, commands and the lines listed in full; no buttons, input or output', async () => {
    const on = await openPage(session.browser, { colorScheme: 'dark', errors: session.errors });
    await summarise(cases, 'cases.txt', on);
    await on.click('#batch-summary .bar[data-outcome="not_possible"]');
    await on.emulateMedia({ media: 'print' });
    const printed = await on.evaluate(() => {
      const shows = (element) => element !== null && element.getClientRects().length > 0;
      const summary = document.querySelector('#batch-summary');
      const parts = Object.fromEntries(
        ['.outcome-chart', '.summary-legend', '.change-table', '.pair-grid', '.summary-verdicts', '.summary-messages', '.summary-commands', '.case-list', '.summary-of'].map((s) => [s, shows(summary.querySelector(s))]),
      );
      const gone = Object.fromEntries(
        ['.batch-input', '.batch-output', '#batch-summary .part-overview .buttons', '#batch-summary figcaption .summary-pick-hint', '#map-section'].map((s) => [s, shows(document.querySelector(s))]),
      );
      const list = summary.querySelector('.case-list');
      const chartText = summary.querySelector('.outcome-chart text');
      const patternFill = summary.querySelector('.outcome-chart pattern rect');
      const swatch = summary.querySelector('.summary-legend .swatch');
      return {
        parts,
        gone,
        buttons: [...summary.querySelectorAll('button')].filter((b) => shows(b) && getComputedStyle(b).borderTopStyle !== 'none' && getComputedStyle(b).borderTopWidth !== '0px').length,
        listWhole: list.scrollHeight <= list.clientHeight + 1,
        listLines: list.querySelectorAll('.case-line').length,
        chartText: getComputedStyle(chartText).fill,
        background: getComputedStyle(document.documentElement).backgroundColor,
        pattern: getComputedStyle(patternFill).fill,
        swatchKept: getComputedStyle(swatch).printColorAdjust,
      };
    });
    assert.deepEqual(printed.parts, Object.fromEntries(Object.keys(printed.parts).map((k) => [k, true])));
    assert.deepEqual(printed.gone, Object.fromEntries(Object.keys(printed.gone).map((k) => [k, false])));
    assert.equal(printed.buttons, 0, 'a button drawn as one on paper');
    assert.ok(printed.listLines > 0 && printed.listWhole, 'the lines listed are cut by their scroll box');
    // Black text on white paper, the outcomes in their light colours.
    assert.deepEqual([printed.chartText, printed.background, printed.pattern], ['rgb(0, 0, 0)', 'rgb(255, 255, 255)', 'rgb(0, 114, 178)']);
    assert.equal(printed.swatchKept, 'exact');
    await on.pdf({ path: join(artifacts, 'summary-print.pdf'), format: 'A4' });
    await on.screenshot({ path: join(artifacts, 'summary-print.png'), fullPage: true });
    // Without a summary the batch is not printed at all.
    const none = await openPage(session.browser, { errors: session.errors });
    await none.emulateMedia({ media: 'print' });
    assert.equal(await none.evaluate(() => document.querySelector('#batch-section').getClientRects().length), 0);
    await none.context().close();
    await on.context().close();
  });

  test('at 390 px: a line listed and a replacement wrap between their fields only, and a table wider than the screen says it scrolls sideways', async () => {
    const on = await openPage(session.browser, { width: 390, height: 844, errors: session.errors });
    const wide = Buffer.from('UMTS_AMR ----x--- --x-x--x 7 y UMTS_AMR_2 x------- xxx-x--- 3 n\nFR_AMR --x-x-x- --x-x-x- 3 y HR_AMR ---x--x- ---x--x- 2 y\n');
    await summarise(Buffer.concat([wide, examples]), 'cases.txt', on);
    await on.click('#batch-summary .bar[data-outcome="not_possible"]');
    // Each word (a run of characters between blanks) of a line listed and
    // of a replacement, and the rows it takes on the screen.
    const lines = await on.$$eval('#batch-summary .case-line-text, #batch-summary .change-table td:nth-child(2)', (boxes) =>
      boxes.map((box) => {
        const rowsOf = (range) => new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.bottom))).size;
        const words = [];
        const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          for (const word of node.data.matchAll(/\S+/g)) {
            const range = document.createRange();
            range.setStart(node, word.index);
            range.setEnd(node, word.index + word[0].length);
            words.push([word[0], rowsOf(range)]);
          }
        }
        const whole = document.createRange();
        whole.selectNodeContents(box);
        return { text: box.textContent, words, rows: rowsOf(whole) };
      }),
    );
    assert.ok(lines.some((line) => line.rows > 1), 'no line listed and no replacement wraps at 390 px');
    // A share in the legend stays whole: "(20.7 %)" is not broken before its sign.
    const shares = await on.$$eval('#batch-summary .summary-legend li > span:last-child', (spans) =>
      spans.map((span) => {
        // The note after the count, without the blank before it.
        const range = document.createRange();
        range.setStart(span.lastChild, 1);
        range.setEnd(span.lastChild, span.lastChild.length);
        return [span.textContent, new Set([...range.getClientRects()].map((r) => Math.round(r.bottom))).size];
      }),
    );
    assert.deepEqual(shares.filter(([, rows]) => rows !== 1), []);
    const broken = lines.flatMap((line) => line.words.filter(([, rows]) => rows > 1).map(([word]) => `${word} of ${line.text}`));
    assert.deepEqual(broken, []);
    const cues = await on.$eval('#batch-summary', (summary) =>
      ['.part-pairs', '.part-changes'].map((part) => {
        const box = summary.querySelector(`${part} .grid-box`);
        return [part, box.scrollWidth > box.clientWidth + 1, !summary.querySelector(`${part} .scroll-cue`).hidden];
      }),
    );
    assert.deepEqual(cues, [
      ['.part-pairs', true, true],
      ['.part-changes', true, true],
    ]);
    // Wide enough, the cues go.
    await on.setViewportSize({ width: 1280, height: 844 });
    await on.waitForFunction(() => [...document.querySelectorAll('#batch-summary .scroll-cue')].every((cue) => cue.hidden));
    await on.context().close();
  });

  test('every mark to pick is named by what it lists: a change’s lines made better and worse too', async () => {
    await summarise(cases, 'cases.txt');
    const summary = JSON.parse(latin1(querySummary(cases)));
    const change = summary.changes.list.find((c) => c.replacement && c.better.count > 0);
    const what = `${change.side}: ${change.config} → ${change.replacement}`;
    const plural = (n) => `${n.toLocaleString('en-US')} line${n === 1 ? '' : 's'}`;
    for (const [way, entry] of [
      ['better', change.better],
      ['worse', change.worse],
    ]) {
      const button = page().getByRole('button', { name: `${what}: ${plural(entry.count)} made ${way}; list them`, exact: true });
      await button.click();
      assert.deepEqual((await listed()).lines, expected(cases, entry));
      assert.equal((await listed()).heading, `${what}: the lines made ${way}`);
    }
  });

  test('a second run drawn anew keeps the focus that was in the summary: on the same bar, else on its heading', async () => {
    const on = await openPage(session.browser, { errors: session.errors });
    await summarise(cases, 'cases.txt', on);
    // Run is pressed while the focus stays where it is, as a keyboard's
    // user leaves Run for the summary while the run goes on.
    const runAgain = async () => {
      await on.$eval('#batch-summary', (summary) => {
        summary.dataset.current = 'waiting';
      });
      await on.evaluate(() => [...document.querySelectorAll('.batch button')].find((b) => b.textContent === 'Run').click());
      await on.waitForFunction(() => document.querySelector('#batch-summary').dataset.current === 'true');
    };
    const focused = () => on.evaluate(() => {
      const at = document.activeElement;
      return at.closest('.bar') ? `bar ${at.closest('.bar').dataset.outcome}` : `${at.tagName} ${at.textContent.slice(0, 40)}`;
    });
    await on.focus('#batch-summary .bar[data-outcome="after_change"]');
    await runAgain();
    assert.equal(await focused(), 'bar after_change');
    await on.keyboard.press('Enter');
    await on.keyboard.press('Tab');
    assert.match(await focused(), /^BUTTON line \d+/);
    await runAgain();
    assert.equal(await focused(), 'H3 Summary');
    await on.context().close();
  });

  test('a million cases and more: the figures after the longest bar stay within the chart, in the page and in its SVG', async () => {
    const on = await openPage(session.browser, { errors: session.errors });
    await summarise(Buffer.from('FR_AMR 12 HR_AMR 10\n'.repeat(1_200_000)), 'million.txt', on);
    const ends = (doc) => [...doc.querySelectorAll('text')].map((t) => [t.textContent, t.getBBox().x + t.getBBox().width <= Number(t.ownerSVGElement.getAttribute('width'))]);
    const inPage = await on.$eval('#batch-summary .outcome-chart', (chart, f) => new Function('doc', `return (${f})(doc)`)(chart), ends.toString());
    assert.deepEqual(inPage.find(([text]) => text.startsWith('1,200,000')), ['1,200,000 (100.0 %)', true]);
    assert.deepEqual(inPage.filter(([, fits]) => !fits), []);
    const file = latin1(await downloadOf(on, () => on.click('text=Download the chart as SVG')));
    await on.goto(`data:image/svg+xml;base64,${Buffer.from(file, 'latin1').toString('base64')}`);
    assert.deepEqual((await on.evaluate((f) => new Function('doc', `return (${f})(doc)`)(document), ends.toString())).filter(([, fits]) => !fits), []);
    await on.context().close();
  });

  test('Stop during a JSON Lines run begun while the summary was being made ends both, and the summary says so', async () => {
    const { on, users } = await usersOnOneProcessor();
    await openUsers(on, users);
    const seen = await stopAfterOutput(on, { json: true });
    assert.deepEqual([seen.making, seen.json], ['true', 'Deciding every case…']);
    const state = () => on.$eval('#batch-summary', (s) => [s.dataset.making ?? 'not making', s.dataset.current, s.querySelector('.summary-of').textContent]);
    const size = `${(users.length / 2 ** 20).toFixed(1)} MiB`;
    assert.deepEqual(await state(), ['not making', 'false', `Stopped: Stop ended the summary of the file users.txt, ${size} before its end.`]);
    assert.match(await on.textContent('.batch-input .status'), /^Stopped: Stop ended the JSON Lines run/);
    await on.waitForTimeout(500);
    assert.deepEqual((await state())[0], 'not making');
    await on.context().close();
  });

  // The page's summary of 200,000 lines as people type them, median of
  // five: from the click on Run to the summary shown (the run in parts
  // beside it), and the engine's own time in its worker; against the
  // native `tfo-query summary` on the same file, median of five, where
  // TFO_NATIVE_QUERY names one (a release build), the page's time held to
  // at most three times it. A figure otherwise: the machines that run this
  // are shared.
  test('the summary of 200,000 lines (--users): its time against the native tfo-query summary', async () => {
    const made = spawnSync('python3', [join(sourceDir, 'bench/make_cases.py'), '200000', '--users'], { maxBuffer: 1 << 28 });
    assert.equal(made.status, 0, String(made.stderr));
    const input = made.stdout;
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const on = await openPage(session.browser, { errors: session.errors });
    const shown = [];
    const engine = [];
    for (let i = 0; i < 5; i += 1) {
      await on.$eval('#batch-summary', (summary) => {
        summary.dataset.current = 'waiting';
      });
      if (i === 0) {
        await on.getByLabel('Open a case file').setInputFiles({ name: 'users.txt', mimeType: 'text/plain', buffer: input });
        await on.waitForFunction(() => /users\.txt, .* as read/.test(document.querySelector('.batch-input .hint').textContent));
      }
      const started = await on.evaluate(() => performance.now());
      await on.click('button:text-is("Run")');
      await on.waitForFunction(() => document.querySelector('#batch-summary').dataset.current === 'true', null, { timeout: 120_000 });
      shown.push((await on.evaluate(() => performance.now())) - started);
      engine.push(Number(await on.getAttribute('#batch-summary', 'data-ms')));
    }
    await on.context().close();
    const figures = { pageShownMs: median(shown), pageEngineMs: median(engine), shownMs: shown, engineMs: engine };
    const native = process.env.TFO_NATIVE_QUERY;
    if (native) {
      const file = join(artifacts, 'users-200000.txt');
      writeFileSync(file, input);
      const times = [];
      for (let i = 0; i < 5; i += 1) {
        const from = process.hrtime.bigint();
        const result = spawnSync(native, ['summary', file], { maxBuffer: 1 << 26 });
        times.push(Number(process.hrtime.bigint() - from) / 1e6);
        assert.equal(result.status, 0, latin1(result.stderr));
      }
      Object.assign(figures, { nativeMs: median(times), nativeAllMs: times, ratio: median(shown) / median(times) });
    }
    writeFileSync(join(artifacts, 'summary-timing.json'), `${JSON.stringify(figures, null, 1)}\n`);
    if (figures.ratio !== undefined) assert.ok(figures.ratio <= 3, JSON.stringify(figures));
  });

  test('screenshots of the summary at 1280 and 390 px', async () => {
    const input = spawnSync('python3', [join(sourceDir, 'bench/make_cases.py'), '2000', '--users'], { maxBuffer: 1 << 26 }).stdout;
    for (const [width, height, file] of [
      [1280, 1700, 'page-summary.png'],
      [390, 2400, 'page-summary-phone.png'],
    ]) {
      const on = await openPage(session.browser, { width, height, errors: session.errors });
      await summarise(input, 'users.txt', on);
      await on.click('#batch-summary .bar[data-outcome="after_change"]');
      await on.$eval('#batch-summary', (summary) => summary.scrollIntoView({ block: 'start' }));
      await on.screenshot({ path: join(artifacts, file) });
      await on.context().close();
    }
  });
});
