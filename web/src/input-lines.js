// The text of given lines of the input the page holds, as the console's
// reader takes them: a line ends at its line feed, "\r\n" counts as "\n",
// and a line longer than the reader takes at once is read in pieces of
// PIECE_BYTES bytes, its line feed counted.

import { decode } from './text.js';

export const PIECE_BYTES = 254;

// The text of each of `refs` ({line, piece}, lines from 1) in `bytes`,
// without its line end: one pass over the input up to the last line asked
// for. A ref beyond the input's end gets ''.
export function lineTexts(bytes, refs) {
  const wanted = new Map();
  for (const ref of refs) wanted.set(ref.line, null);
  const last = Math.max(0, ...wanted.keys());
  let start = 0;
  for (let line = 1; line <= last && start < bytes.length; line += 1) {
    const feed = bytes.indexOf(0x0a, start);
    const end = feed < 0 ? bytes.length : feed + 1;
    if (wanted.has(line)) wanted.set(line, bytes.subarray(start, end));
    start = end;
  }
  return refs.map((ref) => pieceText(wanted.get(ref.line), ref.piece));
}

// Piece `piece` (from 1) of a line's bytes as the reader cuts it.
function pieceText(line, piece) {
  if (!line) return '';
  let bytes = line;
  if (bytes.length >= 2 && bytes[bytes.length - 1] === 0x0a && bytes[bytes.length - 2] === 0x0d) {
    bytes = new Uint8Array([...bytes.subarray(0, bytes.length - 2), 0x0a]);
  }
  let cut = bytes.subarray((piece - 1) * PIECE_BYTES, piece * PIECE_BYTES);
  if (cut.length > 0 && cut[cut.length - 1] === 0x0a) cut = cut.subarray(0, cut.length - 1);
  return decode(cut);
}
