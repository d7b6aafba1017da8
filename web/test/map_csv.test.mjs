// The map's CSV as the page makes it (its axis from the engine's catalogue,
// every cell decided by web/src/engine.js over tfo_engine.wasm, the rows as
// its download writes them) against `tfo-query map`: the same bytes. The
// module's path comes in TFO_ENGINE_WASM, tfo-query's launcher in TFO_QUERY.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { loadEngine } from '../src/engine.js';
import { axisEntries, cellResult, cellText, mapCsv, mapLine } from '../src/map.js';

test('the page and tfo-query download the same map', async () => {
  const engine = await loadEngine(readFileSync(process.env.TFO_ENGINE_WASM));
  const entries = axisEntries(engine.catalogue());
  const lines = entries.flatMap((local) => entries.map((distant) => mapLine(local, distant)));
  const page = mapCsv(lines, lines.map((line) => cellResult(engine.decideCase(line))));
  const query = execFileSync(process.env.TFO_QUERY, ['map'], { maxBuffer: 1 << 26 }).toString('utf8');
  assert.equal(lines.length, entries.length * entries.length);
  assert.ok(lines.length > 8000, `${lines.length} cells`);
  assert.equal(query.split('\r\n')[0], 'line,verdict,outcome');
  assert.equal(query, page);
});

test('a cell says why by the step that decided its verdict', async () => {
  const engine = await loadEngine(readFileSync(process.env.TFO_ENGINE_WASM));
  const rows = [
    // line, the words of the deciding step, where it is not the one before the verdict
    ['OFR_AMR-WB 3 UMTS_AMR-WB 5', 'is the greater, so the local side modifies'],
    ['OFR_AMR-WB 1 UMTS_AMR-WB 0', 'only the local side may modify'],
    ['FR_AMR-WB 0 UMTS_AMR-WB 5', 'a wideband pair with a side of fixed configuration'],
    ['UMTS_AMR 2 UMTS_AMR_2 4', 'the local ACS 5.90 and the distant ACS 7.40 have no mode in common'],
    ['FR_AMR 12 HR_AMR 10', 'FR-HR matching holds'],
  ];
  for (const [line, words] of rows) {
    const c = engine.decideCase(line);
    assert.ok(c.explanation[c.decidingStep].includes(words), `${line}: ${c.explanation[c.decidingStep]}`);
    const why = cellText(engine, line, (id) => id)
      .split('\n')
      .find((part) => part.startsWith('Why: '));
    assert.equal(why, `Why: ${c.explanation[c.decidingStep]}`, line);
  }
  assert.equal(engine.decideCase('FR_AMR 1').decidingStep, null);
});
