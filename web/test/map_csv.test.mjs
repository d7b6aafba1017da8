// The map's CSV as the page makes it (its axis from the engine's catalogue,
// every cell decided by web/src/engine.js over tfo_engine.wasm, the rows as
// its download writes them) against `tfo-query map`: the same bytes. The
// module's path comes in TFO_ENGINE_WASM, tfo-query's launcher in TFO_QUERY.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { loadEngine } from '../src/engine.js';
import { axisEntries, cellResult, mapCsv, mapLine } from '../src/map.js';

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
