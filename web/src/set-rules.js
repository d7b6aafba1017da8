// What the builder's controls do to a side within what its type allows, so
// that whatever they build the console accepts: an ACS mode is in the SCS,
// the ACS holds at least one mode and no more than MACS, MACS stays within
// the type's limit, and no set holds a mode the type forbids. Every limit is
// the engine's catalogue's. Each change answers the side it makes and a note
// in the words of the controls; a change refused keeps the side and says why.

import { formatSet, modeNamesOf, setNames } from './line.js';

export function countModes(bits) {
  let count = 0;
  for (let b = bits; b; b &= b - 1) count += 1;
  return count;
}

function names(catalogue, type, bits) {
  return setNames(bits, modeNamesOf(catalogue, type)).join(' ');
}

// The modes a set of the type may hold.
export function allowedModes(catalogue, type) {
  return ((1 << modeNamesOf(catalogue, type).length) - 1) & ~type.forbiddenModes;
}

// The MACS values the controls offer a side: from the size of its ACS (a
// lower MACS would leave too many ACS modes) to the type's limit.
export function macsChoices(type, side) {
  const lowest = Math.max(1, countModes(side.ACS));
  return Array.from({ length: Math.max(0, type.maxMACS - lowest + 1) }, (_, i) => lowest + i);
}

// A mode ticked (on) or unticked in the ACS or the SCS.
export function toggleMode(catalogue, type, side, set, bit, on) {
  const mask = 1 << bit;
  const name = modeNamesOf(catalogue, type)[bit];
  const next = { ...side };
  if (on && (type.forbiddenModes & mask)) return { side, note: `${type.name} takes no ${name}.` };
  if (on) {
    next[set] |= mask;
    let note = '';
    if (set === 'ACS' && !(side.SCS & mask)) {
      next.SCS |= mask;
      note = `${name} put into the SCS too: every ACS mode is in the SCS.`;
    }
    const count = countModes(next.ACS);
    if (set === 'ACS' && count > side.MACS) {
      if (count > type.maxMACS) {
        return { side, note: `${type.name} takes at most ${type.maxMACS} modes in an ACS (MACS ${type.maxMACS}): take one out first.` };
      }
      next.MACS = count;
      note = `${note} MACS raised to ${count} for ${count} ACS modes.`.trim();
    }
    return { side: next, note };
  }
  next[set] &= ~mask;
  let note = '';
  if (set === 'SCS' && (side.ACS & mask)) {
    next.ACS &= ~mask;
    note = `${name} taken out of the ACS too: every ACS mode is in the SCS.`;
  }
  if (next.ACS === 0) {
    return { side, note: `${name} is the ACS’s only mode, and an ACS holds at least one: tick another ACS mode first.` };
  }
  return { side: next, note };
}

// A side changed to the type `typeIndex`: what the new type allows of `keep`
// is kept, and the note says what was dropped or changed.
export function sideForType(catalogue, typeIndex, keep) {
  const type = catalogue.types[typeIndex];
  const first = type.preferred[0];
  const side = {
    type: typeIndex,
    given: keep && keep.given === 'explicit' && type.explicit ? 'explicit' : 'preferred',
    number: first.number,
    ACS: first.ACS,
    SCS: first.SCS,
    MACS: Math.min(first.MACS, type.maxMACS),
    OM: first.OM,
    written: null,
  };
  const notes = [];
  if (!keep) return { side, note: '' };
  if (type.preferred.some((p) => p.number === keep.number)) side.number = keep.number;
  else if (keep.given === 'preferred') notes.push(`${type.name} has no preferred configuration ${keep.number}: ${side.number} taken.`);
  if (keep.given === 'explicit' && side.given !== 'explicit') {
    notes.push(`${type.name} is given by a number only: preferred configuration ${side.number} taken.`);
  }
  if (side.given !== 'explicit') return { side, note: notes.join(' ') };
  side.OM = keep.OM;
  if (type.family === 'gsm') {
    side.written = keep.written ?? [formatSet(keep.ACS), formatSet(keep.SCS), String(keep.MACS), keep.OM ? 'y' : 'n'];
    return { side, note: notes.join(' ') };
  }
  const allowed = allowedModes(catalogue, type);
  const dropped = (keep.ACS | keep.SCS) & ~allowed & allowedModes(catalogue, catalogue.types[keep.type]);
  let acs = keep.ACS & allowed;
  const scs = (keep.SCS & allowed) | acs;
  if (dropped) notes.push(`${type.name} takes no ${names(catalogue, type, dropped)}: dropped from the sets.`);
  if (acs === 0 || keep.written) {
    // Nothing of the old ACS is left (or it was a GSM side's): the type's
    // first preferred configuration's sets.
    if (keep.ACS !== 0 && !keep.written) notes.push(`Nothing of the ACS was left: the sets of ${type.name} ${first.number} taken.`);
    return { side, note: notes.join(' ') };
  }
  while (countModes(acs) > type.maxMACS) acs &= ~(1 << (31 - Math.clz32(acs)));
  if (acs !== (keep.ACS & allowed)) notes.push(`${type.name} takes at most ${type.maxMACS} ACS modes: the lowest ${type.maxMACS} kept.`);
  side.ACS = acs;
  side.SCS = scs;
  side.MACS = Math.max(countModes(acs), Math.min(keep.MACS, type.maxMACS));
  if (side.MACS !== keep.MACS) notes.push(`MACS ${keep.MACS} changed to ${side.MACS}, within 1–${type.maxMACS} for ${type.name}.`);
  return { side, note: notes.join(' ') };
}
