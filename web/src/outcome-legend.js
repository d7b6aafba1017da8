// The four outcomes' legend, shared by the map and the batch's summary: each
// outcome's swatch (its colour and its pattern, style.css's `o-` classes) and
// its label, with a count.

import { h } from './dom.js';
import { formatCount } from './text.js';

// One item of the legend for each of `entries` ({id, label, count, note}):
// the swatch, "label: ", the count in bold and, where given, the note after it.
export function legendItems(entries) {
  return entries.map((entry) =>
    h(
      'li',
      { dataset: { outcome: entry.id, count: String(entry.count) } },
      h('span', { class: `swatch o-${entry.id}`, 'aria-hidden': 'true' }),
      // One run of text, which wraps as words do.
      h('span', {}, `${entry.label}: `, h('strong', { text: formatCount(entry.count) }), entry.note ? ` ${entry.note}` : null),
    ),
  );
}
