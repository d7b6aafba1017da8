// Starting the engine's worker and talking to it. The worker's code is
// bundled into the page as text (see build.mjs) and started from a blob: URL,
// which is all a page opened from disk can start; it gets the compiled engine
// module by postMessage, so the engine's bytes are in the page once.

import workerSource from 'tfo:worker-source';

let workerUrl = null;

// Workers for `module` one after the other, each started (and its engine
// loaded) while the one before is in use: a run takes the worker that is
// ready and its successor starts at once, so that no run waits for a
// worker to start.
export function workersOf(module) {
  let spare = null;
  return () => {
    const next = spare ?? startWorker(module);
    try {
      spare = startWorker(module);
    } catch {
      // Refused: the next run starts its own, if the browser lets it then.
      spare = null;
    }
    return next;
  };
}

// Workers for `module` kept ready for a batch run in parts: `take(n)` hands
// n over (starting those not started yet, which may throw where the browser
// refuses a worker), `fill()` starts them ahead, up to `size` for the parts
// and `extra` more (the summary's, made beside them), as far as the
// browser lets it.
export function poolOf(module, size, extra = 0) {
  const ready = [];
  return {
    size,
    extra,
    fill() {
      try {
        while (ready.length < size + extra) ready.push(startWorker(module));
      } catch {
        // Refused: the next run in parts takes what there is, or runs in one worker.
      }
    },
    take(n) {
      while (ready.length < n) ready.push(startWorker(module));
      return ready.splice(0, n);
    },
  };
}

export function startWorker(module) {
  if (!workerUrl) workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
  const worker = new Worker(workerUrl);
  let nextId = 1;
  const pending = new Map();
  let failed = null;

  const ready = new Promise((resolve, reject) => {
    worker.addEventListener('message', function first(event) {
      if (event.data.kind === 'ready') {
        worker.removeEventListener('message', first);
        resolve();
      } else if (event.data.kind === 'error') {
        reject(new Error(event.data.message));
      }
    });
    worker.addEventListener('error', (event) => {
      failed = new Error(event.message || 'the worker failed');
      reject(failed);
      for (const { reject: rejectCall } of pending.values()) rejectCall(failed);
      pending.clear();
    });
  });

  worker.addEventListener('message', (event) => {
    const message = event.data;
    const call = pending.get(message.id);
    if (!call) return;
    if (message.kind === 'progress') call.onProgress?.(message.consumed, message.total);
    else {
      pending.delete(message.id);
      if (message.kind === 'error') call.reject(new Error(message.message));
      else call.resolve(message);
    }
  });
  worker.postMessage({ kind: 'init', module });

  function request(message, transfer = [], onProgress) {
    return ready.then(
      () =>
        new Promise((resolve, reject) => {
          if (failed) throw failed;
          const id = nextId++;
          pending.set(id, { resolve, reject, onProgress });
          worker.postMessage({ ...message, id }, transfer);
        }),
    );
  }

  return {
    ready,
    // The whole input through the console dialogue; the worker keeps it.
    run(input, onProgress) {
      return request({ kind: 'run', input }, [input.buffer], onProgress);
    },
    // The summary of `input` (null: of the input of the last run), the
    // input `name`.
    summary(input, name, onProgress) {
      return request({ kind: 'summary', input, name }, input ? [input.buffer] : [], onProgress);
    },
    // One JSON object a line for each case of the input.
    jsonLines(input, onProgress) {
      return request({ kind: 'json', input }, [input.buffer], onProgress);
    },
    // The dialogue on a part of a batch's input (batch-parts.js), begun at
    // `start`; the worker keeps the part.
    runPart(input, start, onProgress) {
      return request({ kind: 'part', input, start }, [input.buffer], onProgress);
    },
    // The dialogue on the part kept, begun at `start` instead.
    runPartAgain(start) {
      return request({ kind: 'part-again', start });
    },
    // Each line decided as one case.
    decide(lines) {
      return request({ kind: 'decide', lines });
    },
    // The suggestions for one line, at most `limit` (0: the library's default).
    suggest(line, limit = 0) {
      return request({ kind: 'suggest', line, limit });
    },
    terminate() {
      worker.terminate();
      const error = new Error('stopped');
      for (const { reject } of pending.values()) reject(error);
      pending.clear();
    },
  };
}
