// axe-core in the page, color-contrast among its rules, at 1280 and 390 px,
// light and dark, in the page's main states: first view, a decision with
// suggestions, a rejected line, a batch run done, its summary with the
// cases of a bar listed, the map focused; and then in print. No
// violations.

import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';

import { examples, launch, openPage, typeLine } from './support.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const errors = [];

const STATES = [
  ['first view', async () => {}],
  ['a decision with suggestions', async (page) => {
    await typeLine(page, 'FR_AMR 1 HR_AMR 3');
    await page.waitForSelector('#what-would-work button.suggestion');
  }],
  ['a rejected line', async (page) => {
    await typeLine(page, 'FR_AMR 16 HR_AMR 10');
  }],
  ['batch done', async (page) => {
    await page.getByLabel('Open a case file').setInputFiles({ name: 'cases.txt', mimeType: 'text/plain', buffer: examples });
    await page.waitForFunction(() => document.querySelector('.batch-input .hint').textContent.includes('cases.txt, '));
    await page.click('button:text-is("Run")');
    await page.waitForFunction(() => document.querySelector('#batch-output').dataset.current === 'true' && document.querySelector('#batch-output').dataset.shown === 'all');
  }],
  ['batch summary, the cases of a bar listed', async (page) => {
    await page.waitForFunction(() => document.querySelector('#batch-summary').dataset.current === 'true');
    await page.click('#batch-summary .bar[data-outcome="not_possible"]');
    await page.waitForSelector('#batch-summary .case-line');
  }],
  ['map focused', async (page) => {
    await page.waitForSelector('html[data-map-ready="true"]');
    await page.focus('#map-grid');
    await page.keyboard.press('ArrowRight');
  }],
];

async function violations(page) {
  await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(() =>
    window.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] }, resultTypes: ['violations', 'incomplete'] }),
  );
  // A name on an element that may not have one is left "to review" where
  // the element has text: a screen reader may read the text instead.
  const prohibited = result.incomplete.filter((v) => v.id === 'aria-prohibited-attr');
  return [...result.violations, ...prohibited].map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join('; ')}`);
}

describe('axe-core', () => {
  test('finds no violations in any main state, at 1280 and 390 px, light and dark, and in print', async (t) => {
    const browser = await launch();
    const report = [];
    for (const width of [1280, 390]) {
      for (const colorScheme of ['light', 'dark']) {
        const page = await openPage(browser, { width, height: 800, colorScheme, bypassCSP: true, errors });
        for (const [name, reach] of STATES) {
          await reach(page);
          const found = await violations(page);
          report.push(`${width} px, ${colorScheme}, ${name}: ${found.length ? found.join(' | ') : 'none'}`);
        }
        // On paper: the case and the batch's summary with the lines of a bar listed.
        await page.emulateMedia({ media: 'print' });
        const printed = await violations(page);
        report.push(`${width} px, ${colorScheme}, in print: ${printed.length ? printed.join(' | ') : 'none'}`);
        await page.emulateMedia({ media: 'screen' });
        await page.context().close();
      }
    }
    await browser.close();
    for (const line of report) t.diagnostic(line);
    assert.deepEqual(errors, []);
    assert.deepEqual(report.filter((line) => !line.endsWith(': none')), []);
  });
});
