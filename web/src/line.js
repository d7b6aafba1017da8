// The configuration line that the builder's controls make, and the controls
// that a line sets. Everything about types, numbers and modes comes from the
// engine's catalogue; the line forms are the console's three:
//   1  l_Type Preferred_Config                d_Type Preferred_Config
//   2  l_Type Preferred_Config                d_Type d_ACS d_SCS d_MACS d_OM
//   3  l_Type l_ACS l_SCS l_MACS l_OM          d_Type d_ACS d_SCS d_MACS d_OM
// There is no form with an explicit local side and a numbered distant side.

export const SET_WIDTH = 8; // the characters of an ACS or SCS on a line

// A mode set (bit 7 the highest mode) as written on a line: highest first,
// "x" present, "-" absent.
export function formatSet(bits) {
  let text = '';
  for (let bit = SET_WIDTH - 1; bit >= 0; bit -= 1) text += bits & (1 << bit) ? 'x' : '-';
  return text;
}

// The modes of a set by name, highest first ("10.2 6.70 5.90 4.75").
export function setNames(bits, modeNames) {
  const names = [];
  for (let bit = modeNames.length - 1; bit >= 0; bit -= 1) {
    if (bits & (1 << bit)) names.push(modeNames[bit]);
  }
  return names;
}

export function modeNamesOf(catalogue, type) {
  return type.family === 'wideband' ? catalogue.widebandModes : catalogue.amrModes;
}

// A side of the builder:
//   { type: number, given: 'preferred' | 'explicit', number, ACS, SCS, MACS, OM,
//     written }
// `written`: for an explicit GSM side, its sets, MACS and OM as the line
// gives them (the console does not look at them), else null.
function sideFields(catalogue, side) {
  const type = catalogue.types[side.type];
  if (side.given === 'preferred') return [type.name, String(side.number)];
  if (side.written) return [type.name, ...side.written];
  return [type.name, formatSet(side.ACS), formatSet(side.SCS), String(side.MACS), side.OM ? 'y' : 'n'];
}

// The line of a case: fields separated by single blanks.
export function composeLine(catalogue, state) {
  return [...sideFields(catalogue, state.local), ...sideFields(catalogue, state.distant)].join(' ');
}

// Whether the console has a form for this pair of ways to give the sides.
export function formAllowed(localGiven, distantGiven) {
  return !(localGiven === 'explicit' && distantGiven === 'preferred');
}

// Where each side's ACS, SCS, MACS and OM stand among the fields of a form
// (1, 2 or 3), for the sides the form gives explicitly.
const EXPLICIT_FIELDS = { 2: { distant: 3 }, 3: { local: 1, distant: 6 } };

// The builder state that an accepted line stands for, or null: each side
// as the engine took it, given by number or explicitly as the line gave it.
// `fields`: the line's fields as the engine scanned them, which an explicit
// GSM side keeps as written.
export function stateFromLine(catalogue, result, fields = []) {
  if (!result || !result.accepted) return null;
  const at = EXPLICIT_FIELDS[result.form] ?? {};
  const local = sideFromResult(catalogue, result.local, fields, at.local);
  const distant = sideFromResult(catalogue, result.distant, fields, at.distant);
  return local && distant ? { local, distant } : null;
}

function sideFromResult(catalogue, config, fields, at) {
  const type = catalogue.types[config.type];
  const byNumber = config.given === 'number';
  if (byNumber && !type.preferred.some((p) => p.number === config.number)) return null;
  const written = !byNumber && type.family === 'gsm' && at !== undefined ? fields.slice(at, at + 4) : null;
  if (written && written.length !== 4) return null;
  return {
    type: config.type,
    given: byNumber ? 'preferred' : 'explicit',
    number: byNumber ? config.number : type.preferred[0].number,
    ACS: config.ACS,
    SCS: config.SCS,
    MACS: config.MACS,
    OM: config.OM,
    written,
  };
}
