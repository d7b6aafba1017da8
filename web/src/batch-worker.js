// The batch run off the main thread: the whole input through the console
// dialogue, with progress reported as the dialogue reads it.
//   in:  {kind: 'init', module}           a compiled WebAssembly.Module (or its bytes)
//        {kind: 'run', id, input}         input: Uint8Array, transferred and kept
//        {kind: 'summary', id, input, name} the summary of input (transferred), or
//                                         without input of the last run's, kept
//        {kind: 'json', id, input}        the same, each case as a JSON line
//        {kind: 'part', id, input, start} the dialogue on a part of a batch's input
//                                         (batch-parts.js), transferred and kept, begun
//                                         at start = {opens, closes, echo}; answered
//                                         'done' with end = {status, echo, exited}
//        {kind: 'part-again', id, start}  the same on the part kept
//        {kind: 'decide', id, lines}      lines: string[]; each decided as one case
//        {kind: 'suggest', id, line, limit}  the suggestions for one line
//   out: {kind: 'ready'} | {kind: 'progress', id, consumed, total}
//        {kind: 'done', id, written, status, ms}  written: what the run wrote
//                                                 (written.js), its blocks transferred
//        {kind: 'summarised', id, json, ms}  json: the summary's bytes (engine.js), transferred
//        {kind: 'decided', id, results: [{accepted, verdict, outcome, errors}], ms}
//        {kind: 'suggested', id, suggestions: {accepted, errors, list, whyNone}, ms}
//        {kind: 'error', id, message}

import { loadEngine } from './engine.js';

let engine = null;
let part = null; // the part of a batch's input that this worker runs
let ran = null; // the input of the last whole run, for its summary
const PROGRESS_EVERY_MS = 20;

// The summary of `input` with its time.
function summarise(input, name, onProgress) {
  const started = performance.now();
  const json = engine.summary(input, name, onProgress);
  return { json, ms: performance.now() - started };
}

self.onmessage = async (event) => {
  const message = event.data;
  try {
    if (message.kind === 'init') {
      engine = await loadEngine(message.module);
      self.postMessage({ kind: 'ready' });
    } else if (['run', 'json', 'part', 'part-again'].includes(message.kind)) {
      if (message.kind === 'part') part = message.input;
      if (message.kind === 'run') ran = message.input;
      const started = performance.now();
      let last = 0;
      const progress = (consumed, total) => {
        const now = performance.now();
        if (now - last >= PROGRESS_EVERY_MS || consumed === total) {
          last = now;
          self.postMessage({ kind: 'progress', id: message.id, consumed, total });
        }
      };
      const result =
        message.kind === 'part' || message.kind === 'part-again'
          ? engine.runPart(part, message.start, progress)
          : (message.kind === 'run' ? engine.runSession : engine.jsonLines)(message.input, progress);
      const ms = performance.now() - started;
      const { pieces, streams, buffers } = result.written;
      self.postMessage(
        { kind: 'done', id: message.id, written: { pieces, streams }, status: result.status, end: result.end, ms },
        buffers,
      );
    } else if (message.kind === 'summary') {
      const summary = summarise(message.input ?? ran, message.name, (consumed, total) =>
        self.postMessage({ kind: 'progress', id: message.id, consumed, total }),
      );
      self.postMessage({ kind: 'summarised', id: message.id, ...summary }, [summary.json.buffer]);
    } else if (message.kind === 'decide') {
      const started = performance.now();
      const results = message.lines.map((line) => {
        const r = engine.decideCase(line);
        return { accepted: r.accepted, verdict: r.verdict, outcome: r.outcome, errors: r.errors };
      });
      self.postMessage({ kind: 'decided', id: message.id, results, ms: performance.now() - started });
    } else if (message.kind === 'suggest') {
      const started = performance.now();
      const suggestions = engine.suggest(message.line, message.limit ?? 0);
      self.postMessage({ kind: 'suggested', id: message.id, suggestions, ms: performance.now() - started });
    }
  } catch (error) {
    self.postMessage({ kind: 'error', id: message.id, message: String(error && error.message ? error.message : error) });
  }
};
