// The map: its information box shows all of its text and takes the
// keyboard; the CSV holds what the filters show and says so; each outcome
// has a pattern besides its colour; the grid's focus outline is whole.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { downloadOf, pageSession } from './support.mjs';

const session = pageSession();

async function filter(local, distant) {
  await session.page.selectOption('#map select >> nth=0', { label: local });
  await session.page.selectOption('#map select >> nth=1', { label: distant });
}

describe('the map', () => {
  test('the information box of a UMTS_AMR cell shows its Why and What would work whole, and the keyboard reaches it', async () => {
    const page = session.page;
    await page.waitForSelector('html[data-map-ready="true"]');
    await filter('UMTS_AMR', 'UMTS_AMR_2');
    // To the grid by the keyboard, from the box before it, to a cell a few
    // rows and columns in.
    await page.focus('#map-info');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'map-grid');
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowRight', 'ArrowRight']) await page.keyboard.press(key);
    const box = await page.evaluate(() => {
      const info = document.getElementById('map-info');
      return { text: info.textContent, cut: info.scrollHeight - info.clientHeight, tabIndex: info.tabIndex, role: info.getAttribute('role'), name: info.getAttribute('aria-label') };
    });
    assert.match(box.text, /^UMTS_AMR 2 UMTS_AMR_2 3 — /);
    assert.match(box.text, /\nWhy: .+\nWhat would work: /);
    assert.ok(box.cut <= 1, `${box.cut} px of the text cut off`);
    assert.deepEqual([box.tabIndex, box.role, Boolean(box.name)], [0, 'region', true]);

    // The grid's focus outline lies inside the scroller, so nothing of it is
    // clipped.
    const outline = await page.evaluate(() => {
      const grid = document.getElementById('map-grid');
      const style = getComputedStyle(grid);
      const reach = parseFloat(style.outlineWidth) + parseFloat(style.outlineOffset);
      const g = grid.getBoundingClientRect();
      const scroller = grid.parentElement;
      const s = scroller.getBoundingClientRect();
      return { style: style.outlineStyle, reach, inside: g.left - reach >= s.left && g.top - reach >= s.top && g.right + reach <= s.left + scroller.clientWidth && g.bottom + reach <= s.top + scroller.clientHeight };
    });
    assert.notEqual(outline.style, 'none');
    assert.ok(outline.reach > 0 && outline.inside, JSON.stringify(outline));
  });

  test('the CSV holds the cells the filters show, and its button says so', async () => {
    const page = session.page;
    await filter('FR_AMR', 'HR_AMR');
    const button = page.locator('#map button', { hasText: 'Download the map as CSV' });
    assert.match(await button.textContent(), /the 144 cells the filters show/);
    const rows = (await downloadOf(page, () => button.click())).toString('utf8').trimEnd().split('\r\n');
    assert.equal(rows.length, 1 + 16 * 9);
    assert.ok(rows.slice(1).every((row) => /^FR_AMR \d+ HR_AMR \d+,/.test(row)), rows[1]);
    await filter('All types', 'All types');
    assert.match(await button.textContent(), /all 8,464 cells/);
  });

  test('each outcome has its own pattern besides its colour', async () => {
    const patterns = await session.page.locator('#map-legend .swatch').evaluateAll((swatches) =>
      swatches.map((s) => [s.className, getComputedStyle(s).backgroundImage]),
    );
    const outcomes = patterns.filter(([name]) => !name.includes('rejected'));
    assert.equal(outcomes.length, 4);
    assert.equal(new Set(outcomes.map(([, image]) => image)).size, 4, JSON.stringify(outcomes));
  });
});
