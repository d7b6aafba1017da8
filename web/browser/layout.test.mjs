// The page at its edges, 390 and 1280 px wide: the scroll cues follow every
// result, the console's pane is as wide as its lines or says it scrolls,
// suggested lines wrap between fields only; the map keeps its headings and
// its information box in view, its hover box in the window, and on a touch
// screen a first tap inspects a cell and a second opens it.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launch, openPage, typeLine } from './support.mjs';

let browser = null;
const errors = [];
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
  assert.deepEqual(errors, []);
});

const open = (options) => openPage(browser, { errors, ...options });
const hidden = (page, id) => page.evaluate((id) => document.getElementById(id).hidden, id);
const mapReady = (page) => page.waitForSelector('html[data-map-ready="true"]');

async function filter(page, local, distant) {
  await page.selectOption('#map select >> nth=0', { label: local });
  await page.selectOption('#map select >> nth=1', { label: distant });
}

// Where an element lies in the window.
const rect = (page, selector) =>
  page.$eval(selector, (element) => {
    const { top, bottom, left, right } = element.getBoundingClientRect();
    return { top, bottom, left, right };
  });

describe('the result at its edges', () => {
  test('at 390 px the modes table’s cue follows every result: a wide table, a rejected line, h', async () => {
    const page = await open({ width: 390, height: 800 });
    for (const [line, shown] of [
      ['FR_AMR 12 HR_AMR 10', true],
      ['FR_AMR 16 HR_AMR 10', false],
      ['UMTS_AMR 1 UMTS_AMR_2 11', true],
      ['h', false],
      ['FR_AMR 12 HR_AMR 10', true],
      ['GSM_FR 1 GSM_HR 1', false],
    ]) {
      await typeLine(page, line);
      const wide = await page.$eval('#grid-box', (box) => box.scrollWidth > box.clientWidth + 1);
      assert.equal(wide, shown, `${line}: the table is ${wide ? '' : 'not '}wider than the screen`);
      assert.equal(!(await hidden(page, 'scroll-cue')), shown, line);
    }
    await page.context().close();
  });

  test('the console’s pane holds its lines at 1280 px; narrower, a cue says it scrolls', async () => {
    for (const width of [1280, 1000, 390]) {
      const page = await open({ width, height: 800 });
      for (const line of ['FR_AMR 12 HR_AMR 10', 'FR_AMR 16 HR_AMR 10', 'UMTS_AMR_2 ------x- -----xx- 2 n FR_AMR 1', 'FR_AMR --x-x-x- --x-x-x- 3 y HR_AMR ---x--x- ---x--x- 2 y']) {
        await typeLine(page, line);
        await page.waitForSelector('#what-would-work[data-state="done"]');
        const wide = await page.$eval('#console-text', (pre) => pre.scrollWidth > pre.clientWidth + 1);
        // Wide enough, and not at the cost of the modes table beside it.
        if (width === 1280) assert.deepEqual([wide, await hidden(page, 'scroll-cue')], [false, true], `${line} at 1280 px`);
        assert.equal(!(await hidden(page, 'console-cue')), wide, `${line} at ${width} px`);
      }
      await page.context().close();
    }
  });

  test('a suggested line wraps between its fields only, never inside a mode set', async () => {
    const page = await open({ width: 390, height: 800 });
    await typeLine(page, 'FR_AMR --x-x-x- --x-x-x- 3 y HR_AMR ---x--x- ---x--x- 2 y');
    await page.waitForSelector('#what-would-work[data-state="done"]');
    const lines = await page.$$eval('#what-would-work .suggestion-line', (codes) =>
      codes.map((code) => ({
        text: code.textContent,
        wrap: getComputedStyle(code).overflowWrap,
        fields: [...code.querySelectorAll('.line-field')].map((field) => [field.textContent, field.getClientRects().length]),
        overflows: code.closest('li').scrollWidth > code.closest('li').clientWidth + 1,
        lines: (() => {
          const range = document.createRange();
          range.selectNodeContents(code);
          return new Set([...range.getClientRects()].map((r) => Math.round(r.bottom))).size;
        })(),
      })),
    );
    assert.ok(lines.some((line) => line.fields.some(([text]) => /^[x-]{8}$/.test(text))), 'a suggestion with a mode set');
    // At this width some wrap: between fields.
    assert.ok(lines.some((line) => line.lines > 1), JSON.stringify(lines.map((line) => line.lines)));
    for (const line of lines) {
      assert.notEqual(line.wrap, 'anywhere', line.text);
      assert.equal(line.fields.map(([text]) => text).join(' '), line.text);
      for (const [text, boxes] of line.fields) assert.equal(boxes, 1, `${text} of ${line.text} broken`);
      assert.equal(line.overflows, false, line.text);
    }
    await page.context().close();
  });
});

describe('the map at its edges', () => {
  test('at 1280 px a focused lower cell, its information box and the headings are all in view', async () => {
    const page = await open({ width: 1280, height: 800 });
    await mapReady(page);
    await page.focus('#map-grid');
    for (let i = 0; i < 8; i += 1) await page.keyboard.press('PageDown');
    for (let i = 0; i < 30; i += 1) await page.keyboard.press('ArrowRight');
    const view = await page.evaluate(() => {
      const box = (element) => element.getBoundingClientRect();
      const cell = box(document.querySelector('#map-grid .cell.active'));
      const corner = box(document.querySelector('#map-grid .corner'));
      const scroller = box(document.querySelector('.map-scroller'));
      const info = box(document.getElementById('map-info'));
      const inWindow = (r) => r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;
      // The headings stay at the grid box's top edge (inside its padding)
      // while it is scrolled down, the corner over where they meet.
      const heading = box(document.querySelector('#map-grid .band-col'));
      const numbers = box(document.querySelector('#map-grid .number-col'));
      const rows = [...document.querySelectorAll('#map-grid .number-row')].map(box);
      return {
        cell: inWindow(cell) && cell.top >= corner.bottom - 1 && cell.left >= corner.right - 1 && cell.bottom <= scroller.bottom,
        info: inWindow(info),
        beside: info.left >= scroller.right - 1,
        scrolled: document.querySelector('.map-scroller').scrollTop > 0,
        heading: heading.top >= scroller.top && heading.top <= scroller.top + 12 && Math.abs(corner.bottom - numbers.bottom) <= 1,
        row: rows.some((r) => r.top >= corner.bottom - 1 && r.bottom <= scroller.bottom && Math.abs(r.top - cell.top) <= 1),
      };
    });
    assert.deepEqual(view, { cell: true, info: true, beside: true, scrolled: true, heading: true, row: true });
    assert.match(await page.textContent('#map-info'), / — /);
    await page.context().close();
  });

  test('at 390 px the information box is docked under the grid, whole or saying that it scrolls; the labels stay in view scrolled sideways', async () => {
    const page = await open({ width: 390, height: 800 });
    await mapReady(page);
    await filter(page, 'UMTS_AMR', 'UMTS_AMR_2');
    await page.focus('#map-grid');
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowRight', 'ArrowRight']) await page.keyboard.press(key);
    for (const height of [800, 560]) {
      await page.setViewportSize({ width: 390, height });
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowLeft');
      const box = await page.$eval('#map-info', (info) => ({
        cut: info.scrollHeight - info.clientHeight,
        text: info.textContent,
        cue: !info.parentElement.querySelector('.map-info-cue').hidden,
      }));
      assert.match(box.text, /^UMTS_AMR 2 UMTS_AMR_2 3 — [^]+\nWhy: .+\nWhat would work: /);
      // Whole on a phone's screen; on a shorter one it says that it scrolls.
      if (height === 800) assert.ok(box.cut <= 1, `${box.cut} px cut`);
      assert.equal(box.cue, box.cut > 1, `${height} px high: ${box.cut} px cut`);
    }
    await page.setViewportSize({ width: 390, height: 800 });
    await filter(page, 'All types', 'All types');
    await page.focus('#map-grid');
    for (let i = 0; i < 60; i += 1) await page.keyboard.press('ArrowRight');
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('PageDown');
    const view = await page.evaluate(() => {
      const box = (element) => element.getBoundingClientRect();
      const scroller = document.querySelector('.map-scroller');
      const s = box(scroller);
      const cell = box(document.querySelector('#map-grid .cell.active'));
      const info = box(document.getElementById('map-info'));
      const visible = (r) => r.right > s.left && r.left < s.right && r.bottom > s.top && r.top < s.bottom;
      const seen = (selector) => [...document.querySelectorAll(selector)].some((e) => visible(box(e)) && box(e).left >= s.left - 1);
      return {
        sideways: scroller.scrollLeft > 0,
        rowLabels: seen('#map-grid .band-row') && seen('#map-grid .number-row'),
        columnLabels: seen('#map-grid .band-col') && seen('#map-grid .number-col'),
        cell: cell.top >= 0 && cell.bottom <= info.top + 1 && cell.right <= innerWidth,
        docked: info.top >= s.bottom - 1 && info.bottom <= innerHeight,
      };
    });
    assert.deepEqual(view, { sideways: true, rowLabels: true, columnLabels: true, cell: true, docked: true }, JSON.stringify(await page.evaluate(() => [document.querySelector('.map-scroller').getBoundingClientRect(), document.querySelector('#map-grid .cell.active').getBoundingClientRect(), document.getElementById('map-info').getBoundingClientRect()])));
    await page.context().close();
  });

  test('the hover box stays inside the window, near every edge', async () => {
    for (const width of [1280, 390]) {
      const page = await open({ width, height: 700 });
      await mapReady(page);
      // The map's cells are laid out only once the section is near the
      // screen, a frame after it scrolled there, and the section may take
      // another height then: wait until some are shown, scrolling to the
      // grid again while none is.
      const found = await page.waitForFunction(() => {
        const all = [...document.querySelectorAll('#map-grid .cell')];
        const s = document.querySelector('.map-scroller').getBoundingClientRect();
        const shown = all.map((c, i) => [i, c.getBoundingClientRect()]).filter(([, r]) => r.width > 0 && r.left >= s.left && r.right <= Math.min(s.right, innerWidth) && r.top >= Math.max(s.top, 0) && r.bottom <= Math.min(s.bottom, innerHeight));
        if (shown.length === 0) {
          document.querySelector('#map-grid').scrollIntoView({ block: 'nearest' });
          return null;
        }
        const at = (pick) => shown.reduce((best, c) => (pick(c[1]) > pick(best[1]) ? c : best))[0];
        return [at((r) => r.right + r.bottom), at((r) => r.right - r.top), at((r) => -r.left + r.bottom), at((r) => -r.left - r.top)];
      });
      const cells = await found.jsonValue();
      for (const index of cells) {
        const cell = page.locator('#map-grid .cell').nth(index);
        await cell.hover();
        const b = await cell.boundingBox();
        await page.mouse.move(b.x + b.width / 2 + 1, b.y + b.height / 2);
        const tip = await rect(page, '.tooltip');
        const size = await page.evaluate(() => [innerWidth, innerHeight]);
        assert.ok(tip.left >= 0 && tip.top >= 0 && tip.right <= size[0] && tip.bottom <= size[1], `${width} px, cell ${index}: ${JSON.stringify(tip)}`);
      }
      await page.context().close();
    }
  });

  test('on a touch screen a first tap inspects a cell, a second opens it', async () => {
    const page = await open({ width: 390, height: 800, touch: true });
    await mapReady(page);
    await filter(page, 'FR_AMR', 'HR_AMR');
    const before = await page.inputValue('.line-box');
    const cell = page.locator('#map-grid .cell').nth(12);
    await cell.tap();
    const inspected = await page.textContent('#map-info');
    assert.match(inspected, /^FR_AMR \d+ HR_AMR \d+ — /);
    assert.equal(await page.inputValue('.line-box'), before);
    assert.equal(await page.locator('.tooltip').isVisible(), false);
    // Another cell first: inspected, not opened.
    await page.locator('#map-grid .cell').nth(13).tap();
    assert.equal(await page.inputValue('.line-box'), before);
    await cell.tap();
    assert.equal(await page.inputValue('.line-box'), before);
    await cell.tap();
    assert.equal(await page.inputValue('.line-box'), inspected.split(' — ')[0]);
    await page.context().close();
  });
});
