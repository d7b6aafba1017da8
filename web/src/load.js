// Loading the engine: its bytes are inline in the page (build.mjs puts
// tfo_engine.wasm in as base64), compiled once here; the compiled module
// serves the page's own engine and is handed to every worker.

import engineBytes from 'tfo:engine-wasm';
import { loadEngine } from './engine.js';
import { poolOf, workersOf } from './worker-client.js';

// The smallest module with a 128-bit SIMD instruction: a function that
// returns v128.const 0.
const SIMD_PROBE = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // the magic number, version 1
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, // types: () -> v128
  0x03, 0x02, 0x01, 0x00, // functions: one of type 0
  0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c, ...new Array(16).fill(0), 0x0b, // its code
]);

export async function loadPageEngine() {
  if (typeof WebAssembly !== 'object') throw new Error('this browser has no WebAssembly');
  if (!WebAssembly.validate(SIMD_PROBE)) throw new Error("this browser has no WebAssembly SIMD, which the engine is built for");
  const module = await WebAssembly.compile(engineBytes);
  const engine = await loadEngine(module);
  return {
    engine,
    module,
    bytes: engineBytes.length,
    startWorker: workersOf(module),
    // For a batch run in parts at once: a worker for each processor but
    // the page's own, at most eight, and one for the summary beside them.
    batchWorkers: batchPool(module, Math.min(8, Math.max(1, (navigator.hardwareConcurrency || 1) - 1))),
  };
}

// A run in parts makes its summary in a worker beside them; a single
// worker runs the input and then makes its summary.
function batchPool(module, size) {
  return poolOf(module, size, size > 1 ? 1 : 0);
}
