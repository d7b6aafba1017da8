// The page on a phone, in a dark scheme and in print; its glossary; control
// characters without special fonts; the absent mark's contrast, computed from
// the styles. Screenshots go into the artifacts.

import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { artifacts, openPage, pageSession, typeLine } from './support.mjs';

const session = pageSession();

// The contrast ratio of the absent mark against what lies behind it: the
// first ancestor with a background colour.
function absentContrast(page) {
  return page.evaluate(() => {
    const rgb = (text) => text.match(/[\d.]+/g).map(Number);
    const luminance = ([r, g, b]) => {
      const channel = (v) => {
        const c = v / 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      };
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const mark = document.querySelector('#modes-grid td.mark:not(.present)');
    let behind = mark;
    while (behind && (getComputedStyle(behind).backgroundColor === 'rgba(0, 0, 0, 0)' || rgb(getComputedStyle(behind).backgroundColor)[3] === 0)) {
      behind = behind.parentElement;
    }
    const fore = luminance(rgb(getComputedStyle(mark).color));
    const back = luminance(rgb(getComputedStyle(behind ?? document.documentElement).backgroundColor));
    return { text: mark.textContent, ratio: (Math.max(fore, back) + 0.05) / (Math.min(fore, back) + 0.05) };
  });
}

describe('the page in other media', () => {
  test('the absent mark has 4.5:1 at least, light and dark', async () => {
    for (const colorScheme of ['light', 'dark']) {
      const page = await openPage(session.browser, { colorScheme });
      const { text, ratio } = await absentContrast(page);
      assert.equal(text, '·');
      assert.ok(ratio >= 4.5, `${colorScheme}: ${ratio.toFixed(2)}:1`);
      await page.screenshot({ path: join(artifacts, `first-view-${colorScheme}.png`) });
      await page.context().close();
    }
  });

  test('a dark preference gives a dark page', async () => {
    const page = await openPage(session.browser, { colorScheme: 'dark' });
    const [r, g, b] = (await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor)).match(/\d+/g).map(Number);
    assert.ok(r + g + b < 3 * 64, `background rgb(${r}, ${g}, ${b})`);
    await page.context().close();
  });

  test('at 390 px the table of modes fits or scrolls in a focusable, labelled region with a cue', async () => {
    const page = await openPage(session.browser, { width: 390, height: 844 });
    await typeLine(page, 'UMTS_AMR_2 1 UMTS_AMR_2 3');
    const region = await page.evaluate(() => {
      const box = document.getElementById('grid-box');
      return {
        overflows: box.scrollWidth > box.clientWidth + 1,
        tabIndex: box.tabIndex,
        role: box.getAttribute('role'),
        name: box.getAttribute('aria-label'),
        cue: !document.getElementById('scroll-cue').hidden,
        pageOverflows: document.documentElement.scrollWidth > window.innerWidth + 1,
      };
    });
    assert.equal(region.pageOverflows, false, 'the page itself scrolls sideways');
    if (region.overflows) assert.deepEqual([region.tabIndex, region.role, Boolean(region.name), region.cue], [0, 'region', true, true]);
    await page.evaluate(() => document.getElementById('verdict').scrollIntoView({ block: 'start' }));
    await page.screenshot({ path: join(artifacts, 'phone.png'), fullPage: false });
    await page.context().close();
  });

  test('print shows the case, verdict, table, Why and What would work, and no batch or map', async () => {
    const page = await openPage(session.browser);
    await typeLine(page, 'FR_AMR 1 HR_AMR 3');
    await page.emulateMedia({ media: 'print' });
    const visible = await page.evaluate(() =>
      Object.fromEntries(
        ['.line-box', '#verdict', '#modes-grid', '#why', '#what-would-work', '#batch-section', '#map-section', '.sides', '#map-grid'].map((selector) => {
          const element = document.querySelector(selector);
          return [selector, element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden'];
        }),
      ),
    );
    assert.deepEqual(visible, {
      '.line-box': true, '#verdict': true, '#modes-grid': true, '#why': true, '#what-would-work': true,
      '#batch-section': false, '#map-section': false, '.sides': false, '#map-grid': false,
    });
    await page.screenshot({ path: join(artifacts, 'print-preview.png'), fullPage: true });
    await page.context().close();
  });

  test('the glossary opens by keyboard and names every term', async () => {
    const page = session.page;
    await page.focus('#glossary summary');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.getElementById('glossary').open), true);
    const terms = await page.locator('#glossary dt').allTextContents();
    assert.deepEqual(terms, ['local', 'distant', 'ACS', 'SCS', 'MACS', 'OM', 'iACS', 'oACS', 'cSCS']);
  });

  test('control characters are caret text in a named span, not control pictures', async () => {
    const page = session.page;
    await typeLine(page, 'FR_AMR 16 HR_AMR 10');
    const shown = await page.evaluate(() => ({
      text: document.getElementById('console-text').textContent,
      spans: [...document.querySelectorAll('#console-text span.control')].map((s) => [s.textContent, s.getAttribute('role'), s.getAttribute('aria-label')]),
    }));
    // Named as an image: a plain span may carry no name.
    assert.deepEqual(shown.spans, [['^G', 'img', 'BEL'], ['^G', 'img', 'BEL']]);
    assert.doesNotMatch(shown.text, /[\u2400-\u2426]/);
  });
});
