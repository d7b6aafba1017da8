// The batch's summary after a run: the chart of the four outcomes with the
// map's legend, the type-pair grid, the verdicts, the rejections by
// message, the commands and where the dialogue ended, and the changes that
// help most. Every number comes from the engine's summary object; a click
// (or Enter, Space) on a mark lists its cases (case-list.js).

import { h, replace, uid } from './dom.js';
import { download } from './downloads.js';
import { createCaseList } from './case-list.js';
import { lineFields } from './line-fields.js';
import { legendItems } from './outcome-legend.js';
import { chartFile, outcomeChart } from './summary-chart.js';
import { summaryCsv } from './summary-csv.js';
import { dialogueEnd, outcomeLabel, outcomeRows, percent, typePairGrid } from './summary-model.js';
import { OUTCOMES } from './result.js';
import { formatBytes, formatCount, visibleControls } from './text.js';

const plural = (n, one, many = `${one}s`) => `${formatCount(n)} ${n === 1 ? one : many}`;
// A share in per cent, its number and its sign kept on one line.
const share = (count, total) => `${percent(count, total)}\u00a0%`;

// `texts(refs)` the texts of the input's lines; `onOpen(line)` opens a case.
export function createSummaryView(root, { texts, onOpen }) {
  const headingId = uid('summary');
  // Focus comes here where what held it is drawn anew.
  const heading = h('h3', { id: headingId, text: 'Summary', tabindex: '-1' });
  const ofInput = h('p', { class: 'of-input summary-of', role: 'status' });
  const totals = h('p', { class: 'summary-totals' });
  const chartBox = h('figure', { class: 'summary-chart' });
  const legend = h('ul', { class: 'legend summary-legend', 'aria-label': 'Legend of the outcomes' });
  const verdicts = h('ol', { class: 'summary-verdicts' });
  const grid = h('div', { class: 'grid-box summary-pairs' });
  const changesBox = h('div', { class: 'grid-box summary-changes-box' });
  // A table wider than the screen scrolls sideways; a cue says so while it does.
  const gridCue = h('p', { class: 'scroll-cue', hidden: true, text: 'The grid is wider than the screen: scroll it sideways for more distant types →' });
  const changesCue = h('p', { class: 'scroll-cue', hidden: true, text: 'The table is wider than the screen: scroll it sideways for the counts →' });
  const showCues = () => {
    for (const [cue, box] of [
      [gridCue, grid],
      [changesCue, changesBox],
    ]) {
      cue.hidden = !box.isConnected || box.scrollWidth <= box.clientWidth + 1;
    }
  };
  window.addEventListener('resize', showCues);
  const rejected = h('div', { class: 'summary-rejected' });
  const commands = h('p', { class: 'summary-commands' });
  const changes = h('div', { class: 'summary-changes' });
  const changesNote = h('p', { class: 'summary-note', id: uid('changes-note') });
  const caseList = createCaseList({ texts, onOpen });
  const jsonButton = h('button', { type: 'button', text: 'Download the summary as JSON' });
  const csvButton = h('button', { type: 'button', text: 'Download the summary as CSV' });
  const svgButton = h('button', { type: 'button', text: 'Download the chart as SVG' });
  const part = (name, title, ...children) => h('div', { class: `summary-part part-${name}` }, title ? h('h4', { text: title }) : null, ...children);
  const body = h(
    'div',
    { class: 'summary-body' },
    part('overview', null, totals, chartBox, legend, h('div', { class: 'buttons' }, jsonButton, csvButton, svgButton)),
    part('list', null, caseList.element),
    part('changes', 'The changes that help most', changes),
    part('pairs', 'Cases by codec-type pair', gridCue, grid),
    part('verdicts', 'Verdicts', verdicts),
    part('rejections', 'Rejected lines', rejected),
    part('commands', 'Commands', commands),
  );
  const element = h('section', { class: 'batch-summary', id: 'batch-summary', 'aria-labelledby': headingId, hidden: true }, heading, ofInput, body);
  root.append(element);

  let shown = null; // {summary, json (its bytes), name}

  // A mark that lists `entry` under `title` when picked.
  const picker = (title, entry) => () => {
    caseList.show(shown.summary, title, entry);
    caseList.element.focus();
  };
  const listButton = (title, entry, ...children) =>
    h('button', { type: 'button', class: 'summary-pick', on: { click: picker(title, entry) } }, ...children);

  function drawChart(summary) {
    const rows = outcomeRows(summary);
    replace(
      chartBox,
      outcomeChart(rows, { onPick: (row) => picker(`${row.label}: the cases`, row.list)() }),
      // What to do with the chart is no part of it on paper.
      h('figcaption', {}, `The ${plural(summary.cases, 'case')} by outcome.`, h('span', { class: 'summary-pick-hint', text: ' Pick a bar to list its lines.' })),
    );
    replace(legend, legendItems(rows.map((row) => ({ ...row, note: `(${share(row.count, summary.cases)})` }))));
  }

  function drawVerdicts(summary) {
    replace(
      verdicts,
      summary.by_verdict.length === 0 ? h('li', { text: 'No case was decided.' }) : null,
      summary.by_verdict.map((v) =>
        h(
          'li',
          {},
          listButton(
            `The verdict “${v.verdict}”: the cases`,
            v,
            h('span', { class: `swatch o-${v.outcome}`, 'aria-hidden': 'true' }),
            h('strong', { text: formatCount(v.count) }),
            ` (${share(v.count, summary.cases)}) `,
            h('span', { class: 'summary-verdict', text: v.verdict }),
            ` — ${outcomeLabel(v.outcome)}`,
          ),
        ),
      ),
    );
  }

  function drawPairs(summary) {
    const { rows, cols, cells } = typePairGrid(summary);
    if (rows.length === 0) {
      replace(grid, h('p', { class: 'summary-note', text: 'No case was decided.' }));
      return;
    }
    const table = h(
      'table',
      { class: 'pair-grid' },
      h('caption', { text: 'Case lines by the local type (down) and the distant type (across)' }),
      h('thead', {}, h('tr', {}, h('th', { scope: 'col', text: 'Local \\ distant' }), cols.map((c) => h('th', { scope: 'col', text: c })))),
      h(
        'tbody',
        {},
        rows.map((r, i) =>
          h(
            'tr',
            {},
            h('th', { scope: 'row', text: r }),
            cols.map((c, j) => {
              const pair = cells[i][j];
              if (!pair) return h('td', { class: 'empty' });
              const byOutcome = pair.outcomes.map((n, k) => `${OUTCOMES[k].label} ${formatCount(n)}`).join(', ');
              const button = listButton(`${r} against ${c}: the cases (${byOutcome})`, pair, formatCount(pair.count));
              button.setAttribute('aria-label', `${r} against ${c}: ${plural(pair.count, 'case')}; list them`);
              return h('td', {}, button);
            }),
          ),
        ),
      ),
    );
    replace(grid, table);
  }

  function drawRejected(summary) {
    const r = summary.rejected;
    replace(
      rejected,
      h('p', {}, r.count === 0 ? 'No line was rejected.' : `${plural(r.count, 'line')} rejected (${share(r.count, summary.lines)} of the lines read).`),
      r.by_message.length === 0
        ? null
        : h(
            'ol',
            { class: 'summary-messages' },
            r.by_message.map((m) =>
              h(
                'li',
                {},
                listButton(
                  `Rejected: “${visibleControls(m.message)}”`,
                  m,
                  h('strong', { text: formatCount(m.count) }),
                  ' ',
                  h('span', { class: 'summary-message', text: visibleControls(m.message) }),
                ),
              ),
            ),
          ),
    );
  }

  function drawCommands(summary) {
    const c = summary.commands;
    const end = dialogueEnd(summary);
    const ended = !end
      ? ' The dialogue read the input to its end.'
      : ` The dialogue ended at line ${formatCount(end.line)}, the exit command; ${
          end.unreadLines === 0
            ? 'nothing after it was read'
            : `the ${plural(end.unreadLines, 'line')} after it (${formatBytes(end.unreadBytes)}) ${end.unreadLines === 1 ? 'was' : 'were'} not read`
        }.`;
    commands.textContent = `Comments: ${formatCount(c.comments)}; help: ${formatCount(c.help)}; exit: ${formatCount(c.exit)}.${ended}`;
  }

  // The count of the lines a change makes better or worse (`way`), which
  // lists them; named by the change, as a number alone says nothing.
  function changeButton(change, config, way) {
    const entry = change[way];
    const what = change.replacement ? `${config} → ${change.replacement}` : config;
    const button = listButton(`${what}: the lines made ${way}`, entry, formatCount(entry.count));
    button.setAttribute('aria-label', `${what}: ${plural(entry.count, 'line')} made ${way}; list them`);
    return button;
  }

  // Four counts in the outcomes' order.
  const counts = (values) => values.map((n) => formatCount(n)).join(' · ');

  function drawChanges(summary) {
    const { bounded, bound, list } = summary.changes;
    if (list.length === 0) {
      replace(changes, h('p', { text: 'No configuration takes part in a case short of immediate TFO.' }));
      return;
    }
    const names = OUTCOMES.map((o) => o.label).join(' · ');
    const table = h(
      'table',
      { class: 'change-table', 'aria-label': 'The changes that help most', 'aria-describedby': changesNote.id },
      h(
        'thead',
        {},
        h(
          'tr',
          {},
          ['Configuration', 'Replacement', 'Case lines (short of immediate)', 'Before', 'After', 'Better', 'Worse'].map((t) => h('th', { scope: 'col', text: t })),
        ),
      ),
      h(
        'tbody',
        {},
        list.map((change) => {
          const config = `${change.side}: ${change.config}`;
          return h(
            'tr',
            {},
            h('th', { scope: 'row', text: config }),
            h(
              'td',
              {},
              // A configuration wraps between its fields only.
              change.replacement ? ['→ ', h('span', { class: 'change-replacement' }, lineFields(change.replacement))] : 'none betters a case',
              change.change ? h('span', { class: 'change-words', text: ` (${change.change})` }) : null,
            ),
            h('td', { text: `${formatCount(change.cases)} (${formatCount(change.short)})` }),
            h('td', { class: 'by-outcome', text: counts(change.before) }),
            h('td', { class: 'by-outcome', text: counts(change.after) }),
            h('td', {}, changeButton(change, config, 'better')),
            h('td', {}, changeButton(change, config, 'worse')),
          );
        }),
      ),
    );
    changesNote.textContent = `Each configuration’s best single replacement, judged over all its case lines; the counts by outcome: ${names}.`;
    replace(changesBox, table);
    replace(changes, changesNote, bounded ? h('p', { class: 'note', text: `Bounded: ${bound}` }) : null, changesCue, changesBox);
  }

  // Shows `summary` (the object) of the input `name`, made in `ms`; `json`
  // the engine's bytes of it, which the JSON download holds.
  function show(summary, json, name, ms) {
    // Focus inside the summary drawn anew stays on the same bar, or comes
    // to the heading: it is not lost to the page's start.
    const focused = element.contains(document.activeElement) ? document.activeElement : null;
    const focusedBar = focused?.closest?.('.bar')?.dataset.outcome;
    shown = { summary, json, name };
    element.hidden = false;
    element.dataset.current = 'true';
    element.dataset.ms = String(Math.round(ms));
    delete element.dataset.making;
    body.hidden = false;
    body.classList.remove('stale');
    ofInput.textContent = `Summary of ${name}; made in ${Math.round(ms)} ms.`;
    totals.textContent = `${plural(summary.lines, 'line')} read: ${plural(summary.cases, 'case')}, ${plural(summary.rejected.count, 'rejected line')}.`;
    drawChart(summary);
    drawVerdicts(summary);
    drawPairs(summary);
    drawRejected(summary);
    drawCommands(summary);
    drawChanges(summary);
    showCues();
    caseList.clear();
    for (const button of [jsonButton, csvButton, svgButton]) button.disabled = false;
    if (focused && !focused.isConnected) (chartBox.querySelector(`.bar[data-outcome="${focusedBar}"]`) ?? heading).focus();
  }

  // A summary of `name` is being made: the one shown, if any, stays in
  // view, not current, until it comes.
  function making(name) {
    element.hidden = false;
    element.dataset.making = 'true';
    if (!shown) {
      body.hidden = true;
      ofInput.textContent = `Making the summary of ${name}…`;
      return;
    }
    // The run has ended: what is under way now is its summary.
    element.dataset.current = 'false';
    ofInput.textContent = `Not current: making the summary of ${name}… The summary shown is of ${shown.name}.`;
  }

  // No summary came for the last run: `sentence` says why.
  function failed(sentence) {
    delete element.dataset.making;
    element.dataset.current = 'false';
    ofInput.textContent = shown ? `${sentence} Not current: the summary shown is of ${shown.name}.` : sentence;
  }

  // The summary shown no longer belongs to the input: `sentence` says why.
  function notCurrent(sentence) {
    if (!shown) return;
    element.dataset.current = 'false';
    body.classList.add('stale');
    ofInput.textContent = `Not current: ${sentence} The summary shown is of ${shown.name}.`;
    for (const button of [jsonButton, csvButton, svgButton]) button.disabled = true;
  }

  jsonButton.addEventListener('click', () => shown && download('tfo-summary.json', shown.json, 'application/json'));
  csvButton.addEventListener('click', () => shown && download('tfo-summary.csv', summaryCsv(shown.summary), 'text/csv;charset=utf-8'));
  svgButton.addEventListener('click', () => shown && download('tfo-summary-chart.svg', chartFile(outcomeRows(shown.summary)), 'image/svg+xml'));

  return { element, show, making, failed, notCurrent, get current() { return element.dataset.current === 'true'; } };
}
