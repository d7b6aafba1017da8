// The builder's controls: they offer only what the chosen type allows, keep
// the ACS within the SCS and MACS, say what they changed, and whatever they
// build the console accepts; an explicit GSM side's controls match its line.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { pageSession, runConsole, typeLine } from './support.mjs';

const session = pageSession();

const side = (name) => `.side-${name}`;
const lineOf = () => session.page.inputValue('.line-box');

async function chooseType(name, type) {
  await session.page.selectOption(`${side(name)} .field select`, { label: type });
}
async function giveExplicitly(name) {
  await session.page.check(`${side(name)} input[value=explicit]`);
}
// The toggle of `mode` in the set (ACS or SCS) of a side.
function toggle(name, set, mode) {
  return session.page.locator(`${side(name)} fieldset.modes`, { hasText: `${set} —` }).locator('.toggle', { hasText: new RegExp(`^${mode.replace('.', '\\.')}$`) });
}
async function click(name, set, mode) {
  await toggle(name, set, mode).locator('label').click();
}
const checked = (name, set, mode) => toggle(name, set, mode).locator('input').isChecked();
const note = (name) => session.page.textContent(`${side(name)} .set-note`);

// Whether the console accepts each line: nothing on standard error.
function consoleAccepts(lines) {
  const { err } = runConsole(Buffer.from(`${lines.join('\n')}\n`, 'latin1'));
  assert.equal(err, '', `the console rejected one of:\n${lines.join('\n')}`);
}

describe('the builder', () => {
  test('an HR_AMR side offers no 12.2 or 10.2 and MACS up to 4; a type change drops what the new type forbids and says so', async () => {
    await typeLine(session.page, 'FR_AMR 12 FR_AMR -x-x-x-x -x-x-x-x 4 n');
    assert.equal(await checked('distant', 'ACS', '10.2'), true);
    await chooseType('distant', 'HR_AMR');
    for (const mode of ['12.2', '10.2']) {
      for (const set of ['ACS', 'SCS']) {
        assert.equal(await toggle('distant', set, mode).locator('input').isDisabled(), true, `${set} ${mode}`);
        assert.equal(await checked('distant', set, mode), false);
      }
    }
    const macs = await session.page.locator(`${side('distant')} .macs-om select option`).allTextContents();
    assert.equal(Math.max(...macs.map(Number)), 4);
    assert.match(await note('distant'), /HR_AMR takes no 10\.2: dropped/);
    assert.equal(await lineOf(), 'FR_AMR 12 HR_AMR ---x-x-x ---x-x-x 4 n');
    consoleAccepts([await lineOf()]);
  });

  test('an ACS tick puts the mode into the SCS and raises MACS up to the type’s limit; an SCS untick takes it out of the ACS; the last ACS mode stays', async () => {
    await typeLine(session.page, 'FR_AMR 12 FR_AMR -------x -------x 1 n');
    await click('distant', 'ACS', '5.90');
    assert.equal(await checked('distant', 'SCS', '5.90'), true);
    assert.match(await note('distant'), /put into the SCS too.*MACS raised to 2/);
    assert.equal(await lineOf(), 'FR_AMR 12 FR_AMR -----x-x -----x-x 2 n');
    await click('distant', 'ACS', '6.70');
    await click('distant', 'ACS', '7.40');
    // A fifth ACS mode for FR_AMR, whose MACS is at most 4: refused.
    await click('distant', 'ACS', '7.95');
    assert.match(await note('distant'), /at most 4 modes/);
    assert.equal(await checked('distant', 'ACS', '7.95'), false);
    assert.equal(await lineOf(), 'FR_AMR 12 FR_AMR ---xxx-x ---xxx-x 4 n');
    await click('distant', 'SCS', '7.40');
    assert.equal(await checked('distant', 'ACS', '7.40'), false);
    assert.match(await note('distant'), /taken out of the ACS too/);
    for (const mode of ['6.70', '5.90']) await click('distant', 'ACS', mode);
    await click('distant', 'ACS', '4.75');
    assert.match(await note('distant'), /only mode/);
    assert.equal(await checked('distant', 'ACS', '4.75'), true);
    consoleAccepts([await lineOf()]);
  });

  test('whatever a walk through the controls builds, the console accepts', async () => {
    // A fixed walk of random choices (a small linear congruential generator),
    // so that a failure repeats.
    let seed = 20;
    const next = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return Math.floor(seed / 65536) % n;
    };
    const types = await session.page.locator(`${side('local')} .field select option`).allTextContents();
    const lines = new Set();
    for (let step = 0; step < 120; step += 1) {
      const name = next(2) ? 'distant' : 'local';
      const action = next(6);
      if (action === 0) await chooseType(name, types[next(types.length)]);
      else if (action === 1) {
        const radio = session.page.locator(`${side(name)} input[value=${next(4) ? 'explicit' : 'preferred'}]`);
        if (await radio.isEnabled()) await radio.check();
      } else if (action === 2 && (await session.page.isVisible(`${side(name)} .preferred`))) {
        const options = await session.page.locator(`${side(name)} .preferred option`).evaluateAll((o) => o.map((x) => x.value));
        await session.page.selectOption(`${side(name)} .preferred select`, options[next(options.length)]);
      } else if (action === 3 && (await session.page.isVisible(`${side(name)} .macs-om`))) {
        const options = await session.page.locator(`${side(name)} .macs-om option`).evaluateAll((o) => o.map((x) => x.value));
        await session.page.selectOption(`${side(name)} .macs-om select`, options[next(options.length)]);
      } else if (action >= 4 && (await session.page.isVisible(`${side(name)} fieldset.modes`))) {
        const enabled = session.page.locator(`${side(name)} fieldset.modes .toggle:has(input:enabled) label`);
        const count = await enabled.count();
        if (count > 0) await enabled.nth(next(count)).click();
      }
      lines.add(await lineOf());
    }
    assert.ok(lines.size > 30, `${lines.size} lines`);
    assert.ok([...lines].some((line) => line.split(' ').length === 10), 'both sides explicit at some point');
    consoleAccepts([...lines]);
  });

  test('an explicit GSM side shows the line’s fields, which the controls keep', async () => {
    await typeLine(session.page, 'GSM_FR 1 GSM_FR x-x-x-x- xxxxxxxx 9 y');
    assert.equal(await session.page.isVisible(`${side('distant')} fieldset.modes`), false);
    assert.equal(await session.page.isVisible(`${side('distant')} .macs-om`), false);
    assert.match(await session.page.textContent(`${side('distant')} .explicit > p.note`), /“x-x-x-x- xxxxxxxx 9 y”.*MACS 1 and OM n/);
    await session.page.selectOption(`${side('local')} .preferred select`, '3');
    assert.equal(await lineOf(), 'GSM_FR 3 GSM_FR x-x-x-x- xxxxxxxx 9 y');
  });
});
