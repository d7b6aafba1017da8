// Every case in the address: a link opens its case, deciding replaces the
// address, and a suggestion or a map cell loaded makes a history entry that
// Back returns from.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { consoleReply, openPage, pageSession, typeLine } from './support.mjs';

const session = pageSession();
const state = () =>
  session.page.evaluate(() => ({
    line: document.querySelector('.line-box').value,
    hash: location.hash,
    entries: history.length,
    console: document.querySelector('#console-text').textContent,
  }));

describe('the address', () => {
  test('tfo.html#line opens that case on the first load, as the console decides it', async () => {
    const errors = [];
    const page = await openPage(session.browser, { hash: 'FR_AMR%201%20FR_AMR%203', errors });
    assert.equal(await page.inputValue('.line-box'), 'FR_AMR 1 FR_AMR 3');
    assert.equal(await page.textContent('#console-text'), consoleReply(['FR_AMR 1 FR_AMR 3']).reply);
    await page.context().close();
    assert.deepEqual(errors, []);
  });

  test('typing replaces the address; a suggestion or a map cell pushes an entry that Back returns from', async () => {
    const page = session.page;
    await typeLine(page, 'FR_AMR 1 HR_AMR 3');
    const typed = await state();
    assert.equal(typed.hash, '#FR_AMR%201%20HR_AMR%203');
    await page.type('.line-box', ' ');
    await typeLine(page, 'FR_AMR 1 HR_AMR 4');
    assert.equal((await state()).entries, typed.entries, 'no entry per keystroke');

    const suggestion = page.locator('#what-would-work button.suggestion').first();
    const chosen = await suggestion.getAttribute('data-line');
    await suggestion.click();
    const loaded = await state();
    assert.equal(loaded.line, chosen);
    assert.equal(loaded.hash, `#${encodeURIComponent(chosen)}`);
    assert.equal(loaded.entries, typed.entries + 1);
    await page.goBack();
    await page.waitForFunction(() => document.querySelector('.line-box').value === 'FR_AMR 1 HR_AMR 4');
    assert.equal((await state()).console, consoleReply(['FR_AMR 1 HR_AMR 4']).reply);

    await page.waitForSelector('html[data-map-ready="true"]');
    await page.locator('#map-grid .cell').nth(5).click();
    const cell = await state();
    assert.notEqual(cell.line, 'FR_AMR 1 HR_AMR 4');
    assert.equal(cell.hash, `#${encodeURIComponent(cell.line)}`);
    await page.goBack();
    await page.waitForFunction(() => document.querySelector('.line-box').value === 'FR_AMR 1 HR_AMR 4');
  });

  test('an address naming a section scrolls to it, opens the first case and stays as it is', async () => {
    const errors = [];
    const { reply } = consoleReply(['FR_AMR 12 HR_AMR 10']);
    for (const id of ['verdict', 'why', 'batch-section', 'map-section', 'what-would-work']) {
      const page = await openPage(session.browser, { hash: id, errors, height: 600 });
      const seen = await page.evaluate((id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        return { hash: location.hash, top: box.top, bottom: box.bottom, height: innerHeight, scrolled: scrollY, focused: document.activeElement.id };
      }, id);
      assert.equal(seen.hash, `#${id}`, id);
      assert.equal(await page.inputValue('.line-box'), 'FR_AMR 12 HR_AMR 10', id);
      assert.equal(await page.textContent('#console-text'), reply, id);
      // At the top of the window, or as near as the page's end lets it.
      assert.ok(seen.top >= -1 && seen.top < seen.height && seen.bottom > 0, `${id}: ${JSON.stringify(seen)}`);
      assert.ok(seen.scrolled > 0, `${id}: ${JSON.stringify(seen)}`);
      assert.equal(seen.focused, id);
      await page.context().close();
    }
    assert.deepEqual(errors, []);
  });

  test('the section links scroll without taking the case out of the address', async () => {
    const page = session.page;
    await typeLine(page, 'FR_AMR 12 HR_AMR 10');
    await page.click('nav a[href="#map-section"]');
    assert.equal((await state()).hash, '#FR_AMR%2012%20HR_AMR%2010');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'map-section');
  });
});
