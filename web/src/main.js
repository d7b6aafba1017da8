// The page: the engine loaded from the page itself, then the builder with its
// result, the batch run and the map.

import { createAddress } from './address.js';
import { createBatch } from './batch.js';
import { createBuilder } from './builder.js';
import { byId, replace, h } from './dom.js';
import { loadPageEngine } from './load.js';
import { createMap } from './map.js';
import { createResult } from './result.js';
import { createSuggestionSearch } from './suggestion-search.js';

// The help text's example pair, decided when the page opens without a case
// in its address.
const FIRST_LINE = 'FR_AMR 12 HR_AMR 10';

async function main() {
  const status = byId('load-status');
  let loaded;
  try {
    loaded = await loadPageEngine();
  } catch (error) {
    status.textContent = `The engine could not be loaded: ${error.message}`;
    status.classList.add('error');
    return;
  }
  const { engine, startWorker, batchWorkers } = loaded;
  const catalogue = engine.catalogue();

  let builder = null;
  const address = createAddress({ onLine: (line) => line !== builder.line && builder.setLine(line) });
  // While the first case is decided under an address that names a section,
  // the address stays as it is.
  let keepAddress = false;
  const toAddress = (line) => keepAddress || address.replace(line);
  const result = createResult(byId('result'), {
    catalogue,
    onSuggestion(line) {
      address.push(line);
      builder.setLine(line);
      builder.focusLine();
    },
  });
  const search = createSuggestionSearch(startWorker);
  let first = true;
  builder = createBuilder(byId('builder'), {
    engine,
    catalogue,
    onCommand(reading, line) {
      toAddress(line);
      search.forget();
      result.showCommand(reading);
    },
    onResult(decision, line, reading) {
      toAddress(line);
      result.show(decision, null);
      // A long line's first piece is suggested for, as the engine takes it.
      search.find(line).then(
        (found) => {
          if (found) result.showSuggestions(decision, found.suggestions);
        },
        (error) => result.showSuggestions(decision, { accepted: true, list: [], whyNone: `the search failed (${error.message})` }),
      );
      if (first) {
        first = false;
        // Page load to the first verdict on screen, from the navigation's start.
        const ms = performance.now();
        document.documentElement.dataset.firstVerdictMs = ms.toFixed(1);
        performance.mark('tfo-first-verdict');
      }
    },
  });
  // A case opened from the map or from the batch's summary.
  const openCase = (line) => {
    address.push(line);
    builder.setLine(line);
    byId('builder-section').scrollIntoView({ block: 'start' });
    builder.focusLine();
  };
  createBatch(byId('batch'), { engine, startWorker, batchWorkers, onOpen: openCase });

  const map = createMap(byId('map'), { catalogue, engine, startWorker, onOpen: openCase });
  // Every section is there now: the address names one of them, or a case.
  const section = address.section;
  keepAddress = section !== null;
  builder.setLine(address.first ?? FIRST_LINE);
  keepAddress = false;
  status.textContent = '';
  status.hidden = true;
  if (section) address.show(section);
  document.documentElement.dataset.ready = 'true';
  await map.compute();
  document.documentElement.dataset.mapReady = 'true';
}

main().catch((error) => {
  const status = document.getElementById('load-status');
  if (status) replace(status, h('span', { text: `The page failed: ${error.message}` }));
});
