// The console's bytes shown as text. Control characters other than tab, line
// feed and carriage return (the BEL pair that begins every error message, or
// whatever a case file holds) are shown as their Unicode control pictures,
// "␇" for BEL, so they are visible and not garbage; the copy and download
// buttons keep the exact bytes.

// eslint-disable-next-line no-control-regex
const CONTROLS = /[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]/g;

export function visibleControls(text) {
  return text.replace(CONTROLS, (c) =>
    c === '\x7f' ? '\u2421' : String.fromCharCode(0x2400 + c.charCodeAt(0)));
}

const utf8 = new TextEncoder();
const decoder = new TextDecoder('utf-8');

export function encode(text) {
  return utf8.encode(text);
}

export function decode(bytes) {
  return decoder.decode(bytes);
}

// The first part of a large output: at most `limit` bytes, cut after the last
// line feed within them so that no line or UTF-8 sequence is split.
export function head(bytes, limit) {
  if (bytes.length <= limit) return { text: decode(bytes), shown: bytes.length, whole: true };
  let end = bytes.lastIndexOf(0x0a, limit - 1) + 1;
  if (end === 0) end = limit;
  return { text: decode(bytes.subarray(0, end)), shown: end, whole: false };
}

export function formatBytes(n) {
  if (n < 1024) return `${n} bytes`;
  if (n < 1024 * 1024) return `${(n / 1024).toFixed(1)} KiB`;
  return `${(n / (1024 * 1024)).toFixed(1)} MiB`;
}

export function formatCount(n) {
  return n.toLocaleString('en-US');
}
