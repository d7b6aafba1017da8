// What the batch's summary shows, read from the engine's summary object
// alone: the four outcomes with their shares, the type-pair grid, the cases
// a mark stands for, and where the dialogue ended. Nothing here reads the
// console's text.

import { OUTCOMES } from './result.js';

// The share of `count` in `total`, in per cent with one decimal ("0.0"
// where there is nothing to share).
export function percent(count, total) {
  return total > 0 ? ((count * 100) / total).toFixed(1) : '0.0';
}

// The four outcomes in their order, each {id, label, count, percent, list}
// (list: the summary's {count, first, more}).
export function outcomeRows(summary) {
  return OUTCOMES.map((outcome) => {
    const entry = summary.by_outcome.find((o) => o.outcome === outcome.id);
    return {
      id: outcome.id,
      label: outcome.label,
      count: entry.count,
      percent: percent(entry.count, summary.cases),
      list: entry,
    };
  });
}

// The type-pair grid: the local types that occur (rows) and the distant
// types that occur (columns), each in the order the summary first names
// them (the order of the codec types), and the pair at row r, column c
// (cells[r][c], null where the pair does not occur).
export function typePairGrid(summary) {
  const rows = [];
  const cols = [];
  for (const pair of summary.by_type_pair) {
    if (!rows.includes(pair.local)) rows.push(pair.local);
    if (!cols.includes(pair.distant)) cols.push(pair.distant);
  }
  const cells = rows.map(() => cols.map(() => null));
  for (const pair of summary.by_type_pair) cells[rows.indexOf(pair.local)][cols.indexOf(pair.distant)] = pair;
  return { rows, cols, cells };
}

// Where a case of the summary is, in words: "line 12", with its piece
// where the line is read in several, and its file where there are several.
export function refText(summary, ref) {
  const piece = ref.piece > 1 ? `, piece ${ref.piece}` : '';
  const file = summary.files.length > 1 ? `${summary.files[ref.file].name}, ` : '';
  return `${file}line ${ref.line}${piece}`;
}

// How the dialogue ended in each file: null where every file was read to
// its end, else {file, line, unreadLines, unreadBytes} of the first file
// that an exit command ended.
export function dialogueEnd(summary) {
  const index = summary.files.findIndex((f) => f.ended !== null);
  if (index < 0) return null;
  const file = summary.files[index];
  return { file: file.name, line: file.ended.line, unreadLines: file.unread_lines, unreadBytes: file.unread_bytes };
}

// The outcome label of an outcome's id.
export function outcomeLabel(id) {
  return OUTCOMES.find((o) => o.id === id)?.label ?? id;
}
