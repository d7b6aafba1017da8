// Downloads made in the page: the bytes become a Blob and an <a download>
// saves it. Nothing leaves the machine.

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
  // The download has taken the Blob by the time the next tasks run.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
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
