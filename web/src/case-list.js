// The cases a mark of the summary stands for: their line numbers (the
// first hundred the summary holds, and how many more) and each line's text
// from the input the page holds; a click on one opens it as a case.

import { h, replace, uid } from './dom.js';
import { lineFields } from './line-fields.js';
import { refText } from './summary-model.js';
import { formatCount } from './text.js';

// `texts(refs)` gives the lines' texts; `onOpen(line)` opens one as a case.
export function createCaseList({ texts, onOpen }) {
  const headingId = uid('case-list');
  const heading = h('h4', { id: headingId, text: 'Lines listed' });
  const note = h('p', { class: 'summary-note', text: 'Pick a bar, a cell, a verdict, a message or a change to list its lines here.' });
  const list = h('ol', { class: 'case-list-lines' });
  const more = h('p', { class: 'summary-note case-list-more', hidden: true });
  const element = h('section', { class: 'case-list', 'aria-labelledby': headingId, tabindex: '-1' }, heading, note, list, more);

  // Lists `entry` (the summary's {count, first, more}) of `summary` under
  // `title`.
  function show(summary, title, entry) {
    heading.textContent = title;
    const count = formatCount(entry.count);
    replace(
      note,
      entry.count === 0 ? 'No line.' : `${count} line${entry.count === 1 ? '' : 's'}${entry.more > 0 ? `; the first ${formatCount(entry.first.length)} are listed` : ''}.`,
      entry.count === 0 ? null : h('span', { class: 'summary-pick-hint', text: ' A click on one opens it as a case in the builder.' }),
    );
    const lines = texts(entry.first);
    replace(
      list,
      entry.first.map((ref, i) =>
        h(
          'li',
          {},
          h(
            'button',
            {
              type: 'button',
              class: 'case-line',
              dataset: { line: String(ref.line), piece: String(ref.piece) },
              on: { click: () => onOpen(lines[i]) },
            },
            h('span', { class: 'case-line-number', text: refText(summary, ref) }),
            h('code', { class: 'case-line-text' }, lineFields(lines[i])),
          ),
        ),
      ),
    );
    more.hidden = entry.more === 0;
    more.textContent = `and ${formatCount(entry.more)} more`;
    element.hidden = false;
    element.scrollTop = 0;
    showCue();
  }

  // A list longer than its box says by a shadow at the box's foot that it
  // scrolls, where the screen shows no scroll bar.
  function showCue() {
    element.classList.toggle('scrolls', element.scrollHeight > element.clientHeight + 1);
  }
  window.addEventListener('resize', showCue);

  function clear() {
    heading.textContent = 'Lines listed';
    note.textContent = 'Pick a bar, a cell, a verdict, a message or a change to list its lines here.';
    list.replaceChildren();
    more.hidden = true;
    showCue();
  }

  return { element, show, clear };
}
