// What to change in a typed line the console rejects, in the words of the
// builder's controls: for each side the line names, what its type takes,
// from the engine's catalogue and the fields the engine scanned. The
// console's own message stands beside it.

import { modeNamesOf, setNames } from './line.js';

const FORMS =
  'The console reads three forms: two sides by number (FR_AMR 12 HR_AMR 10), a numbered local side with an explicit distant side ' +
  '(FR_AMR 12 HR_AMR ---xxx-x ---xxx-x 4 n), or both sides explicit.';

// Numbers as ranges: "0–7, 9".
export function numberRanges(numbers) {
  const parts = [];
  for (let i = 0; i < numbers.length; ) {
    let j = i;
    while (j + 1 < numbers.length && numbers[j + 1] === numbers[j] + 1) j += 1;
    parts.push(j > i ? `${numbers[i]}–${numbers[j]}` : String(numbers[i]));
    i = j + 1;
  }
  return parts.join(', ');
}

function typeNamed(catalogue, name) {
  return catalogue.types.find((t) => t.inputNames.includes(name)) ?? null;
}

function sideAdvice(catalogue, title, name, number, explicit) {
  const type = typeNamed(catalogue, name);
  if (!type) {
    return `${title}: the console knows no codec type “${name}”; Codec type offers ${catalogue.types.map((t) => t.name).join(', ')}.`;
  }
  const numbers = type.preferred.map((p) => p.number);
  if (!explicit) {
    if (numbers.includes(number)) return null;
    return `${title}: ${type.name} has no preferred configuration ${number}; Preferred configuration offers ${numberRanges(numbers)}.`;
  }
  if (!type.explicit) return `${title}: ${type.name} is given by a preferred configuration number only (${numberRanges(numbers)}), not by explicit sets.`;
  if (type.family === 'gsm') return null;
  const forbidden = setNames(type.forbiddenModes, modeNamesOf(catalogue, type));
  return (
    `${title} ${type.name}, explicit: ACS and SCS of 8 characters each, highest mode first, x for a mode and - for none; ` +
    `every ACS mode also in the SCS and at least one; MACS from 1 to ${type.maxMACS} and no fewer than the ACS modes; OM y or n` +
    (forbidden.length ? `; no ${forbidden.join(' or ')}.` : '.')
  );
}

// The advice for a rejected line: a list of sentences, empty where none
// applies. `read`: the engine's reading of the line; `result`: its case.
export function adviceFor(catalogue, read, result) {
  if (result.form === null) return [FORMS];
  const f = read.fields;
  const localExplicit = result.form === 3;
  const distantAt = localExplicit ? 5 : 2;
  return [
    sideAdvice(catalogue, 'Local side', f[0], Number(f[1]), localExplicit),
    sideAdvice(catalogue, 'Distant side', f[distantAt], Number(f[distantAt + 1]), result.form !== 1),
  ].filter(Boolean);
}
