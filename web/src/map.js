// The map: every preferred configuration of every type on both axes (local
// down, distant across; a GSM type is one row and one column, since its
// number does not matter), each cell coloured by the outcome of its line.
// The cell under the pointer or the keyboard says its verdict, why in short
// and what would work, from the page's own engine.

import { h, replace, uid } from './dom.js';
import { download, toCsv } from './downloads.js';
import { legendItems } from './outcome-legend.js';
import { OUTCOMES } from './result.js';
import { formatCount, visibleControls } from './text.js';

const CLASSES = [...OUTCOMES, { id: 'rejected', label: 'Rejected line' }];

// The axis: one entry per preferred configuration, in the engine's order of
// types. A GSM type keeps one number, 1 as in the help text where it has it.
export function axisEntries(catalogue) {
  const entries = [];
  for (const [index, type] of catalogue.types.entries()) {
    let numbers = type.preferred;
    if (type.family === 'gsm') numbers = [type.preferred.find((p) => p.number === 1) ?? type.preferred[0]];
    for (const entry of numbers) {
      entries.push({ typeIndex: index, typeName: type.name, number: entry.number, label: `${type.name} ${entry.number}` });
    }
  }
  return entries;
}

export function mapLine(local, distant) {
  return `${local.typeName} ${local.number} ${distant.typeName} ${distant.number}`;
}

// What a cell shows of the engine's answer for its line.
export function cellResult(answer) {
  return {
    verdict: answer.accepted ? answer.verdict : answer.errors,
    outcome: answer.accepted ? answer.outcome : 'rejected',
  };
}

// The map's download: one row per cell, in the order of `lines`.
export function mapCsv(lines, results) {
  const table = [['line', 'verdict', 'outcome']];
  lines.forEach((line, i) => table.push([line, results[i].verdict, results[i].outcome]));
  return toCsv(table);
}

// The engine's words for one line: its verdict, the step that decided it,
// and the best configuration that would do better.
export function cellText(engine, line, outcomeLabel) {
  const c = engine.decideCase(line);
  if (!c.accepted) return `${line} — ${visibleControls(c.errors).trim()} (${outcomeLabel('rejected')})`;
  const parts = [`${line} — ${c.verdict.trimEnd()} (${outcomeLabel(c.outcome)})`];
  // The engine marks the step that decided the verdict.
  if (c.decidingStep !== null) parts.push(`Why: ${c.explanation[c.decidingStep]}`);
  if (c.outcome !== 'immediate') {
    // Two numbers: at most 225 pairs and a few hundred other types, at once.
    const { list: [best], whyNone } = engine.suggest(line, 1);
    parts.push(
      best
        ? `What would work: ${best.line} — ${outcomeLabel(best.outcome)} (${best.change})`
        : `What would work: nothing; ${whyNone}.`,
    );
  }
  return parts.join('\n');
}

export function createMap(root, { catalogue, engine, startWorker, onOpen }) {
  const entries = axisEntries(catalogue);
  const n = entries.length;
  const lines = [];
  for (const local of entries) for (const distant of entries) lines.push(mapLine(local, distant));
  let results = null; // per cell, row-major: {verdict, outcome}
  let rows = entries.map((_, i) => i);
  let cols = entries.map((_, i) => i);
  let active = { r: 0, c: 0 };
  let cellAt = []; // visible cells, [r][c] -> element

  const localFilter = h('select', { id: uid('map-local') });
  const distantFilter = h('select', { id: uid('map-distant') });
  for (const select of [localFilter, distantFilter]) {
    select.append(h('option', { value: '', text: 'All types' }));
    for (const [index, type] of catalogue.types.entries()) select.append(h('option', { value: String(index), text: type.name }));
    select.addEventListener('change', applyFilter);
  }
  const csvButton = h('button', { type: 'button', text: 'Download the map as CSV', props: { disabled: true } });
  const status = h('p', { class: 'summary', id: 'map-status', role: 'status', text: 'Computing the map…' });
  const legend = h('ul', { class: 'legend', id: 'map-legend', 'aria-label': 'Legend' });
  // Focusable, so that a keyboard reaches and scrolls all of its text.
  const info = h('p', {
    class: 'map-info',
    id: 'map-info',
    tabindex: '0',
    role: 'region',
    'aria-label': 'The cell’s case',
    'aria-live': 'polite',
    text: 'Point at a cell, or focus the map and use the arrow keys; Enter or a click opens the case in the builder.',
  });
  const grid = h('div', {
    class: 'map-grid',
    id: 'map-grid',
    tabindex: '0',
    role: 'group',
    'aria-label': 'Map of outcomes, local side down, distant side across',
    'aria-describedby': 'map-info',
  });
  // What the information box says, again beside the pointer: for the eye only.
  const tooltip = h('div', { class: 'tooltip', 'aria-hidden': 'true', hidden: true });
  const scroller = h('div', { class: 'map-scroller' }, grid);
  // Where the box holds more than it shows, it says so.
  const infoCue = h('p', { class: 'map-info-cue', hidden: true, text: 'More below: scroll the box ↓' });
  const body = h('div', { class: 'map-body' }, h('div', { class: 'map-info-box' }, info, infoCue), scroller);

  replace(
    root,
    h(
      'div',
      { class: 'map-controls' },
      h('span', { class: 'field' }, h('label', { for: localFilter.id, text: 'Local type' }), localFilter),
      h('span', { class: 'field' }, h('label', { for: distantFilter.id, text: 'Distant type' }), distantFilter),
      csvButton,
    ),
    status,
    legend,
    body,
  );
  // Fixed to the window: outside the map's section, which is laid out
  // apart (content-visibility) and would hold it as its own box.
  document.body.append(tooltip);

  // The download holds the cells the filters show, and says so.
  function shownCells() {
    return rows.flatMap((row) => cols.map((col) => row * n + col));
  }
  function labelCsv() {
    const all = rows.length === n && cols.length === n;
    const count = formatCount(rows.length * cols.length);
    csvButton.textContent = all ? `Download the map as CSV (all ${count} cells)` : `Download the map as CSV (the ${count} cells the filters show)`;
  }
  csvButton.addEventListener('click', () => {
    const shown = shownCells();
    download('tfo-map.csv', mapCsv(shown.map((i) => lines[i]), shown.map((i) => results[i])), 'text/csv;charset=utf-8');
  });

  function cellIndex(r, c) {
    return rows[r] * n + cols[c];
  }

  const outcomeLabel = (id) => CLASSES.find((k) => k.id === id)?.label ?? id;

  function describe(r, c) {
    return cellText(engine, lines[cellIndex(r, c)], outcomeLabel);
  }

  function inform(text) {
    info.textContent = text;
    const scrolls = info.scrollHeight > info.clientHeight + 1;
    info.classList.toggle('scrolls', scrolls);
    infoCue.hidden = !scrolls;
  }

  // The cell in view in the grid's own box, clear of the headings that
  // stay at its top and left (the corner fills the place where they meet).
  function scrollToCell(cell) {
    const corner = grid.querySelector('.corner').getBoundingClientRect();
    const box = scroller.getBoundingClientRect();
    const at = cell.getBoundingClientRect();
    const top = corner.bottom;
    const left = corner.right;
    const bottom = box.top + scroller.clientTop + scroller.clientHeight;
    const right = box.left + scroller.clientLeft + scroller.clientWidth;
    if (at.top < top) scroller.scrollTop -= top - at.top;
    else if (at.bottom > bottom) scroller.scrollTop += at.bottom - bottom;
    if (at.left < left) scroller.scrollLeft -= left - at.left;
    else if (at.right > right) scroller.scrollLeft += at.right - right;
  }

  function setActive(r, c, scroll) {
    const previous = cellAt[active.r]?.[active.c];
    previous?.classList.remove('active');
    active = { r: Math.max(0, Math.min(rows.length - 1, r)), c: Math.max(0, Math.min(cols.length - 1, c)) };
    const cell = cellAt[active.r]?.[active.c];
    if (!cell) return;
    cell.classList.add('active');
    inform(describe(active.r, active.c));
    if (scroll) {
      scrollToCell(cell);
      body.scrollIntoView({ block: 'nearest' });
    }
  }

  function open(r, c) {
    onOpen(lines[cellIndex(r, c)]);
  }

  // A touch screen has no pointer to hover with: its first tap on a cell
  // inspects it, a second on the same cell opens it.
  let pointerType = 'mouse';
  let inspected = null;
  grid.addEventListener('pointerdown', (event) => {
    pointerType = event.pointerType;
  });
  grid.addEventListener('pointerover', (event) => {
    const cell = event.target.closest('.cell');
    if (!cell || !results || event.pointerType === 'touch') return;
    const r = Number(cell.dataset.r);
    const c = Number(cell.dataset.c);
    const text = describe(r, c);
    inform(text);
    tooltip.textContent = text;
    tooltip.hidden = false;
    // Placed for its new text at once: a cell may come under a pointer
    // that does not move (the map scrolled under it).
    placeTooltip(event);
  });
  grid.addEventListener('pointermove', (event) => {
    if (tooltip.hidden) return;
    placeTooltip(event);
  });
  // Below and right of the pointer where it fits, else above or left of
  // it; inside the window either way.
  function placeTooltip(event) {
    const margin = 4;
    const width = tooltip.offsetWidth;
    const height = tooltip.offsetHeight;
    let x = event.clientX + 14;
    if (x + width > window.innerWidth - margin) x = event.clientX - width - 14;
    let y = event.clientY + 18;
    if (y + height > window.innerHeight - margin) y = event.clientY - height - 10;
    tooltip.style.left = `${Math.max(margin, Math.min(x, window.innerWidth - width - margin))}px`;
    tooltip.style.top = `${Math.max(margin, Math.min(y, window.innerHeight - height - margin))}px`;
  }
  grid.addEventListener('pointerleave', () => {
    tooltip.hidden = true;
  });
  grid.addEventListener('click', (event) => {
    // The cell under the pointer: focusing the map on mousedown may leave
    // the grid itself as the click's target.
    const under = document.elementFromPoint(event.clientX, event.clientY);
    const cell = (event.target.closest('.cell') ?? under)?.closest?.('.cell');
    if (!cell || !results) return;
    setActive(Number(cell.dataset.r), Number(cell.dataset.c), false);
    if (pointerType === 'touch' && inspected !== cell) {
      inspected = cell;
      return;
    }
    inspected = null;
    open(Number(cell.dataset.r), Number(cell.dataset.c));
  });
  grid.addEventListener('focus', () => {
    if (!results) return;
    // The grid's box and the information box, in view together where the
    // window holds them; not under a pointer, whose click is still to come.
    if (grid.matches(':focus-visible')) body.scrollIntoView({ block: 'nearest' });
    setActive(active.r, active.c, false);
  });
  grid.addEventListener('keydown', (event) => {
    if (!results) return;
    const moves = {
      ArrowUp: [-1, 0],
      ArrowDown: [1, 0],
      ArrowLeft: [0, -1],
      ArrowRight: [0, 1],
      PageUp: [-10, 0],
      PageDown: [10, 0],
    };
    if (moves[event.key]) {
      const [dr, dc] = moves[event.key];
      setActive(active.r + dr, active.c + dc, true);
    } else if (event.key === 'Home') setActive(active.r, 0, true);
    else if (event.key === 'End') setActive(active.r, cols.length - 1, true);
    else if (event.key === 'Enter' || event.key === ' ') open(active.r, active.c);
    else return;
    event.preventDefault();
  });

  function applyFilter() {
    const localType = localFilter.value;
    const distantType = distantFilter.value;
    rows = entries.flatMap((e, i) => (localType === '' || e.typeIndex === Number(localType) ? [i] : []));
    cols = entries.flatMap((e, i) => (distantType === '' || e.typeIndex === Number(distantType) ? [i] : []));
    active = { r: 0, c: 0 };
    labelCsv();
    if (results) render();
  }

  // Axis labels: a band per type and a number per entry, then the cells.
  function render() {
    const cells = [];
    const counts = Object.fromEntries(CLASSES.map((k) => [k.id, 0]));
    const offset = 3; // grid lines before the first cell: the band and the number
    const parts = [h('div', { class: 'corner', text: 'local ↓  distant →' })];
    parts[0].style.gridRow = '1 / span 2';
    parts[0].style.gridColumn = '1 / span 2';
    for (const [axis, list] of [['col', cols], ['row', rows]]) {
      let start = 0;
      for (let k = 0; k <= list.length; k += 1) {
        const entry = entries[list[k]];
        const previous = entries[list[start]];
        if (k === list.length || entry.typeIndex !== previous.typeIndex) {
          const band = h('div', { class: `band band-${axis}${k - start <= 2 ? ' small' : ''}`, text: previous.typeName, title: previous.typeName });
          const span = `${start + offset} / span ${k - start}`;
          if (axis === 'col') [band.style.gridColumn, band.style.gridRow] = [span, '1'];
          else [band.style.gridRow, band.style.gridColumn] = [span, '1'];
          parts.push(band);
          start = k;
        }
        if (k < list.length) {
          const number = h('div', { class: `number number-${axis}`, text: String(entry.number) });
          if (axis === 'col') [number.style.gridColumn, number.style.gridRow] = [String(k + offset), '2'];
          else [number.style.gridRow, number.style.gridColumn] = [String(k + offset), '2'];
          parts.push(number);
        }
      }
    }
    cellAt = [];
    for (let r = 0; r < rows.length; r += 1) {
      const rowCells = [];
      for (let c = 0; c < cols.length; c += 1) {
        const outcome = results[cellIndex(r, c)].outcome;
        counts[outcome] += 1;
        const cell = document.createElement('div');
        cell.className = `cell o-${outcome}`;
        cell.dataset.r = String(r);
        cell.dataset.c = String(c);
        cell.style.gridRow = String(r + offset);
        cell.style.gridColumn = String(c + offset);
        rowCells.push(cell);
        cells.push(cell);
      }
      cellAt.push(rowCells);
    }
    // The headings' columns of a fixed width, so that the numbers' column
    // knows where to stay when the grid scrolls sideways.
    grid.style.gridTemplateColumns = `var(--band-w) var(--number-w) repeat(${cols.length}, var(--cell))`;
    grid.style.gridTemplateRows = `auto auto repeat(${rows.length}, var(--cell))`;
    grid.replaceChildren(...parts, ...cells);
    grid.dataset.cells = String(cells.length);

    replace(
      legend,
      legendItems(
        CLASSES.filter((k) => k.id !== 'rejected' || counts.rejected > 0).map((k) => ({ ...k, count: counts[k.id] })),
      ),
    );
  }

  // Computing: the worker decides every line; its engine time and the whole
  // time from the request to the painted map are both kept.
  async function compute() {
    const started = performance.now();
    const worker = startWorker();
    try {
      const answer = await worker.decide(lines);
      results = answer.results.map(cellResult);
      render();
      const ms = performance.now() - started;
      root.dataset.computeMs = String(Math.round(ms));
      root.dataset.engineMs = String(Math.round(answer.ms));
      status.textContent = `${formatCount(lines.length)} cases (${n} × ${n}) decided in ${Math.round(answer.ms)} ms, shown after ${Math.round(ms)} ms.`;
      csvButton.disabled = false;
    } catch (error) {
      status.textContent = `The map could not be computed: ${error.message}`;
    } finally {
      worker.terminate();
    }
  }

  labelCsv();
  return { compute, entries, lines };
}
