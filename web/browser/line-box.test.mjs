// The line box against the console: a typed line is a command, a
// configuration line decided, or one the console rejects, as the console
// takes it at its prompt; a rejected line says what to change; a line
// longer than one piece has its first piece decided.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { consoleReply, pageSession, typeLine } from './support.mjs';

const session = pageSession();

const BEL_PICTURE_FREE = (text) => text.replace(/\^G/g, '\x07');

async function shown() {
  return session.page.evaluate(() => ({
    status: document.querySelector('.line-status').textContent,
    verdict: document.querySelector('#verdict').textContent,
    console: document.querySelector('#console-text').textContent,
    why: !document.querySelector('#why').hidden,
    line: document.querySelector('.line-box').value,
  }));
}

describe('the line box', () => {
  test('a comment, h and e are the console’s commands, not rejected lines; the controls keep the case', async () => {
    await typeLine(session.page, 'FR_AMR 12 HR_AMR 10');
    const before = await session.page.locator('.side-local select').first().inputValue();
    const rows = [
      // The console reads on after a comment without a prompt: its echo
      // comes first in what follows.
      { line: '; a comment line', verdict: /comment/, status: /echoes it, and from then on every line/, first: true },
      { line: 'h', verdict: /help/, status: /help text/ },
      { line: '  e  ', verdict: /exit/, status: /ends the dialogue/ },
    ];
    for (const row of rows) {
      await typeLine(session.page, row.line);
      const s = await shown();
      assert.match(s.verdict, row.verdict, row.line);
      assert.match(s.status, row.status, row.line);
      assert.doesNotMatch(`${s.verdict} ${s.status}`, /rejects/, row.line);
      assert.equal(s.why, false, row.line);
      // What the console writes in reply, before its next prompt (for e:
      // the end of the dialogue).
      const { reply } = consoleReply([row.line]);
      if (row.first) assert.ok(reply.startsWith(`${row.line}\n`) && s.console === `${row.line}\n`, row.line);
      else assert.equal(s.console, reply, row.line);
      assert.equal(await session.page.locator('.side-local select').first().inputValue(), before);
    }
  });

  test('a rejected line shows the console’s message and what to change in the controls’ words', async () => {
    const rows = [
      { line: 'FR_AMR 16 HR_AMR 10', advice: /FR_AMR has no preferred configuration 16; Preferred configuration offers 0–15/ },
      { line: 'FR_AMR 1 HR_AMR xx------ xx------ 2 n', advice: /HR_AMR.*MACS from 1 to 4.*no 12\.2 or 10\.2/ },
      { line: 'FR_AMR 1 UMTS_AMR-WB --xxxxxx --xxxxxx 2 n', advice: /UMTS_AMR-WB is given by a preferred configuration number only/ },
      { line: 'FR_AMR 1 XX_AMR 1', advice: /no codec type “XX_AMR”/ },
      { line: 'FR_AMR', advice: /three forms/ },
    ];
    for (const row of rows) {
      await typeLine(session.page, row.line);
      const s = await shown();
      const { err } = consoleReply([row.line]);
      assert.ok(err.length > 0, row.line);
      assert.equal(BEL_PICTURE_FREE(s.console), err, row.line);
      assert.match(s.verdict, /rejects/, row.line);
      assert.match(s.status, row.advice, row.line);
    }
  });

  test('a line over 253 characters: the first piece decided as the console decides it, with a note', async () => {
    const line = `FR_AMR 12 HR_AMR 10${' '.repeat(240)}FR_AMR 1 FR_AMR 1`;
    await typeLine(session.page, line);
    const s = await shown();
    const { parts } = consoleReply([line]);
    // The first piece's case, then a prompt, then the rest read as a line.
    assert.equal(s.console, parts[1]);
    // The engine's note, in the words tfo-query writes.
    assert.ok(
      s.status.startsWith(
        `The line has ${line.length} characters, more than the console reads at once: it reads them in 2 pieces of at most 254 characters, ` +
          'the line end counted, and takes each as a line of its own; here the first piece is taken, as the console takes it.',
      ),
      s.status,
    );
    assert.match(s.verdict, /FR-HR Matching/);
  });
});
