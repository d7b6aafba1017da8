// The console's bytes shown as text. Control characters other than tab, line
// feed and carriage return (the BEL pair that begins every error message, or
// whatever a case file holds) are shown in caret notation, "^G" for BEL, in a
// styled span named for the character: plain letters that every font has,
// set apart from the text around them. The copy and download buttons keep
// the exact bytes.

// eslint-disable-next-line no-control-regex
const CONTROLS = /[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]/g;

const CONTROL_NAMES = [
  'NUL', 'SOH', 'STX', 'ETX', 'EOT', 'ENQ', 'ACK', 'BEL', 'BS', 'HT', 'LF', 'VT', 'FF', 'CR', 'SO', 'SI',
  'DLE', 'DC1', 'DC2', 'DC3', 'DC4', 'NAK', 'SYN', 'ETB', 'CAN', 'EM', 'SUB', 'ESC', 'FS', 'GS', 'RS', 'US',
];

// "^G" for BEL, "^?" for DEL.
export function caret(c) {
  const code = c.charCodeAt(0);
  return code === 0x7f ? '^?' : `^${String.fromCharCode(code + 0x40)}`;
}

// The text with its control characters in caret notation, for a place that
// takes plain text only (a title, a tooltip).
export function visibleControls(text) {
  return text.replace(CONTROLS, caret);
}

// Sets `element`'s content to `text`, each control character as a span
// "^G" named BEL (its title and its accessible name). A plain span may not
// be named: the span is an image of the character, which a screen reader
// reads by its name.
export function showText(element, text) {
  const nodes = [];
  let at = 0;
  for (const match of text.matchAll(CONTROLS)) {
    if (match.index > at) nodes.push(document.createTextNode(text.slice(at, match.index)));
    const code = match[0].charCodeAt(0);
    const name = code === 0x7f ? 'DEL' : CONTROL_NAMES[code];
    const span = document.createElement('span');
    span.className = 'control';
    span.title = `${name} (a control character)`;
    span.setAttribute('role', 'img');
    span.setAttribute('aria-label', name);
    span.textContent = caret(match[0]);
    nodes.push(span);
    at = match.index + 1;
  }
  if (at < text.length) nodes.push(document.createTextNode(text.slice(at)));
  element.replaceChildren(...nodes);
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
  if (n < 1024 * 1024 * 1024) return `${(n / (1024 * 1024)).toFixed(1)} MiB`;
  return `${(n / (1024 * 1024 * 1024)).toFixed(2)} GiB`;
}

export function formatCount(n) {
  return n.toLocaleString('en-US');
}
