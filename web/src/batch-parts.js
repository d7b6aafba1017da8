// A batch's input run in parts at once, each part by the engine in a worker
// of its own. The engine says where a part may begin (at a line's start, as
// the console's reader cuts its lines) and how a part's run leaves the
// dialogue (the echo, which a comment switches on for good, and whether an
// exit ended it). Every part but the first is run at once with the echo
// off, and again with it on where a part before it turned out to switch it
// on; no part after an exit counts. What the parts wrote, joined in order,
// is what the whole run writes.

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

// How the first of `count` parts begins: it opens the input (the help text
// comes first), and it closes it (the exit banner comes last) where it is
// the only one.
export function firstStart(count) {
  return { opens: true, closes: count === 1, echo: false };
}

// How part `index` of `count` is begun before anything is known of the parts
// before it: with the echo off.
export function guessedStart(index, count) {
  return index === 0 ? firstStart(count) : { opens: false, closes: index === count - 1, echo: false };
}

// The echo at the start of the part after one begun with `echo` whose run
// ended at `end` (the engine's {echo, exited}); null where its exit command
// ended the dialogue, so that no later part counts.
export function echoAfter(echo, end) {
  if (end.exited) return null;
  return echo || end.echo;
}

// The records of what the parts wrote (written.js), in order, as one.
export function joinWritten(parts) {
  return {
    pieces: parts.flatMap((part) => part.pieces),
    streams: parts.flatMap((part) => part.streams),
  };
}

// Where the dialogue ended, from the ends of the parts (the engine's
// {exited, lines, unreadLines, unreadBytes}, each part's counted in its own
// lines) and the parts' sizes: the parts up to the last that counts were
// read through but for what its exit left unread; none of the lines of the
// parts after it were read (each of those, run on its own, may have stopped
// at an exit of its own: its lines are those it began and those it left). As runPart's end of the whole input.
export function endOfParts(ends, sizes, counted) {
  const last = ends[counted - 1];
  const after = ends.slice(counted);
  const sum = (values) => values.reduce((total, n) => total + n, 0);
  if (last.lines === undefined) return { ...last };
  return {
    status: Math.max(...ends.slice(0, counted).map((end) => end.status)),
    exited: last.exited,
    lines: sum(ends.slice(0, counted).map((end) => end.lines)),
    unreadLines: last.unreadLines + sum(after.map((end) => end.lines + end.unreadLines)),
    unreadBytes: last.unreadBytes + sum(sizes.slice(counted)),
  };
}

// Runs `parts` on `workers` (one each; worker-client.js): every part at
// once, begun as guessedStart says, then again (all of them at once) each
// part whose guess the parts before it proved wrong. Resolves to {written
// (joined), status, end (endOfParts), ran (the parts that count: none after
// an exit), again (the parts run twice)}. `onProgress(consumed, total)` sums the parts'.
export async function runInParts(workers, parts, onProgress) {
  const total = parts.reduce((sum, part) => sum + part.length, 0);
  const consumed = parts.map(() => 0);
  const progress = (i) => (n) => {
    consumed[i] = n;
    onProgress?.(consumed.reduce((sum, c) => sum + c, 0), total);
  };
  const done = await Promise.all(
    parts.map((part, i) => workers[i].runPart(part.slice(), guessedStart(i, parts.length), progress(i))),
  );
  const counted = [];
  const again = [];
  for (let i = 0, echo = false; i < parts.length && echo !== null; i += 1) {
    counted.push(i);
    if (echo) again.push(i);
    echo = echoAfter(echo, done[i].end);
  }
  const rerun = await Promise.all(
    again.map((i) => workers[i].runPartAgain({ ...guessedStart(i, parts.length), echo: true })),
  );
  again.forEach((i, k) => {
    done[i] = rerun[k];
  });
  const runs = counted.map((i) => done[i]);
  return {
    written: joinWritten(runs.map((part) => part.written)),
    status: Math.max(...runs.map((part) => part.status)),
    end: endOfParts(
      done.map((part) => part.end),
      parts.map((part) => part.length),
      runs.length,
    ),
    ran: runs.length,
    again: again.length,
  };
}
