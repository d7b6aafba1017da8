// The result of one case: the verdict and its outcome, why, and what would
// work instead; both sides' types, MACS and OM, the table of modes as a
// grid, and beside it the console's exact text for the case.

import { h, replace } from './dom.js';
import { createExplanation } from './explanation.js';
import { modeNamesOf } from './line.js';
import { createSuggestions } from './suggestions.js';
import { showText } from './text.js';

export const OUTCOMES = [
  { id: 'immediate', label: 'Immediate TFO' },
  { id: 'immediate_then_change', label: 'Immediate TFO, then a change' },
  { id: 'after_change', label: 'TFO after a change' },
  { id: 'not_possible', label: 'TFO not possible' },
];
export const OUTCOME_LABEL = Object.fromEntries(OUTCOMES.map((o) => [o.id, o.label]));

// The seven columns of the console's table, in its order.
const COLUMNS = [
  { head: 'SCS', of: 'local SCS', get: (r) => r.local.SCS },
  { head: 'ACS', of: 'local ACS', get: (r) => r.local.ACS },
  { head: 'iACS', of: 'immediate common ACS', get: (r) => r.iACS },
  { head: 'oACS', of: 'optimised ACS', get: (r) => r.oACS },
  { head: 'cSCS', of: 'common SCS', get: (r) => r.cSCS },
  { head: 'ACS', of: 'distant ACS', get: (r) => r.distant.ACS },
  { head: 'SCS', of: 'distant SCS', get: (r) => r.distant.SCS },
];

// The console prints its table for AMR and AMR-WB pairs only; its head row
// tells whether this output has one.
const TABLE_HEAD = '\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n';

export function hasTable(output) {
  return output.includes(TABLE_HEAD);
}

// onSuggestion(line): a suggestion chosen to be loaded.
export function createResult(root, { catalogue, onSuggestion }) {
  const verdict = h('p', { class: 'verdict', id: 'verdict', 'aria-live': 'polite' });
  const outcome = h('p', { class: 'outcome' });
  const why = createExplanation();
  const whatWouldWork = createSuggestions({
    outcomeLabel: (id) => OUTCOME_LABEL[id] ?? id,
    onChoose: onSuggestion,
  });
  const sides = h('div', { class: 'side-summary' });
  // The table of modes: on a narrow screen it scrolls sideways in a region
  // the keyboard can focus, with a cue while it does.
  const grid = h('div', { class: 'grid-box', id: 'grid-box', tabindex: '0', role: 'region', 'aria-label': 'Modes in each set' });
  const scrollCue = h('p', { class: 'scroll-cue', id: 'scroll-cue', hidden: true, text: 'The table is wider than the screen: scroll it sideways for the distant side →' });
  // The console's lines are not wrapped: where its pane is narrower than
  // they are, a cue says that it scrolls sideways.
  const consoleCue = h('p', { class: 'scroll-cue', id: 'console-cue', hidden: true, text: 'The console’s lines are wider than this pane: scroll it sideways →' });
  // The cues follow every result, whatever it shows, and every new width.
  const showCue = () => {
    scrollCue.hidden = grid.scrollWidth <= grid.clientWidth + 1;
    consoleCue.hidden = consoleText.scrollWidth <= consoleText.clientWidth + 1;
  };
  window.addEventListener('resize', showCue);
  const consoleText = h('pre', {
    class: 'console',
    id: 'console-text',
    tabindex: '0',
    role: 'region',
    'aria-labelledby': 'console-heading',
  });
  const copyStatus = h('span', { class: 'status', role: 'status' });
  const copyButton = h('button', { type: 'button', text: 'Copy console text' });
  let exact = '';

  copyButton.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(exact);
      copyStatus.textContent = 'Copied.';
    } catch {
      const range = document.createRange();
      range.selectNodeContents(consoleText);
      const selection = window.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      consoleText.focus();
      copyStatus.textContent = 'Selected: press Ctrl+C to copy.';
    }
  });

  replace(
    root,
    h(
      'div',
      { class: 'result-main' },
      h('h3', { text: 'Verdict' }),
      verdict,
      outcome,
      sides,
      scrollCue,
      grid,
    ),
    h(
      'div',
      { class: 'result-console' },
      h('h3', { id: 'console-heading', text: 'Console text' }),
      consoleCue,
      consoleText,
      h('div', { class: 'buttons' }, copyButton, copyStatus),
    ),
    // Under the verdict and the console text, side by side where there is room.
    why.root,
    whatWouldWork.root,
  );

  // What the result shows for a command line typed at the console's prompt.
  const COMMAND_VERDICT = {
    comment: 'A comment: the console echoes it, and every line after it.',
    help: 'The help command: the console prints its help text.',
    exit: 'The exit command: the console ends the dialogue.',
  };

  return {
    // reading: the engine's reading of a command line; the console's reply
    // stands in the console text, nothing is decided.
    showCommand(reading) {
      copyStatus.textContent = '';
      exact = reading.reply;
      verdict.textContent = COMMAND_VERDICT[reading.command];
      verdict.className = 'verdict command';
      outcome.textContent = '';
      outcome.className = 'outcome';
      sides.replaceChildren();
      replace(grid, h('p', { class: 'no-table', text: 'Not a configuration line: nothing to decide.' }));
      showText(consoleText, reading.reply);
      consoleText.dataset.stream = 'stdout';
      why.root.hidden = true;
      whatWouldWork.root.hidden = true;
      showCue();
    },
    // The suggestions for the case shown, once the search has them.
    showSuggestions(result, suggestions) {
      whatWouldWork.show(result, suggestions);
    },
    // result: the engine's case; suggestions: its suggestions for the line,
    // or null while they are searched for.
    show(result, suggestions) {
      copyStatus.textContent = '';
      why.root.hidden = false;
      whatWouldWork.root.hidden = false;
      why.show(result);
      whatWouldWork.show(result, suggestions);
      if (!result.accepted) {
        exact = result.errors;
        verdict.textContent = 'The console rejects this line.';
        verdict.className = 'verdict rejected';
        outcome.textContent = '';
        outcome.className = 'outcome';
        sides.replaceChildren();
        const message = h('p', { class: 'error-message' });
        showText(message, result.errors);
        replace(grid, message);
        showText(consoleText, result.errors);
        consoleText.dataset.stream = 'stderr';
        showCue();
        return;
      }
      exact = result.output;
      verdict.textContent = result.verdict.trimEnd();
      verdict.className = 'verdict';
      outcome.textContent = `Outcome: ${OUTCOME_LABEL[result.outcome] ?? result.outcome}`;
      outcome.className = `outcome outcome-${result.outcome}`;
      outcome.dataset.outcome = result.outcome;
      replace(sides, sideSummary('Local', result.local), sideSummary('Distant', result.distant));
      if (hasTable(result.output)) replace(grid, table(catalogue, result));
      else replace(grid, h('p', { class: 'no-table', text: 'The console prints no table for this pair of types.' }));
      showText(consoleText, result.output);
      consoleText.dataset.stream = 'stdout';
      showCue();
    },
  };
}

function sideSummary(title, side) {
  return h(
    'dl',
    { class: 'side-facts' },
    h('dt', { text: title }),
    h('dd', { class: 'type-name', text: side.typeName }),
    h('dt', { text: 'MACS' }),
    h('dd', { text: String(side.MACS) }),
    h('dt', { text: 'OM' }),
    h('dd', { text: side.OM ? 'yes — may modify' : 'no' }),
  );
}

// Rows: the modes of the local side's family, highest first, with their
// rates; columns: the seven sets. A present mode is marked by a sign ("✕")
// as well as by its shade.
function table(catalogue, result) {
  const type = catalogue.types[result.local.type];
  const names = modeNamesOf(catalogue, type);
  const head = h('tr', {}, h('th', { scope: 'col', text: 'Mode (kbit/s)' }));
  for (const column of COLUMNS) {
    head.append(h('th', { scope: 'col', title: column.of }, h('abbr', { title: column.of, text: column.head })));
  }
  const groups = h(
    'tr',
    { class: 'groups' },
    h('td', {}),
    h('th', { scope: 'colgroup', colspan: '2', text: result.local.typeName }),
    h('th', { scope: 'colgroup', colspan: '3', text: 'decision' }),
    h('th', { scope: 'colgroup', colspan: '2', text: result.distant.typeName }),
  );
  const body = h('tbody');
  for (let bit = names.length - 1; bit >= 0; bit -= 1) {
    const row = h('tr', {}, h('th', { scope: 'row', text: names[bit] }));
    for (const column of COLUMNS) {
      const present = (column.get(result) & (1 << bit)) !== 0;
      row.append(
        h('td', {
          class: present ? 'mark present' : 'mark',
          dataset: { present: present ? 'x' : '-' },
          'aria-label': present ? 'present' : 'absent',
          text: present ? '✕' : '·',
        }),
      );
    }
    body.append(row);
  }
  return h(
    'table',
    { class: 'modes-grid', id: 'modes-grid' },
    h('caption', { text: 'Modes in each set (✕ present, · absent)' }),
    h('thead', {}, groups, head),
    body,
  );
}
