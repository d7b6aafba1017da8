// The first screen of a long output at once: the text goes into the
// element in parts of whole lines, each a block that the browser lays out
// and paints only near the screen (content-visibility), so that the lines
// below the scrolled-to part cost nothing until they are scrolled to. The
// first part, about a screen, is put in at once; the others once that
// screen is drawn. The element's text is then the whole text, as one piece
// would hold it, its control characters shown as everywhere else on the
// page; `data-shown` is "all" from then on ("first" before).

import { replace } from './dom.js';
import { showText as showControls } from './text.js';

// About a screen of the console's output.
const PART_LINES = 64;

// The text of each element whose parts after the first are still to come.
const coming = new WeakMap();

export function showText(element, text) {
  const lines = text.split('\n');
  coming.set(element, lines);
  if (lines.length <= PART_LINES) {
    showControls(element, text);
    element.dataset.shown = 'all';
    return;
  }
  replace(element, partOf(lines, 0));
  element.dataset.shown = 'first';
  // After the frame that draws the first screen.
  requestAnimationFrame(() =>
    setTimeout(() => {
      if (coming.get(element) !== lines) return;
      const parts = [];
      for (let at = PART_LINES; at < lines.length; at += PART_LINES) parts.push(partOf(lines, at));
      element.append(...parts);
      element.dataset.shown = 'all';
    }, 0),
  );
}

// Empties the element; parts still to come stay away.
export function clearText(element) {
  coming.delete(element);
  element.textContent = '';
  element.dataset.shown = 'all';
}

// The lines from `at` on, at most PART_LINES of them, as one block.
function partOf(lines, at) {
  const slice = lines.slice(at, at + PART_LINES);
  const last = at + PART_LINES >= lines.length;
  const part = document.createElement('span');
  showControls(part, slice.join('\n') + (last ? '' : '\n'));
  part.style.display = 'block';
  part.style.contentVisibility = 'auto';
  // Until a part is first laid out it takes the height of its lines.
  part.style.containIntrinsicBlockSize = `auto ${slice.length * 1.3}em`;
  return part;
}
