// web/src/engine.js with tfo_engine.wasm against the console's own bytes:
// the examples, the end-to-end transcripts and the tables of preferred
// configurations. The module's path comes in TFO_ENGINE_WASM.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import { test } from 'node:test';

import { loadEngine } from '../src/engine.js';

const root = new URL('../../', import.meta.url);
const bytes = (path) => readFileSync(new URL(path, root));
const text = (path) => bytes(path).toString('latin1');
const latin1 = (array) => Buffer.from(array).toString('latin1');

const engine = await loadEngine(readFileSync(process.env.TFO_ENGINE_WASM));

const kPrompt = ' \nYour input, please; (e=exit h=help ;=comment):\n';
const kHead = '-'.repeat(69) + ' \n==> ';

// The configuration lines of the examples: neither comments nor commands.
const exampleLines = text('examples/cases.txt')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith(';') && line !== 'e');

test('a session on the examples prints exactly the expected output', () => {
  const session = engine.runSession(bytes('examples/cases.txt'));
  assert.equal(latin1(session.out), text('examples/cases.expected'));
  assert.equal(session.err.length, 0);
  assert.equal(latin1(session.combined), text('examples/cases.expected'));
  assert.equal(session.status, 0);
});

test('a session gives each transcript its output, errors and status', () => {
  const dir = 'tests/e2e/cases/';
  const names = readdirSync(new URL(dir, root))
    .filter((file) => file.endsWith('.in'))
    .map((file) => file.slice(0, -3));
  assert.ok(names.length > 10);
  const optional = (path, fallback) =>
    existsSync(new URL(path, root)) ? text(path) : fallback;
  for (const name of names) {
    const session = engine.runSession(bytes(`${dir}${name}.in`));
    assert.equal(latin1(session.out), text(`${dir}${name}.out`), name);
    assert.equal(latin1(session.err), optional(`${dir}${name}.err`, ''), name);
    assert.equal(session.status, Number(optional(`${dir}${name}.status`, '0')), name);
  }
});

test('a session tells where its dialogue ended and what it never read', () => {
  const cases = 'FR_AMR 12 HR_AMR 10\n'.repeat(3);
  for (const [input, end] of [
    [`${cases}e\nFR_AMR 1 FR_AMR 1\n\nx`, { exited: true, lines: 4, unreadLines: 3, unreadBytes: 20 }],
    [`${cases}; c\r\ne now\r\nh\r\n`, { exited: true, lines: 5, unreadLines: 1, unreadBytes: 3 }],
    [`${cases}e`, { exited: true, lines: 4, unreadLines: 0, unreadBytes: 0 }],
    [cases, { exited: false, lines: 3, unreadLines: 0, unreadBytes: 0 }],
    ['', { exited: false, lines: 0, unreadLines: 0, unreadBytes: 0 }],
  ]) {
    const session = engine.runSession(Buffer.from(input, 'latin1'));
    const { exited, lines, unreadLines, unreadBytes } = session.end;
    assert.deepEqual({ exited, lines, unreadLines, unreadBytes }, end, JSON.stringify(input));
    assert.equal(session.status, 0);
  }
  // Past a block of the reader: the rest is counted to the input's end.
  const many = Buffer.from(`${cases}e\n${'GSM_FR 1 GSM_FR 1\n'.repeat(20000)}`);
  const session = engine.runSession(many);
  assert.deepEqual([session.end.lines, session.end.unreadLines, session.end.unreadBytes], [4, 20000, 18 * 20000]);
  assert.ok(latin1(session.out).endsWith(' OK exit now\n' + '='.repeat(75) + '\nExiting TFO Quorveldane' + ' '.repeat(52) + '\n' + '='.repeat(75) + '\n'));
});

test('the combined stream keeps the order in which both were written', () => {
  const session = engine.runSession(bytes('tests/order/mixed.in'));
  assert.equal(latin1(session.combined), text('tests/order/mixed.both'));
  assert.ok(session.err.length > 0);
});

test('a session reports its progress as it reads', () => {
  const one = bytes('examples/cases.txt');
  const withoutExit = one.subarray(0, one.lastIndexOf('\ne\n') + 1);
  const copies = Math.ceil((5 * 64 * 1024) / withoutExit.length);
  const input = Buffer.concat(Array(copies).fill(withoutExit));
  const calls = [];
  const session = engine.runSession(input, (consumed, total) => calls.push([consumed, total]));
  assert.equal(session.status, 0);
  assert.ok(calls.length >= 5, `${calls.length} calls`);
  let last = 0;
  for (const [consumed, total] of calls) {
    assert.equal(total, input.length);
    assert.ok(consumed > last && consumed - last <= 64 * 1024, `${last} then ${consumed}`);
    last = consumed;
  }
  assert.equal(last, input.length);
  // Every case of every copy is answered.
  const answers = latin1(session.out).split(kHead).length - 1;
  assert.equal(answers, copies * exampleLines.length);
});

// The sets of the console's table, columns in its order, as 8-bit sets.
function tableSets(output) {
  const lines = output.split('\n');
  const head = lines.indexOf('\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS');
  assert.ok(head > 0, 'a table');
  const rows = [];
  for (let i = head + 1; lines[i] !== ' ' && lines[i] !== ''; ++i) rows.push(lines[i].split('\t'));
  const sets = Array(7).fill(0);
  rows.forEach((cells, row) => {
    const bit = rows.length - 1 - row;  // the highest mode first
    for (let column = 0; column < 7; ++column) {
      if (cells[column + 1] === 'x') sets[column] |= 1 << bit;
    }
  });
  return sets;
}

test('each example line gives the console bytes and the sets of its table', () => {
  const expected = text('examples/cases.expected');
  assert.ok(exampleLines.length > 20);
  let tables = 0;
  for (const line of exampleLines) {
    const c = engine.decideCase(line);
    assert.equal(c.accepted, true, line);
    assert.equal(c.errors, '', line);
    assert.ok(expected.includes(`${line}\n${c.output}${kPrompt}`), line);
    assert.ok(c.output.startsWith(kHead + c.verdict), line);
    assert.ok(
      ['immediate', 'immediate_then_change', 'after_change', 'not_possible'].includes(c.outcome),
      line,
    );
    // The head of the table: both types, MACS and OM.
    const lines = c.output.split('\n');
    const macs = lines.findIndex((l) => l.startsWith('\tMACS = '));
    if (macs < 0) continue;  // a pair without a table, such as two GSM types
    ++tables;
    const om = (on) => (on ? 'yes' : 'no');
    assert.deepEqual(
      lines.slice(macs - 1, macs + 2),
      [
        `\t${c.local.typeName.padEnd(11)}\t\t\t\t${c.distant.typeName.padEnd(11)}`,
        `\tMACS = ${c.local.MACS}\t\t\t\tMACS = ${c.distant.MACS}`,
        `\tOM   = ${om(c.local.OM)}\t\t\t\tOM   = ${om(c.distant.OM)}`,
      ],
      line,
    );
    assert.deepEqual(
      tableSets(c.output),
      [c.local.SCS, c.local.ACS, c.iACS, c.oACS, c.cSCS, c.distant.ACS, c.distant.SCS],
      line,
    );
  }
  assert.ok(tables > 20, `${tables} tables`);
});

test('a rejected line gives the console message and nothing else', () => {
  const rows = [
    // line, standard error of the console for it
    ['FR_AMR 16 HR_AMR 1', text('tests/e2e/cases/dialogue_rejected.err')],
    ['HR_AMR 6 FR_AMR 1', text('tests/e2e/cases/dialogue_rejected.err')],
    ['FR_AMR 1', '\x07\x07ERROR! This combination of parameters is not supported by this program\n'],
    ['FR_AMR 1 HR_AMR x------- x------- 1 n', '\x07\x07ERROR: Highest two AMR modes not allowed in distant HR_AMR:\n'],
    ['FR_AMR 1 FR_AMR-WB ---x-x-x ---x-x-x 3 n', '\x07\x07ERROR: distant Codec Type not allowed here\n'],
  ];
  for (const [line, errors] of rows) {
    const c = engine.decideCase(line);
    assert.equal(c.accepted, false, line);
    assert.equal(c.errors, errors, line);
    assert.equal(c.output, '', line);
    assert.equal(c.verdict, '', line);
    assert.equal(c.outcome, null, line);
  }
  // What the console takes in pieces is decided by its first piece; a line
  // feed in the line is refused with the library's own message.
  const long = engine.decideCase(`FR_AMR 1 FR_AMR 1${' '.repeat(300)}`);
  assert.equal(long.accepted, true);
  assert.equal(long.pieces, 2);
  const twoLines = engine.decideCase('FR_AMR 1 FR_AMR 1\nFR_AMR 1 FR_AMR 1');
  assert.equal(twoLines.accepted, false);
  assert.match(twoLines.errors, /^tfo: /);
});

test('verdicts, forms and sides of a few cases', () => {
  const rows = [
    // line, verdict name, outcome, form, local [type, name, ACS, SCS, MACS, OM, number], distant, iACS, oACS
    ['FR_AMR 1 FR_AMR 1', 'same_acs', 'immediate', 1, [1, 'FR_AMR', 0x95, 0x95, 4, false, 1], [1, 'FR_AMR', 0x95, 0x95, 4, false, 1], 0x95, 0x95],
    ['FR_AMR 0 FR_AMR 2', 'various_reasons', 'not_possible', 1, [1, 'FR_AMR', 0x01, 0x01, 1, false, 0], [1, 'FR_AMR', 0x04, 0x04, 1, false, 2], 0, 0],
    ['FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 4 y', 'optimisation_to_oACS', 'immediate_then_change', 2, [1, 'FR_AMR', 0x95, 0x95, 4, false, 1], [1, 'FR_AMR', 0x15, 0xff, 4, true, null], 0x15, 0x95],
    // '.' is an absent mode as well as '-'
    ['FR_AMR 12 FR_AMR x..x.x.x x.xxxxxx 4 n', 'various_reasons', 'not_possible', 2, [1, 'FR_AMR', 0x4d, 0x4d, 4, false, 12], [1, 'FR_AMR', 0x95, 0xbf, 4, false, null], 0x05, 0x05],
    ['FR_AMR x------x xxxxxxxx 2 y FR_AMR x----x-- x----x-- 2 n', 'change_to_oACS', 'after_change', 3, [1, 'FR_AMR', 0x81, 0xff, 2, true, null], [1, 'FR_AMR', 0x84, 0x84, 2, false, null], 0, 0x84],
    ['UMTS_AMR2 1 HR_AMR 1', 'fr_hr_matching', 'immediate', 1, [3, 'UMTS_AMR_2', 0x95, 0x95, 4, false, 1], [0, 'HR_AMR', 0x15, 0x15, 3, false, 1], 0x15, 0x15],
    ['UMTS_AMR_WB 5 FR_AMR_WB 0', 'wideband_no_modification', 'immediate', 1, [8, 'UMTS_AMR-WB', 0x17, 0x1f, 4, true, 5], [5, 'FR_AMR-WB', 0x07, 0x07, 3, false, 0], 0x07, 0x07],
    ['GSM_EFR 1 GSM_FR 7', 'not_possible', 'not_possible', 1, [9, 'GSM_EFR', 0, 0, 1, false, 1], [10, 'GSM_FR', 0, 0, 1, false, 7], 0, 0],
  ];
  const sideOf = ([type, typeName, ACS, SCS, MACS, OM, number]) =>
    ({ type, typeName, ACS, SCS, MACS, OM, given: number === null ? 'explicit' : 'number', number });
  for (const [line, verdictName, outcome, form, local, distant, iACS, oACS] of rows) {
    const c = engine.decideCase(line);
    assert.deepEqual([c.verdictName, c.outcome, c.form], [verdictName, outcome, form], line);
    assert.deepEqual(c.local, sideOf(local), line);
    assert.deepEqual(c.distant, sideOf(distant), line);
    assert.deepEqual([c.iACS, c.oACS], [iACS, oACS], line);
  }
  // A rejected line has the form its fields matched, and no verdict.
  const rejected = engine.decideCase('FR_AMR 16 HR_AMR x------- x------- 1 n');
  assert.deepEqual([rejected.accepted, rejected.verdictName, rejected.outcome, rejected.form], [false, null, null, 2]);
  assert.equal(engine.decideCase('FR_AMR 1').form, null);
});

test('the catalogue holds the twelve types and every preferred configuration', () => {
  const { types, amrModes, widebandModes } = engine.catalogue();
  const rows = [
    // name, family, explicit, maxMACS, accepted numbers, forbidden modes,
    // the other names a line may give it by
    ['HR_AMR', 'amr', true, 4, [0, 1, 2, 3, 4, 5, 8, 9, 10], 0xc0, []],
    ['FR_AMR', 'amr', true, 4, 16, 0, []],
    ['UMTS_AMR', 'amr', true, 8, 16, 0, []],
    ['UMTS_AMR_2', 'amr', true, 8, 16, 0, ['UMTS_AMR2']],
    ['OHR_AMR', 'amr', true, 4, 16, 0, []],
    ['FR_AMR-WB', 'wideband', false, 8, 2, 0, ['FR_AMR_WB']],
    ['OHR_AMR-WB', 'wideband', false, 8, 2, 0, ['OHR_AMR_WB']],
    ['OFR_AMR-WB', 'wideband', false, 8, 6, 0, ['OFR_AMR_WB']],
    ['UMTS_AMR-WB', 'wideband', false, 8, 6, 0, ['UMTS_AMR_WB']],
    ['GSM_EFR', 'gsm', true, 8, 16, 0, []],
    ['GSM_FR', 'gsm', true, 8, 16, 0, []],
    ['GSM_HR', 'gsm', true, 8, 16, 0, []],
  ];
  assert.equal(types.length, rows.length);
  rows.forEach(([name, family, explicit, maxMACS, numbers, forbidden, others], type) => {
    const t = types[type];
    if (typeof numbers === 'number') numbers = [...Array(numbers).keys()];
    assert.deepEqual(
      [t.type, t.name, t.family, t.explicit, t.maxMACS, t.preferred.map((p) => p.number), t.forbiddenModes, t.inputNames],
      [type, name, family, explicit, maxMACS, numbers, forbidden, [name, ...others]],
      name,
    );
    for (const other of others) {
      assert.deepEqual(engine.decideCase(`${other} ${numbers[0]} FR_AMR 1`).local.type, type, other);
    }
    for (const p of t.preferred) {
      // A configuration that may be modified supports more than it uses.
      const where = `${name} ${p.number}`;
      if (p.OM) assert.ok((p.ACS & p.SCS) === p.ACS && p.ACS !== p.SCS, where);
      else assert.equal(p.ACS, p.SCS, where);
      // The line that names it gives its side exactly these values.
      const c = engine.decideCase(`${name} ${p.number} FR_AMR 1`);
      assert.deepEqual(
        c.local,
        { type, typeName: name, ACS: p.ACS, SCS: p.SCS, MACS: p.MACS, OM: p.OM, given: 'number', number: p.number },
        where,
      );
    }
  });
  const config = (name, number) =>
    types.find((t) => t.name === name).preferred.find((p) => p.number === number);
  const values = ({ ACS, SCS, MACS, OM }) => [ACS, SCS, MACS, OM];
  assert.deepEqual(values(config('HR_AMR', 1)), [0x15, 0x15, 3, false]);
  assert.deepEqual(values(config('FR_AMR', 1)), [0x95, 0x95, 4, false]);
  assert.deepEqual(values(config('FR_AMR', 15)), [0xa5, 0xfd, 4, true]);
  assert.deepEqual(values(config('OHR_AMR-WB', 1)), [0x07, 0x07, 3, false]);
  assert.deepEqual(values(config('UMTS_AMR-WB', 5)), [0x17, 0x1f, 4, true]);
  assert.deepEqual(values(config('GSM_HR', 15)), [0, 0, 1, false]);
  assert.deepEqual(amrModes, ['4.75', '5.15', '5.90', '6.70', '7.40', '7.95', '10.2', '12.2']);
  assert.deepEqual(widebandModes, ['6.60', '8.85', '12.65', '15.85', '23.85']);
});

test('every call works first on a fresh engine, as the memory grows', async () => {
  const wasm = readFileSync(process.env.TFO_ENGINE_WASM);
  assert.equal((await loadEngine(wasm)).catalogue().types.length, 12);
  assert.equal((await loadEngine(wasm)).decideCase('FR_AMR 1 FR_AMR 1').outcome, 'immediate');
  const session = (await loadEngine(wasm)).runSession(bytes('examples/cases.txt'));
  assert.equal(latin1(session.out), text('examples/cases.expected'));
});

test('a failing progress callback leaves the engine usable', () => {
  assert.throws(
    () => engine.runSession(bytes('examples/cases.txt'), () => { throw new Error('stop'); }),
    /stop/,
  );
  const session = engine.runSession(bytes('examples/cases.txt'));
  assert.equal(latin1(session.out), text('examples/cases.expected'));
  assert.equal(engine.decideCase('FR_AMR 1 FR_AMR 1').outcome, 'immediate');
});

test('suggestions are better cases, each as its own line decides it', () => {
  const rank = ['immediate', 'immediate_then_change', 'after_change', 'not_possible'];
  const rows = [
    // line, how many suggestions at most
    ['FR_AMR 0 FR_AMR 2', 10],
    ['FR_AMR 12 FR_AMR x..x.x.x x.xxxxxx 4 n', 3],
    ['FR_AMR x------x xxxxxxxx 2 y FR_AMR x----x-- x----x-- 2 n', 5],
    ['UMTS_AMR 1 UMTS_AMR_2 1', 10],  // both numbers together
    ['OFR_AMR-WB 1 UMTS_AMR-WB 5', 2],
  ];
  for (const [line, limit] of rows) {
    const { outcome } = engine.decideCase(line);
    const s = engine.suggest(line, limit);
    assert.equal(s.accepted, true, line);
    assert.ok(s.list.length > 0 && s.list.length <= limit, `${line}: ${s.list.length}`);
    let previous = 0;
    for (const one of s.list) {
      const c = engine.decideCase(one.line);
      const where = `${line} -> ${one.line}`;
      assert.deepEqual([c.verdict, c.verdictName, c.outcome], [one.verdict, one.verdictName, one.outcome], where);
      assert.ok(rank.indexOf(one.outcome) < rank.indexOf(outcome), where);
      assert.ok(rank.indexOf(one.outcome) >= previous, `${where}: best first`);
      previous = rank.indexOf(one.outcome);
      assert.ok(one.change !== '' && one.changes > 0, where);
    }
  }
  // Without a limit, the library's default of ten.
  assert.equal(engine.suggest('FR_AMR 0 FR_AMR 2').list.length, 10);
  // None for a case at immediate TFO, and why; where the two types never
  // meet, one side takes another type with another number.
  const immediate = engine.suggest('FR_AMR 1 FR_AMR 1');
  assert.deepEqual(immediate.list, []);
  assert.equal(immediate.whyNone, 'the case already gives immediate TFO');
  const apart = engine.suggest('UMTS_AMR 3 FR_AMR 5');
  assert.equal(apart.whyNone, '');
  assert.deepEqual(
    apart.list.slice(0, 2).map((one) => [one.line, one.outcome, one.change]),
    [
      ['HR_AMR 5 FR_AMR 5', 'immediate', 'local type: UMTS_AMR \u2192 HR_AMR, number 3 \u2192 5'],
      ['FR_AMR 5 FR_AMR 5', 'immediate', 'local type: UMTS_AMR \u2192 FR_AMR, number 3 \u2192 5'],
    ],
  );
  assert.equal(engine.suggest('FR_AMR 0 FR_AMR 2').whyNone, '');
  // Two GSM types: either side takes the other's.
  assert.deepEqual(
    engine.suggest('GSM_EFR 1 GSM_FR 7').list.map((one) => [one.line, one.change]),
    [
      ['GSM_FR 1 GSM_FR 7', 'local type: GSM_EFR \u2192 GSM_FR, number 1'],
      ['GSM_EFR 1 GSM_EFR 7', 'distant type: GSM_FR \u2192 GSM_EFR, number 7'],
    ],
  );
  const rejected = engine.suggest('FR_AMR 16 HR_AMR 10');
  assert.equal(rejected.accepted, false);
  assert.equal(rejected.errors, engine.decideCase('FR_AMR 16 HR_AMR 10').errors);
  assert.deepEqual(rejected.list, []);
});

test('a typed line is read as the console reads it at its prompt: its command and reply, or its first piece decided', () => {
  const kPromptLine = `${kPrompt}\n`;
  // What the console's dialogue writes after the prompt that reads `line`,
  // up to its next prompt, and its standard error.
  const reply = (line) => {
    const session = engine.runSession(Buffer.from(`${line}\n`, 'latin1'));
    return { out: latin1(session.out).split(kPromptLine)[1], err: latin1(session.err) };
  };
  const exitBanner = reply('e').out.slice(' OK exit now\n'.length);
  const rows = [
    // line, command, what the reading's reply holds as the console writes it
    ['; a comment', 'comment', (r) => r.startsWith('; a comment\n')],
    ['h', 'help', (r) => r === reply('h').out],
    [' e  x', 'exit', (r) => r === ` OK exit now\n${exitBanner}`],
    [';x', null, (r) => r === ''],
  ];
  for (const [line, command, holds] of rows) {
    const reading = engine.readLine(line);
    assert.equal(reading.command, command, line);
    assert.equal(reading.pieces, 1, line);
    assert.ok(holds(reading.reply) && reply(line).out.startsWith(reading.reply), line);
  }
  const accepted = engine.readLine('GSM_FR 1 GSM_FR x-x-x-x- xxxxxxxx 9 y');
  assert.deepEqual(accepted.fields, ['GSM_FR', '1', 'GSM_FR', 'x-x-x-x-', 'xxxxxxxx', '9', 'y']);
  // A line of three pieces: the console decides the first and reads the
  // rest as lines of their own.
  const long = `FR_AMR 12 HR_AMR 10${' '.repeat(250)}FR_AMR 1 FR_AMR 1${' '.repeat(250)}x`;
  const reading = engine.readLine(long);
  assert.equal(reading.command, null);
  assert.equal(reading.pieces, 3);
  assert.equal(reading.firstPiece, long.slice(0, 254));
  const first = engine.decidePiece(reading.firstPiece);
  assert.equal(first.accepted, true);
  assert.equal(first.output, reply(long).out);
  // decideCase takes the line as the console reads it: by its first piece.
  const decided = engine.decideCase(long);
  assert.equal(decided.output, first.output);
  assert.equal(decided.pieces, reading.pieces);
  assert.ok(decided.note.startsWith(`The line has ${long.length} characters`), decided.note);
  assert.equal(engine.decideCase('FR_AMR 12 HR_AMR 10').note, '');
});
