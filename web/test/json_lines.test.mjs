// The batch's JSON Lines as the page makes them (web/src/engine.js over
// tfo_engine.wasm) against `tfo-query json` on the same input: the same
// bytes, and each object the engine's answer for its line. The module's path
// comes in TFO_ENGINE_WASM, tfo-query's launcher in TFO_QUERY.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { test } from 'node:test';

import { loadEngine } from '../src/engine.js';

const root = new URL('../../', import.meta.url);
const bytes = (path) => readFileSync(new URL(path, root));
const engine = await loadEngine(readFileSync(process.env.TFO_ENGINE_WASM));

function query(input) {
  const run = spawnSync(process.env.TFO_QUERY, ['json'], { input, maxBuffer: 1 << 28 });
  if (run.error) throw run.error;
  return { out: run.stdout, err: run.stderr, status: run.status };
}

const inputs = [
  ['examples/cases.txt', bytes('examples/cases.txt')],
  // Comments, help, carriage returns, a line in pieces, hostile bytes, and
  // lines after the exit command that nobody reads.
  [
    'hostile',
    Buffer.concat([
      Buffer.from('; a comment\nh\nFR_AMR 12 HR_AMR 10\r\n', 'latin1'),
      Buffer.from(`FR_AMR 1 FR_AMR 1${' '.repeat(300)}x\n`, 'latin1'),
      Buffer.from([0x46, 0x52, 0x00, 0x80, 0xff, 0x22, 0x5c, 0x0a]),
      Buffer.from('"<b>" 1 FR_AMR 1\nFR_AMR 12 FR_AMR x..x.x.x x.xxxxxx 4 n\ne\nFR_AMR 1 FR_AMR 1\n', 'latin1'),
    ]),
  ],
  ...readdirSync(new URL('tests/e2e/cases/', root))
    .filter((name) => name.endsWith('.in'))
    .map((name) => [name, bytes(`tests/e2e/cases/${name}`)]),
];

test('the engine writes the JSON Lines of tfo-query json, byte for byte', () => {
  for (const [name, input] of inputs) {
    const page = engine.jsonLines(input);
    const reference = query(input);
    assert.equal(page.status, reference.status, name);
    assert.equal(Buffer.from(page.out).toString('latin1'), reference.out.toString('latin1'), name);
    assert.equal(page.err.length, 0, name);
  }
});

test('each object is the engine’s answer for its line', () => {
  const lines = Buffer.from(engine.jsonLines(bytes('examples/cases.txt')).out).toString('utf8').split('\n');
  assert.equal(lines.pop(), '');
  const cases = bytes('examples/cases.txt')
    .toString('latin1')
    .split('\n')
    .map((text, i) => [i + 1, text])
    .filter(([, text]) => text !== '' && !text.startsWith(';') && text !== 'e');
  assert.equal(lines.length, cases.length);
  lines.forEach((line, i) => {
    const object = JSON.parse(line);
    const [number, text] = cases[i];
    const c = engine.decideCase(text);
    assert.deepEqual(
      [object.line, object.piece, object.text, object.accepted, object.verdict, object.verdict_name, object.outcome, object.form],
      [number, 1, text, true, c.verdict.trimEnd(), c.verdictName, c.outcome, c.form],
      text,
    );
    assert.deepEqual(object.steps, c.explanation, text);
    assert.deepEqual([object.local.given, object.local.number], [c.local.given, c.local.number], text);
  });
});

// A line over 253 characters: the engine takes its first piece as the
// console reads it, and so do tfo-query explain, suggest and json --suggest;
// the note the page shows is the one tfo-query writes.
test('a long line gets the same answer from the engine and from tfo-query', () => {
  const ask = (args, input = '') => {
    const run = spawnSync(process.env.TFO_QUERY, args, { input, maxBuffer: 1 << 24 });
    if (run.error) throw run.error;
    return { out: run.stdout.toString('utf8'), err: run.stderr.toString('utf8'), status: run.status };
  };
  const rows = [
    [`FR_AMR 1 FR_AMR 3${' '.repeat(240)}FR_AMR 1 FR_AMR 1`, 2],
    ['x'.repeat(600), 3],
  ];
  for (const [line, pieces] of rows) {
    const c = engine.decideCase(line);
    assert.equal(c.pieces, pieces, line);
    assert.match(c.note, new RegExp(`^The line has ${line.length} characters, .* in ${pieces} pieces `), line);
    const explained = ask(['explain', '--json', line]);
    assert.ok(explained.err.startsWith(`tfo-query: ${c.note}\n`), explained.err);
    const object = JSON.parse(explained.out);
    assert.deepEqual([object.text, object.accepted, object.verdict_name, object.steps], [line.slice(0, 254), c.accepted, c.accepted ? c.verdictName : null, c.accepted ? c.explanation : null], line);
    const suggested = engine.suggest(line, 3);
    const fromQuery = JSON.parse(ask(['suggest', '--json', '--limit', '3', line]).out).suggestions;
    const fromJson = JSON.parse(ask(['json', '--suggest', '--limit', '3'], `${line}\n`).out.split('\n')[0]).suggestions;
    const lines = c.accepted ? suggested.list.map((s) => s.line) : null;
    assert.deepEqual(fromQuery && fromQuery.map((s) => s.line), lines, line);
    assert.deepEqual(fromJson && fromJson.map((s) => s.line), lines, line);
  }
});
