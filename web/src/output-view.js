// The first screen of a long output at once: the text goes into the
// element in parts of whole lines, each a block that the browser lays out
// and paints only near the screen (content-visibility), so that the lines
// below the scrolled-to part cost nothing until they are scrolled to. The
// element's text is the whole text, as one piece would hold it, its control
// characters shown as everywhere else on the page.

import { replace } from './dom.js';
import { showText as showControls } from './text.js';

// About a screen of the console's output.
const PART_LINES = 64;

export function showText(element, text) {
  const lines = text.split('\n');
  if (lines.length <= PART_LINES) {
    showControls(element, text);
    return;
  }
  const parts = [];
  for (let at = 0; at < lines.length; at += PART_LINES) {
    const slice = lines.slice(at, at + PART_LINES);
    const last = at + PART_LINES >= lines.length;
    const part = document.createElement('span');
    showControls(part, slice.join('\n') + (last ? '' : '\n'));
    part.style.display = 'block';
    part.style.contentVisibility = 'auto';
    // Until a part is first laid out it takes the height of its lines.
    part.style.containIntrinsicBlockSize = `auto ${slice.length * 1.3}em`;
    parts.push(part);
  }
  replace(element, ...parts);
}
