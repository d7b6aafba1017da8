// The region "What would work": the configurations nearest to the case that
// give a better outcome, best first, as the engine found them by deciding
// each, or the engine's words for why there is none. A click or Enter on one
// loads its line.

import { h, region, replace } from './dom.js';
import { lineFields } from './line-fields.js';

// outcomeLabel: outcome name -> words; onChoose(line): a suggestion taken.
export function createSuggestions({ outcomeLabel, onChoose }) {
  const list = h('ol', { class: 'suggestions' });
  const note = h('p', { class: 'note' });
  const root = region('what-would-work', 'What would work', list, note);


  function item(suggestion) {
    const button = h(
      'button',
      { type: 'button', class: 'suggestion', dataset: { line: suggestion.line, outcome: suggestion.outcome } },
      h('code', { class: 'suggestion-line' }, lineFields(suggestion.line)),
      h('span', { class: `suggestion-outcome outcome-${suggestion.outcome}`, text: outcomeLabel(suggestion.outcome) }),
      h('span', { class: 'suggestion-change', text: suggestion.change }),
    );
    button.addEventListener('click', () => onChoose(suggestion.line));
    return h('li', {}, button);
  }

  return {
    root,
    // result: the case; suggestions: the engine's for its line, or null
    // while the search runs. The region's data-state says which:
    // "searching" or "done".
    show(result, suggestions) {
      const found = result.accepted && suggestions?.accepted ? suggestions.list : [];
      replace(list, found.map(item));
      list.hidden = found.length === 0;
      let text = '';
      if (!result.accepted) text = 'Nothing to suggest for a line the console rejects.';
      else if (!suggestions) text = 'Trying the configurations near this one…';
      else if (found.length === 0) text = `No suggestions: ${suggestions.whyNone}.`;
      else text = 'Each was decided as its own case. Click one, or press Enter on it, to load it into the builder.';
      note.textContent = text;
      root.dataset.state = result.accepted && !suggestions ? 'searching' : 'done';
    },
  };
}
