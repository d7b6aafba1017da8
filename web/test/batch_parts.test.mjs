// The batch in parts (web/src/batch-parts.js) with tfo_engine.wasm: the
// parts' writes joined in order are the whole run's, both streams, their
// order and the status, wherever the input is cut. The module's path comes
// in TFO_ENGINE_WASM.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { partsAt, partsOf, runInParts } from '../src/batch-parts.js';
import { loadEngine } from '../src/engine.js';
import { bytesOf, runsOf } from '../src/written.js';

const engine = await loadEngine(readFileSync(process.env.TFO_ENGINE_WASM));
const latin1 = (array) => Buffer.from(array).toString('latin1');

// Workers as worker-client.js gives them, each running its part in this
// engine.
function workersFor(count) {
  return Array.from({ length: count }, () => {
    let kept = null;
    return {
      async runPart(part, start, onProgress) {
        kept = part;
        return engine.runPart(part, start, onProgress);
      },
      async runPartAgain(start) {
        return engine.runPart(kept, start);
      },
    };
  });
}

function assertSameRun(parts, whole, label) {
  for (const stream of [0, 1, 2]) {
    assert.equal(latin1(bytesOf(parts.written, stream)), latin1(bytesOf(whole.written, stream)), `${label}, stream ${stream}`);
    // As a download takes them: the writes that lie one after the other in a block, joined.
    const runs = runsOf(parts.written, stream);
    assert.ok(runs.every((run) => run.length > 0), label);
    assert.equal(latin1(Buffer.concat(runs)), latin1(bytesOf(whole.written, stream)), `${label}, runs of stream ${stream}`);
  }
  // The same writes on each stream in the same order: a rejection's text
  // between the same bytes of standard output.
  const turns = (written) => written.streams.filter((s, i) => i === 0 || s !== written.streams[i - 1]);
  assert.deepEqual(turns(parts.written), turns(whole.written), label);
  assert.equal(parts.status, whole.status, label);
  // Where the dialogue ended and what it left unread, as the whole run's
  // reader found it.
  const stop = ({ exited, lines, unreadLines, unreadBytes }) => ({ exited, lines, unreadLines, unreadBytes });
  assert.deepEqual(stop(parts.end), stop(whole.end), label);
}

const long = `FR_AMR 1 FR_AMR 1${' '.repeat(250)}; x`;
// Comments and exits near every cut, help, rejected lines, lines longer than
// a piece, CR LF, a carriage return at a piece's end, blank lines and a last
// line without its line feed.
const inputs = [
  'FR_AMR 12 HR_AMR 10\nbad line\nh\nGSM_FR 1 GSM_HR 1\n;\nUMTS_AMR 1 UMTS_AMR_2 11\n; two\nbad\nFR_AMR 3 FR_AMR 3',
  'GSM_EFR 1 GSM_EFR 1\r\n;c\r\nFR_AMR 5 HR_AMR 4\r\ne\r\nFR_AMR 1 FR_AMR 1\n; after the exit\n',
  `${long}\n${long}\r\n; c\n${'x'.repeat(253)}\r\nFR_AMR 2 FR_AMR 2\n${';'.repeat(254)}\nh\n${long}`,
  '\n\nFR_AMR 12 HR_AMR 10\n\n e\ne x\nFR_AMR 1 FR_AMR 1\n; late\nnonsense 1 2 3\ne\n',
];

test('two parts at every cut write what the whole run writes', async () => {
  for (const text of inputs) {
    const input = Buffer.from(text, 'latin1');
    const whole = engine.runSession(input);
    for (let cut = 0; cut <= input.length; cut += 1) {
      const parts = partsAt(engine, input, [cut]);
      const joined = await runInParts(workersFor(parts.length), parts);
      assertSameRun(joined, whole, `${JSON.stringify(text.slice(0, 30))} cut at ${cut}`);
    }
  }
});

test('many parts, empty ones among them, write what the whole run writes', async () => {
  for (const text of inputs) {
    const input = Buffer.from(text, 'latin1');
    const whole = engine.runSession(input);
    for (let step = 1; step < 60; step += 3) {
      const cuts = [];
      for (let cut = step; cut < input.length; cut += step) cuts.push(cut);
      // An empty part first, last and after every other one.
      const empty = input.subarray(0, 0);
      const parts = [empty, ...partsAt(engine, input, cuts).flatMap((part, i) => (i % 2 ? [part, empty] : [part])), empty];
      const joined = await runInParts(workersFor(parts.length), parts);
      assertSameRun(joined, whole, `${JSON.stringify(text.slice(0, 30))} every ${step} bytes`);
    }
  }
});

test('the examples in even parts; an exit leaves the parts after it out; a part is run again only after a comment', async () => {
  const examples = readFileSync(new URL('../../examples/cases.txt', import.meta.url));
  const whole = engine.runSession(examples);
  for (const count of [2, 3, 8, 40]) {
    const parts = partsOf(engine, examples, count);
    assert.ok(parts.every((part) => part.length > 0));
    const seen = [];
    const joined = await runInParts(workersFor(parts.length), parts, (consumed, total) => seen.push([consumed, total]));
    assertSameRun(joined, whole, `${count} parts`);
    // The example set ends with its exit command: every part counts; its
    // first line is a comment: every part after the first is run again.
    assert.equal(joined.ran, parts.length);
    assert.equal(joined.again, parts.length - 1);
    assert.deepEqual(seen.at(-1), [examples.length, examples.length]);
  }
  const lines = 'FR_AMR 1 FR_AMR 1\n'.repeat(100);
  for (const [text, ran, again] of [
    [`e\n${lines}`, 1, 0],
    [`${lines}${lines}`, 4, 0],
    [`${lines}${lines}; last\n`, 4, 0],
    [`${lines}; half\n${lines}e\n${lines}`, 3, 1],
  ]) {
    const input = Buffer.from(text);
    const parts = partsOf(engine, input, 4);
    const joined = await runInParts(workersFor(parts.length), parts);
    assertSameRun(joined, engine.runSession(input), text.slice(-20));
    assert.deepEqual([joined.ran, joined.again], [ran, again], text.slice(-20));
  }
});

test('a part begins only after a line feed, found within 64 KiB', () => {
  const at = (text) => engine.nextLineStart(Buffer.from(text, 'latin1'));
  assert.equal(at(''), -1);
  assert.equal(at('abc'), -1);
  assert.equal(at('ab\ncd\n'), 3);
  assert.equal(at('a\r\nb'), 3);
  assert.equal(at(`${'x'.repeat(300)}\n`), 301);
  assert.equal(at(`${'x'.repeat(64 * 1024)}\n`), -1);
  // No line start within reach: the cut is dropped, not made mid-line.
  const input = Buffer.from(`${'x'.repeat(70 * 1024)}\nFR_AMR 1 FR_AMR 1\n`);
  assert.deepEqual(partsAt(engine, input, [10]).map((part) => part.length), [input.length]);
});
