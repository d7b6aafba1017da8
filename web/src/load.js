// Loading the engine: its bytes are inline in the page (build.mjs puts
// tfo_engine.wasm in as base64), compiled once here; the compiled module
// serves the page's own engine and is handed to every worker.

import engineBytes from 'tfo:engine-wasm';
import { loadEngine } from './engine.js';
import { startWorker } from './worker-client.js';

export async function loadPageEngine() {
  if (typeof WebAssembly !== 'object') throw new Error('this browser has no WebAssembly');
  const module = await WebAssembly.compile(engineBytes);
  const engine = await loadEngine(module);
  return {
    engine,
    module,
    bytes: engineBytes.length,
    startWorker: () => startWorker(module),
  };
}
