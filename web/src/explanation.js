// The region "Why": the decision's steps in words, in the order it took
// them, as the engine gives them.

import { h, region, replace } from './dom.js';

export function createExplanation() {
  const list = h('ol', { class: 'steps' });
  const note = h('p', { class: 'note' });
  const root = region('why', 'Why', list, note);

  return {
    root,
    show(result) {
      const steps = result.accepted ? result.explanation : [];
      replace(list, steps.map((step) => h('li', { text: step })));
      list.hidden = steps.length === 0;
      note.textContent = result.accepted ? (steps.length === 0 ? 'The engine gives no steps for this case.' : '') : 'Nothing was decided: the console rejects the line.';
      note.hidden = note.textContent === '';
    },
  };
}
