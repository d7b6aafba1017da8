// The summary's numbers as the page reads them from the engine's summary
// object (a small object written here by hand, in the engine's form): the
// outcomes and their shares, the type-pair grid, where a case is, the CSV,
// and the lines' texts taken from the input as the console's reader cuts
// them.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { lineTexts } from '../src/input-lines.js';
import { summaryCsv } from '../src/summary-csv.js';
import { dialogueEnd, outcomeRows, percent, refText, typePairGrid } from '../src/summary-model.js';

const ref = (line, piece = 1) => ({ file: 0, line, piece });
const list = (lines) => ({ count: lines.length, first: lines.map((l) => ref(l)), more: 0 });

// Six lines: three cases, a rejected line, a comment, an exit at line 6 and
// two lines after it never read.
const summary = {
  files: [{ name: 'cases.txt', lines: 6, ended: ref(6), unread_lines: 2, unread_bytes: 30 }],
  lines: 6,
  cases: 3,
  by_outcome: [
    { outcome: 'immediate', ...list([1, 3]) },
    { outcome: 'immediate_then_change', ...list([]) },
    { outcome: 'after_change', ...list([]) },
    { outcome: 'not_possible', ...list([4]) },
  ],
  by_verdict: [
    { verdict_name: 'tfo_possible', verdict: 'TFO possible, "now"', outcome: 'immediate', ...list([1, 3]) },
    { verdict_name: 'no_tfo', verdict: 'No TFO', outcome: 'not_possible', ...list([4]) },
  ],
  by_type_pair: [
    { local: 'FR_AMR', distant: 'FR_AMR', outcomes: [1, 0, 0, 0], ...list([1]) },
    { local: 'FR_AMR', distant: 'HR_AMR', outcomes: [1, 0, 0, 0], ...list([3]) },
    { local: 'HR_AMR', distant: 'GSM_EFR', outcomes: [0, 0, 0, 1], ...list([4]) },
  ],
  rejected: { ...list([2]), by_message: [{ message: 'line, with a comma', ...list([2]) }] },
  commands: { comments: 1, help: 0, exit: 1 },
  changes: {
    bounded: false,
    bound: null,
    list: [
      {
        side: 'local',
        config: 'HR_AMR 1',
        cases: 1,
        short: 1,
        replacement: 'FR_AMR 1',
        change: 'local: HR_AMR 1 → FR_AMR 1',
        before: [0, 0, 0, 1],
        after: [0, 0, 1, 0],
        better: list([4]),
        worse: list([]),
        judged: 1,
        distinct: 1,
      },
    ],
  },
};

test('the outcomes come in their order with their shares of the cases', () => {
  assert.deepEqual(
    outcomeRows(summary).map((row) => [row.id, row.count, row.percent, row.list.first.map((r) => r.line)]),
    [
      ['immediate', 2, '66.7', [1, 3]],
      ['immediate_then_change', 0, '0.0', []],
      ['after_change', 0, '0.0', []],
      ['not_possible', 1, '33.3', [4]],
    ],
  );
  assert.equal(percent(0, 0), '0.0');
  assert.equal(percent(1, 8), '12.5');
});

test('the grid holds the local types down and the distant types across, each pair in its cell', () => {
  const { rows, cols, cells } = typePairGrid(summary);
  assert.deepEqual(rows, ['FR_AMR', 'HR_AMR']);
  assert.deepEqual(cols, ['FR_AMR', 'HR_AMR', 'GSM_EFR']);
  assert.deepEqual(
    cells.map((row) => row.map((cell) => cell && cell.count)),
    [
      [1, 1, null],
      [null, null, 1],
    ],
  );
});

test('a case is named by its line, its piece after the first, and its file where there are several', () => {
  const two = { ...summary, files: [summary.files[0], { ...summary.files[0], name: 'more.txt' }] };
  for (const [of, at, words] of [
    [summary, ref(12), 'line 12'],
    [summary, ref(12, 2), 'line 12, piece 2'],
    [two, { file: 1, line: 3, piece: 1 }, 'more.txt, line 3'],
  ]) {
    assert.equal(refText(of, at), words);
  }
  assert.deepEqual(dialogueEnd(summary), { file: 'cases.txt', line: 6, unreadLines: 2, unreadBytes: 30 });
  assert.equal(dialogueEnd({ ...summary, files: [{ ...summary.files[0], ended: null }] }), null);
});

test('the CSV has a row for every number, quoted where a field needs it', () => {
  const csv = summaryCsv(summary);
  // UTF-8 said by its byte order mark, for a spreadsheet to read the arrows.
  assert.deepEqual([...Buffer.from(csv).subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  const rows = csv.slice(1).split('\r\n');
  assert.equal(rows.at(-1), '');
  assert.equal(rows[0], 'section,name,text,outcome,count,percent');
  for (const row of [
    'file,cases.txt,lines,,6,',
    'file,cases.txt,unread_lines,,2,',
    'file,cases.txt,ended_line,,6,',
    'outcome,immediate,Immediate TFO,immediate,2,66.7',
    'outcome,not_possible,TFO not possible,not_possible,1,33.3',
    'verdict,tfo_possible,"TFO possible, ""now""",immediate,2,66.7',
    'type_pair,HR_AMR GSM_EFR,,not_possible,1,100.0',
    'type_pair,HR_AMR GSM_EFR,,immediate,0,0.0',
    'rejected,,"line, with a comma",,1,16.7',
    'command,comments,,,1,',
    'command,exit,,,1,',
    'change_before,local: HR_AMR 1,local: HR_AMR 1 → FR_AMR 1,not_possible,1,100.0',
    'change_after,local: HR_AMR 1,local: HR_AMR 1 → FR_AMR 1,after_change,1,100.0',
    'change_better,local: HR_AMR 1,local: HR_AMR 1 → FR_AMR 1,,1,',
    'change_worse,local: HR_AMR 1,local: HR_AMR 1 → FR_AMR 1,,0,',
  ]) {
    assert.ok(rows.includes(row), `no row ${row}`);
  }
  // Four outcomes for each pair and for each change's before and after.
  assert.equal(rows.filter((row) => row.startsWith('type_pair,')).length, 12);
  assert.equal(rows.filter((row) => row.startsWith('changes_bounded')).length, 0);
  const bounded = summaryCsv({ ...summary, changes: { ...summary.changes, bounded: true, bound: 'the 500 most frequent partners' } });
  assert.ok(bounded.includes('\r\nchanges_bounded,,the 500 most frequent partners,,,\r\n'));
});

test('a file name that a spreadsheet would take for a formula stays a text', () => {
  for (const [name, cell] of [
    ['=HYPERLINK("x")', '"\'=HYPERLINK(""x"")"'],
    ['+1', "'+1"],
    ['-cases.txt', "'-cases.txt"],
    ['@sum', "'@sum"],
    ['\tcases', "'\tcases"],
    ['cases-1.txt', 'cases-1.txt'],
  ]) {
    const csv = summaryCsv({ ...summary, files: [{ ...summary.files[0], name }] });
    assert.ok(csv.includes(`\r\nfile,${cell},lines,,6,\r\n`), `${name}: ${csv.slice(0, 200)}`);
  }
});

test('a line’s text is the input’s, its line end dropped and a long line cut in the reader’s pieces', () => {
  const long = `FR_AMR 12 ${'x'.repeat(300)}`;
  const input = Buffer.from(`FR_AMR 12 HR_AMR 10\r\n; a comment\n${long}\nlast without a line end`, 'latin1');
  assert.deepEqual(lineTexts(input, [ref(1), ref(3), ref(3, 2), ref(2), ref(4), ref(9)]), [
    'FR_AMR 12 HR_AMR 10',
    long.slice(0, 254),
    long.slice(254),
    '; a comment',
    'last without a line end',
    '',
  ]);
  // A piece that is the line feed alone is an empty line.
  const exact = 'y'.repeat(254);
  assert.deepEqual(lineTexts(Buffer.from(`${exact}\n`, 'latin1'), [ref(1, 1), ref(1, 2)]), [exact, '']);
});

// The engine's summary, as the page's worker makes it, against
// `tfo-query summary --json` on the same standard input.
test('the engine’s summary is what tfo-query summary --json writes, without its line end', async () => {
  const { loadEngine } = await import('../src/engine.js');
  const { readFileSync } = await import('node:fs');
  const { spawnSync } = await import('node:child_process');
  const engine = await loadEngine(readFileSync(process.env.TFO_ENGINE_WASM));
  const examples = readFileSync(new URL('../../examples/cases.txt', import.meta.url));
  const lines = (n) => 'FR_AMR 12 HR_AMR 10\r\n'.repeat(n);
  for (const input of [
    examples,
    Buffer.from(`${lines(3)}; a comment\nh\nFR_AMR 16 HR_AMR 10\n${'GSM_EFR 1 FR_AMR 1 '.repeat(20)}\ne\n${lines(2)}`, 'latin1'),
    // More than one part of the feed, a line across the cut.
    Buffer.from(lines(60_000), 'latin1'),
    Buffer.alloc(0),
  ]) {
    const query = spawnSync(process.env.TFO_QUERY, ['summary', '--json'], { input, maxBuffer: 1 << 26 });
    assert.equal(query.status, 0, String(query.stderr));
    assert.equal(Buffer.from(engine.summary(input, '-')).toString('latin1') + '\n', query.stdout.toString('latin1'));
  }
});
