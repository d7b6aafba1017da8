// A batch's input run in parts at once, each part by the engine in a worker
// of its own. The engine says where a part may begin (at a line's start, as
// the console's reader cuts its lines) and what each part's lines do to the
// parts after it (a comment switches the echo on, an exit ends the dialogue);
// each part begins in the state the parts before it leave, and what the
// parts wrote, joined in order, is what the whole run writes.

// Where the engine looks for a line start after a cut.
const LOOK_AHEAD = 64 * 1024;

// `input` cut where the engine finds a line start at or after each of
// `cuts` (ascending offsets); a cut with no line start within LOOK_AHEAD
// bytes (a very long line) is dropped. Two cuts before the same line start
// give an empty part between them.
export function partsAt(engine, input, cuts) {
  const starts = [0];
  for (const cut of cuts) {
    const from = Math.max(cut, starts.at(-1));
    const found = engine.nextLineStart(input.subarray(from, from + LOOK_AHEAD));
    if (found >= 0) starts.push(from + found);
  }
  starts.push(input.length);
  return starts.slice(0, -1).map((start, i) => input.subarray(start, starts[i + 1]));
}

// `input` in at most `count` parts of about equal size, none empty (but
// the one of an empty input).
export function partsOf(engine, input, count) {
  const cuts = Array.from({ length: count - 1 }, (_, i) => Math.floor((input.length * (i + 1)) / count));
  const parts = partsAt(engine, input, cuts).filter((part) => part.length > 0);
  return parts.length > 0 ? parts : [input];
}

// How part `index` of `count` begins: the first opens the input (the help
// text comes first), the last closes it (the exit banner comes last), and
// the echo is on where a part before it switched it on.
export function firstStart(count) {
  return { opens: true, closes: count === 1, echo: false };
}

// How the part after the one begun at `start` begins, from what the engine
// found in that part's lines; null where its exit command ended the
// dialogue, so that no later part is run.
export function nextStart(start, commands, isLast) {
  if (commands.exits) return null;
  return { opens: false, closes: isLast, echo: start.echo || commands.echoes };
}

// The records of what the parts wrote (written.js), in order, as one.
export function joinWritten(parts) {
  return {
    pieces: parts.flatMap((part) => part.pieces),
    streams: parts.flatMap((part) => part.streams),
  };
}

// Runs `parts` on `workers` (one each; worker-client.js): each part goes to
// its worker at once, which reads what its lines do to the parts after it,
// and each part is run as soon as the parts before it are read, in the
// state they leave. Resolves to {written (joined), status, ran (the parts
// run: none after an exit)}. `onProgress(consumed, total)` sums the parts'.
export async function runInParts(workers, parts, onProgress) {
  const total = parts.reduce((sum, part) => sum + part.length, 0);
  const consumed = parts.map(() => 0);
  const scans = parts.map((part, i) => workers[i].scanPart(part.slice()));
  // The parts after an exit are not waited for: their workers are ended.
  for (const scan of scans) scan.catch(() => {});
  const runs = [];
  let start = firstStart(parts.length);
  for (let i = 0; i < parts.length && start; i += 1) {
    runs.push(
      workers[i].runPart(start, (n) => {
        consumed[i] = n;
        onProgress?.(consumed.reduce((sum, c) => sum + c, 0), total);
      }),
    );
    start = nextStart(start, await scans[i], i + 2 === parts.length);
  }
  const done = await Promise.all(runs);
  return {
    written: joinWritten(done.map((part) => part.written)),
    status: Math.max(...done.map((part) => part.status)),
    ran: done.length,
  };
}
