// The tfo engine for a page, a worker or node: tfo_engine.wasm, the console
// tool's own code built for WebAssembly, behind a small interface. It takes
// the module's bytes from its caller and needs nothing of its host but
// WebAssembly, TextEncoder and TextDecoder.

import { bytesOf, finished, keep, startWritten } from './written.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
// The summary is fed the input in parts of this size, cut anywhere.
const SUMMARY_PART = 1024 * 1024;

// What the module's exit (an internal check that stops the tool) throws
// through its frames.
class Exit {
  constructor(status) {
    this.status = status;
  }
}

// source: the bytes of tfo_engine.wasm, or the module compiled from them.
// Resolves to { decideCase(line), decidePiece(piece), readLine(line),
// suggest(line, limit), runSession(input, onProgress), jsonLines(input,
// onProgress), nextLineStart(bytes), runPart(part, start, onProgress),
// summary(input, name, onProgress), catalogue() }.
export async function loadEngine(source) {
  const module =
    source instanceof WebAssembly.Module ? source : await WebAssembly.compile(source);
  let exports = null;  // of the live instance; dropped after a call that fails
  let session = null;  // the input and streams of the session that runs

  const host = {
    read(pointer, capacity) {
      const s = session;
      const n = Math.min(capacity, s.input.length - s.consumed);
      bytesAt(pointer, n).set(s.input.subarray(s.consumed, s.consumed + n));
      s.consumed += n;
      if (n > 0 && s.onProgress) s.onProgress(s.consumed, s.input.length);
      return n;
    },
    write(stream, pointer, size) {
      keep(session.written, stream, bytesAt(pointer, size));
      return 0;
    },
  };

  // Of the system interface the module asks for no more than its exit;
  // anything else is answered "not supported".
  const wasi = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (from !== 'wasi_snapshot_preview1' || kind !== 'function') continue;
    wasi[name] = name === 'proc_exit' ? (status) => { throw new Exit(status); } : () => 52;
  }
  const imports = { tfo: host, wasi_snapshot_preview1: wasi };

  function started(instance) {
    instance.exports._initialize();
    return instance.exports;
  }

  function instantiate() {
    return started(new WebAssembly.Instance(module, imports));
  }

  // Runs body on the live instance. A call that does not return leaves the
  // instance's stack and heap as they were at that moment, so the next call
  // gets a fresh instance.
  function call(body) {
    if (!exports) exports = instantiate();
    const used = exports;
    try {
      return body(used);
    } catch (error) {
      if (exports === used) exports = null;
      throw error;
    }
  }

  function bytesAt(pointer, size) {
    return new Uint8Array(exports.memory.buffer, pointer, size);
  }

  // The engine describes its records (src/wasm/record_layout.h): every
  // field by name, kind and offset. Records are read by that alone.
  let layout = null;

  function layoutOf(e) {
    if (!layout) {
      const start = e.tfo_layout();
      const bytes = new Uint8Array(e.memory.buffer, start);
      layout = JSON.parse(decoder.decode(bytes.subarray(0, bytes.indexOf(0))));
    }
    return layout;
  }

  function readRecord(e, name, at) {
    const { records, text, list } = layoutOf(e);
    const view = new DataView(e.memory.buffer);
    const word = (where) => view.getUint32(where, true);
    const readText = (where) => {
      const data = word(where + text.data);
      return data === 0 ? null : decoder.decode(new Uint8Array(e.memory.buffer, data, word(where + text.length)));
    };
    const readList = (where, size, item) =>
      Array.from({ length: word(where + list.length) }, (_, i) => item(word(where + list.data) + i * size));
    const readers = {
      integer: (where) => view.getInt32(where, true),
      optional: (where) => {
        const value = view.getInt32(where, true);
        return value < 0 ? null : value;
      },
      flag: (where) => view.getInt32(where, true) !== 0,
      count: (where) => Number(view.getBigUint64(where, true)),
      text: readText,
      texts: (where) => readList(where, text.size, readText),
      record: (where, of) => read(of, where),
      records: (where, of) => readList(where, records[of].size, (item) => read(of, item)),
    };
    const read = (of, base) => {
      const record = records[of];
      if (!record) throw new Error(`the engine has no record "${of}"`);
      const values = {};
      for (const field of record.fields) {
        const reader = readers[field.kind];
        if (!reader) throw new Error(`a field of a kind unknown here: ${field.kind}`);
        values[field.name] = reader(base + field.at, field.of);
      }
      return values;
    };
    return read(name, at);
  }

  // Calls `exported` with the line's bytes in the module's memory, and
  // reads the record it returns by the layout `name`.
  function onLine(exported, name, line, ...more) {
    return call((e) => {
      const bytes = encoder.encode(line);
      const pointer = e.tfo_alloc(bytes.length);
      bytesAt(pointer, bytes.length).set(bytes);
      const record = e[exported](pointer, bytes.length, ...more);
      e.tfo_free(pointer);
      return readRecord(e, name, record);
    });
  }

  // The case of one configuration line; of a line longer than the console
  // reads at once, its first piece, as the console decides it, with pieces
  // (how many the console reads) and note (what that means, in the words
  // every surface shows; '' for a line of one piece).
  function decideCase(line) {
    return onLine('tfo_decide_case', 'case', line);
  }

  // One piece as the console's reader hands it to the parser: the first
  // piece of a line longer than the console takes at once.
  function decidePiece(piece) {
    return onLine('tfo_decide_piece', 'case', piece);
  }

  // What the console makes of a line typed at its prompt: {command
  // ("comment", "help", "exit" or null for a configuration line), reply (what
  // the console writes for the command), pieces (how many the console reads
  // the line in), firstPiece, fields (the first piece's fields in the order
  // of its form)}.
  function readLine(line) {
    return onLine('tfo_read_line', 'line', line);
  }

  // The configurations nearest to the case on the line that give a better
  // outcome, best first, at most `limit` (0: the library's default):
  // {accepted, errors, list, whyNone}, whyNone saying why the list of an
  // accepted line is empty ("" where it is not).
  function suggest(line, limit = 0) {
    return onLine('tfo_suggest', 'suggestions', line, limit);
  }

  // The console dialogue on `input`, as `tfo < input` runs it: the part
  // that opens and closes it (runPart, with its `end`).
  function runSession(input, onProgress) {
    return runPart(input, { opens: true, closes: true, echo: false }, onProgress);
  }

  // One JSON object a line for each configuration line of `input`, read as
  // the console reads it: what `tfo-query json` writes.
  function jsonLines(input, onProgress) {
    return streamed('tfo_json_lines', input, onProgress);
  }

  // Where a part of a batch's input may begin: the offset in `bytes` where
  // the first line that begins in them begins (after the first line feed of
  // their first 64 KiB), or -1.
  function nextLineStart(bytes) {
    return call((e) => {
      const pointer = e.tfo_alloc(bytes.length);
      bytesAt(pointer, bytes.length).set(bytes);
      const start = e.tfo_next_line_start(pointer, bytes.length);
      e.tfo_free(pointer);
      return start;
    });
  }

  // The dialogue on `part`, a part of a batch's input begun at a line's
  // start: `start` = {opens (the input's first part), closes (its last),
  // echo (as the parts before it leave it)}. Resolves as streamed, with
  // `end` = {status, echo, exited, lines, unreadLines, unreadBytes}: how the
  // part leaves the dialogue, and where its reader stood then (the lines it
  // began, the last of them the exit command's where one ended it, and the
  // lines after that it never read, with their bytes). Where an internal
  // check ended the tool, `end` has no lines.
  function runPart(part, start, onProgress) {
    const result = streamed(
      (e) => readRecord(e, 'part_end', e.tfo_run_part(start.opens ? 1 : 0, start.closes ? 1 : 0, start.echo ? 1 : 0)),
      part,
      onProgress,
    );
    const end = result.value;
    delete result.value;
    return Object.assign(result, { status: end.status, end });
  }

  // Runs `exported` (a name, or a function of the exports) on the host's
  // streams: `input` in, both outputs kept. `written` holds them as written
  // (written.js); out, err and combined, each in one array, are put
  // together when first asked for. `value` is what `exported` returned, or
  // {status, echo, exited} where the module exited.
  function streamed(exported, input, onProgress) {
    const run = typeof exported === 'function' ? exported : (e) => e[exported]();
    const outer = session;
    const mine = { input, consumed: 0, onProgress, written: startWritten() };
    session = mine;
    let value;
    try {
      value = call((e) => {
        try {
          return run(e);
        } catch (error) {
          if (!(error instanceof Exit)) throw error;
          exports = null;
          return { status: error.status, echo: false, exited: true, check: true };
        }
      });
    } finally {
      session = outer;
    }
    const written = finished(mine.written);
    return {
      status: typeof value === 'number' ? value : value.status,
      value,
      written,
      get out() {
        return bytesOf(written, 1);
      },
      get err() {
        return bytesOf(written, 2);
      },
      get combined() {
        return bytesOf(written, 0);
      },
    };
  }

  // The summary of a batch's input `input` (Uint8Array), the file `name`
  // ("-" for text typed or pasted), read as the console reads it: fed to the
  // engine in parts of SUMMARY_PART bytes, onProgress(consumed, total) after
  // each. Returns the engine's JSON object as its bytes, which `tfo-query
  // summary --json` writes too (there with a line end).
  function summary(input, name, onProgress) {
    return call((e) => {
      const nameBytes = encoder.encode(name);
      const at = e.tfo_alloc(nameBytes.length);
      bytesAt(at, nameBytes.length).set(nameBytes);
      e.tfo_summary_start(at, nameBytes.length);
      e.tfo_free(at);
      const room = e.tfo_alloc(SUMMARY_PART);
      for (let from = 0; from < input.length; from += SUMMARY_PART) {
        const part = input.subarray(from, from + SUMMARY_PART);
        bytesAt(room, part.length).set(part);
        e.tfo_summary_feed(room, part.length);
        onProgress?.(from + part.length, input.length);
      }
      e.tfo_free(room);
      const record = e.tfo_summary_end();
      const { records, text } = layoutOf(e);
      const field = records.summary.fields.find((f) => f.name === 'json');
      const view = new DataView(e.memory.buffer);
      const data = view.getUint32(record + field.at + text.data, true);
      const size = view.getUint32(record + field.at + text.length, true);
      return new Uint8Array(e.memory.buffer, data, size).slice();
    });
  }

  // Types, preferred configurations and mode names from the tool's own
  // tables. "preferred" holds every number a type accepts: the GSM types
  // take any number from 0 to 15, all for the same configuration.
  function catalogue() {
    return call((e) => {
      const record = e.tfo_catalogue();  // may grow the memory
      return JSON.parse(readRecord(e, 'catalogue', record).json);
    });
  }

  // The first instance without blocking; a later one, after a failed call,
  // at once.
  exports = started(await WebAssembly.instantiate(module, imports));
  return { decideCase, decidePiece, readLine, suggest, runSession, jsonLines, nextLineStart, runPart, summary, catalogue };
}
