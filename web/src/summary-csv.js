// The batch's summary as CSV: one table of six columns,
//   section, name, text, outcome, count, percent
// one row for each number of the summary:
//   file           name: the file's (a quote before one that begins as a
//                  formula does); text: lines, unread_lines, unread_bytes or
//                  ended_line (the exit command's line, where one ended the dialogue)
//   outcome        name and outcome: the outcome's id; text: its label; percent of the cases
//   verdict        name: the verdict's name; text: its words; percent of the cases
//   type_pair      name: the local and the distant type ("FR_AMR HR_AMR"); one row
//                  for each outcome; percent of the pair's cases
//   rejected       text: the message; percent of the lines
//   command        name: comments, help or exit
//   change_before, change_after   name: the side and the configuration
//                  ("local: FR_AMR 12"); text: the change's words (empty where no
//                  replacement betters a case); one row for each outcome; percent
//                  of the configuration's cases
//   change_better, change_worse   the case lines the change makes better, worse
// and, where the changes were bounded, a row `changes_bounded` with the bound's words.
// The text is UTF-8 after a byte order mark, by which a spreadsheet knows it
// is UTF-8 and reads a change's arrow as the arrow it is.

import { toCsv } from './downloads.js';
import { OUTCOMES } from './result.js';
import { percent } from './summary-model.js';

export const SUMMARY_CSV_HEADER = ['section', 'name', 'text', 'outcome', 'count', 'percent'];

// A file's name is the one text of the table that comes from outside the
// tool: where it begins as a spreadsheet formula does (=, +, -, @, a tab or
// a carriage return), a quote before it keeps it a text.
export function asText(name) {
  return /^[=+\-@\t\r]/.test(name) ? `'${name}` : name;
}

export function summaryCsv(summary) {
  const rows = [SUMMARY_CSV_HEADER];
  const add = (section, name, text, outcome, count, share = '') => rows.push([section, name, text, outcome, count, share]);
  for (const file of summary.files) {
    const name = asText(file.name);
    add('file', name, 'lines', '', file.lines);
    add('file', name, 'unread_lines', '', file.unread_lines);
    add('file', name, 'unread_bytes', '', file.unread_bytes);
    if (file.ended) add('file', name, 'ended_line', '', file.ended.line);
  }
  for (const entry of summary.by_outcome) {
    const label = OUTCOMES.find((o) => o.id === entry.outcome)?.label ?? entry.outcome;
    add('outcome', entry.outcome, label, entry.outcome, entry.count, percent(entry.count, summary.cases));
  }
  for (const entry of summary.by_verdict) {
    add('verdict', entry.verdict_name, entry.verdict, entry.outcome, entry.count, percent(entry.count, summary.cases));
  }
  for (const pair of summary.by_type_pair) {
    OUTCOMES.forEach((outcome, i) =>
      add('type_pair', `${pair.local} ${pair.distant}`, '', outcome.id, pair.outcomes[i], percent(pair.outcomes[i], pair.count)),
    );
  }
  for (const entry of summary.rejected.by_message) {
    add('rejected', '', entry.message, '', entry.count, percent(entry.count, summary.lines));
  }
  for (const [name, count] of Object.entries(summary.commands)) add('command', name, '', '', count);
  if (summary.changes.bounded) add('changes_bounded', '', summary.changes.bound ?? '', '', '');
  for (const change of summary.changes.list) {
    const name = `${change.side}: ${change.config}`;
    const words = change.change ?? '';
    for (const [section, counts] of [
      ['change_before', change.before],
      ['change_after', change.after],
    ]) {
      OUTCOMES.forEach((outcome, i) => add(section, name, words, outcome.id, counts[i], percent(counts[i], change.cases)));
    }
    add('change_better', name, words, '', change.better.count);
    add('change_worse', name, words, '', change.worse.count);
  }
  return `\uFEFF${toCsv(rows)}`;
}
