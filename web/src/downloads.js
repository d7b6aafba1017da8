// Downloads made in the page: the bytes become a Blob and an <a download>
// saves it; a large output is written to a file through the browser's save
// dialog where it has one. Nothing leaves the machine.

import { formatBytes } from './text.js';

// An output at least this large is written as a stream where the browser
// offers to save to a file, so that the browser need not keep a second copy
// of all of it; a smaller one is downloaded as a Blob.
export const STREAM_BYTES = 64 * 1024 * 1024;

// The browser takes the Blob when the download starts, at the click; the
// object URL is let go soon after, so that a Blob of an earlier download is
// not kept while the next one is made.
const REVOKE_AFTER_MS = 1000;

// `data`: a Blob, bytes, or an array of byte arrays to save one after the
// other (the Blob takes them as they are).
export function download(filename, data, type = 'text/plain;charset=utf-8') {
  const blob = data instanceof Blob ? data : new Blob(Array.isArray(data) ? data : [data], { type });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = filename;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), REVOKE_AFTER_MS);
}

// Whether the browser holds every byte of `blob`: one it could not keep
// (too large for the room it gives Blobs) cannot be read, and its download
// would be cancelled without a word.
async function held(blob) {
  if (blob.size === 0) return true;
  try {
    await blob.slice(blob.size - 1).arrayBuffer();
    return true;
  } catch {
    return false;
  }
}

// Saves `parts` (byte arrays, in order) as the file `filename`: written as
// a stream to the file chosen in the browser's save dialog where the output
// is large and the browser has one, else handed to its downloads as one
// Blob of the parts (no copy of them in one array). Resolves to {how, saved,
// total, why}: how 'stream' (saved: the bytes written, all of them),
// 'download' (handed over whole), or 'none' with why, saved then counting
// the bytes written before a stream failed. onProgress(saved, total) as a
// stream is written. Called from a click, for the dialog.
export async function saveParts(filename, parts, { type = 'text/plain;charset=utf-8', onProgress } = {}) {
  const total = parts.reduce((sum, part) => sum + part.length, 0);
  if (total >= STREAM_BYTES && typeof window.showSaveFilePicker === 'function') {
    let handle = null;
    try {
      handle = await window.showSaveFilePicker({ suggestedName: filename });
    } catch (error) {
      if (error.name === 'AbortError') return { how: 'none', saved: 0, total, why: 'the save dialog was closed' };
      // Refused (no click to answer, or not here): the download instead.
    }
    if (handle) return written(handle, parts, total, onProgress);
  }
  const blob = new Blob(parts, { type });
  if (!(await held(blob))) {
    return { how: 'none', saved: 0, total, why: `the browser could not keep ${formatBytes(total)} for a download` };
  }
  download(filename, blob);
  return { how: 'download', saved: total, total };
}

async function written(handle, parts, total, onProgress) {
  let saved = 0;
  let writable = null;
  try {
    writable = await handle.createWritable();
    for (const part of parts) {
      await writable.write(part);
      saved += part.length;
      onProgress?.(saved, total);
    }
    await writable.close();
    return { how: 'stream', saved, total };
  } catch (error) {
    await writable?.abort().catch(() => {});
    return { how: 'none', saved, total, why: error.message || String(error) };
  }
}

// What became of a save (saveParts), in words.
export function savedText(filename, report) {
  const size = formatBytes(report.total);
  if (report.how === 'stream') return `Saved ${filename}: ${size}, written to the file chosen.`;
  if (report.how === 'download') return `${filename} (${size}) handed to the browser’s downloads.`;
  const done = report.saved > 0 ? `${formatBytes(report.saved)} of ${size} had been written, and the file is not whole` : 'nothing was saved';
  return `Not saved: ${filename} (${size}): ${report.why}; ${done}.`;
}

// One CSV field (RFC 4180): quoted when it holds a comma, a quote or a line
// break, with its quotes doubled.
export function csvField(value) {
  const text = String(value);
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// Rows (arrays of fields) as CSV text, CRLF after every row.
export function toCsv(rows) {
  return rows.map((row) => row.map(csvField).join(',')).join('\r\n') + '\r\n';
}

// Copies text to the clipboard; where the browser refuses (a file:// page may
// not have the permission), selects the element's text so Ctrl+C copies it.
export async function copyText(text, fallbackElement) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    if (fallbackElement) {
      const range = document.createRange();
      range.selectNodeContents(fallbackElement);
      const selection = window.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      if (fallbackElement.focus) fallbackElement.focus();
    }
    return false;
  }
}
