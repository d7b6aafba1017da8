// What a run of the engine wrote: its writes in order, each one stream's
// (1 standard output, 2 standard error), as views into a few large blocks.
// The bytes are copied once, out of the module's memory into the blocks;
// the blocks go between worker and page by transfer, and a download or the
// first screen takes the views as they are.

// A block holds many writes of the dialogue's buffers (64 KiB each).
const BLOCK_BYTES = 4 * 1024 * 1024;

// An empty record to which `keep` appends.
export function startWritten() {
  return { pieces: [], streams: [], block: null, used: 0 };
}

// Appends a copy of `bytes`, written on `stream`.
export function keep(written, stream, bytes) {
  if (!written.block || written.used + bytes.length > written.block.length) {
    written.block = new Uint8Array(Math.max(BLOCK_BYTES, bytes.length));
    written.used = 0;
  }
  const piece = written.block.subarray(written.used, written.used + bytes.length);
  piece.set(bytes);
  written.used += bytes.length;
  written.pieces.push(piece);
  written.streams.push(stream);
}

// The record as it is posted: the pieces and their streams; `buffers` lists
// the blocks, to transfer with it.
export function finished(written) {
  const buffers = [...new Set(written.pieces.map((piece) => piece.buffer))];
  return { pieces: written.pieces, streams: written.streams, buffers };
}

// The pieces of `stream`, or of both streams in order when it is 0.
export function piecesOf(written, stream = 0) {
  return stream === 0 ? written.pieces : written.pieces.filter((_, i) => written.streams[i] === stream);
}

// The pieces of `stream` (0: both) with those that lie one after the other
// in a block joined into one view: a download or a file stream takes a few
// large parts instead of a write for every buffer of the dialogue's.
export function runsOf(written, stream = 0) {
  const runs = [];
  for (const piece of piecesOf(written, stream)) {
    const last = runs.at(-1);
    if (last && last.buffer === piece.buffer && last.byteOffset + last.length === piece.byteOffset) {
      runs[runs.length - 1] = new Uint8Array(last.buffer, last.byteOffset, last.length + piece.length);
    } else if (piece.length > 0) {
      runs.push(piece);
    }
  }
  return runs;
}

export function sizeOf(written, stream = 0) {
  return piecesOf(written, stream).reduce((sum, piece) => sum + piece.length, 0);
}

// The bytes of `stream` (0: both, in the order written) in one array.
export function bytesOf(written, stream = 0) {
  return joined(piecesOf(written, stream));
}

// At most the first `limit` bytes of both streams, in one array.
export function firstBytes(written, limit) {
  const parts = [];
  let size = 0;
  for (const piece of written.pieces) {
    if (size >= limit) break;
    const part = piece.subarray(0, limit - size);
    parts.push(part);
    size += part.length;
  }
  return joined(parts);
}

// How many times `byte` occurs in `stream`.
export function countByte(written, byte, stream = 0) {
  let count = 0;
  for (const piece of piecesOf(written, stream)) {
    for (let at = piece.indexOf(byte); at >= 0; at = piece.indexOf(byte, at + 1)) count += 1;
  }
  return count;
}

function joined(parts) {
  const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}
