// A case line as its fields, each kept whole (a mode set such as "------x-"
// is never broken after one of its hyphens), with the blanks between them
// where it may wrap. A field longer than a line of any box (a run of
// characters with no blank in a faulty line) stays plain text, which may
// break anywhere.

import { h } from './dom.js';

export const WHOLE_FIELD = 32;

export function lineFields(line) {
  return line.split(/(\s+)/).map((part, i) => (i % 2 || part.length > WHOLE_FIELD ? part : h('span', { class: 'line-field', text: part })));
}
