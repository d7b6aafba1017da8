// The case builder: a codec type and either a preferred configuration or
// explicit sets for each side, and the line those make. Every change decides
// the case at once; typing in the line box sets the controls.

import { h, replace, uid } from './dom.js';
import { adviceFor } from './advice.js';
import { composeLine, formAllowed, formatSet, modeNamesOf, setNames, stateFromLine } from './line.js';
import { macsChoices, sideForType, toggleMode } from './set-rules.js';

const SIDES = ['local', 'distant'];
const SIDE_TITLE = { local: 'Local side', distant: 'Distant side' };

// What the console does with a command line typed at its prompt.
const COMMAND_STATUS = {
  comment: 'A comment: the console echoes it, and from then on every line it reads, and reads the next line without a new prompt. The controls keep the last case.',
  help: 'The help command: the console prints its help text and prompts again. The controls keep the last case.',
  exit: 'The exit command: the console ends the dialogue here. The controls keep the last case.',
};

function preferredLabel(catalogue, type, entry) {
  if (type.family === 'gsm') return `${entry.number} — no AMR modes (the number does not matter)`;
  const names = modeNamesOf(catalogue, type);
  let label = `${entry.number} — ${setNames(entry.ACS, names).join(' ')}`;
  const more = entry.SCS & ~entry.ACS;
  if (more) label += `; SCS also ${setNames(more, names).join(' ')}`;
  if (entry.OM) label += '; may modify';
  return label;
}

// onResult(result, line, reading): a case decided, as the engine read the
// line; onCommand(reading, line): a typed line that the console takes as a
// command (a comment, help or exit).
export function createBuilder(root, { engine, catalogue, onResult, onCommand }) {
  const state = {
    local: sideForType(catalogue, 0).side,
    distant: sideForType(catalogue, 0).side,
  };
  const controls = {};

  const lineId = uid('line');
  const lineBox = h('input', {
    id: lineId,
    type: 'text',
    class: 'line-box',
    spellcheck: 'false',
    autocomplete: 'off',
    autocapitalize: 'off',
    'aria-describedby': `${lineId}-help`,
  });
  const copyStatus = h('span', { class: 'status', role: 'status' });
  const copyButton = h('button', { type: 'button', text: 'Copy line' });
  const lineStatus = h('div', { class: 'line-status', id: `${lineId}-status`, role: 'status' });

  const sidesRow = h('div', { class: 'sides' });
  for (const side of SIDES) sidesRow.append(buildSide(side));

  replace(
    root,
    sidesRow,
    h(
      'div',
      { class: 'line-row' },
      h('label', { for: lineId, text: 'Line' }),
      lineBox,
      copyButton,
      copyStatus,
    ),
    h('p', {
      class: 'hint',
      id: `${lineId}-help`,
      text: 'The line for the console tool. Copy it, or type or paste a line here: an accepted line sets the controls.',
    }),
    lineStatus,
  );

  copyButton.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(lineBox.value);
      copyStatus.textContent = 'Copied.';
    } catch {
      lineBox.select();
      copyStatus.textContent = 'Selected: press Ctrl+C to copy.';
    }
  });

  // A typed line, read as the console reads it at its prompt.
  lineBox.addEventListener('input', () => {
    const line = lineBox.value;
    const reading = engine.readLine(line);
    const advice = h('ul', { class: 'advice' });
    if (reading.command) {
      lineStatus.textContent = COMMAND_STATUS[reading.command];
      lineStatus.className = 'line-status';
      onCommand(reading, line);
      return;
    }
    // A line longer than one piece: the engine decides its first piece, as
    // the console does, and its note says so.
    const result = engine.decideCase(line);
    const parsed = stateFromLine(catalogue, result, reading.fields);
    let status = '';
    if (parsed) {
      state.local = parsed.local;
      state.distant = parsed.distant;
      clearNotes();
      refreshControls();
    } else if (result.accepted) {
      status = 'The controls cannot show this line; the result below is the console’s.';
    } else {
      const changes = adviceFor(catalogue, reading, result);
      status = `The console rejects this line; the controls keep the last case.${changes.length ? ' What to change:' : ''}`;
      replace(advice, changes.map((text) => h('li', { text })));
    }
    if (result.note) status = status ? `${result.note} ${status}` : result.note;
    replace(lineStatus, status, advice.childElementCount ? advice : null);
    lineStatus.className = result.accepted ? 'line-status note' : 'line-status';
    onResult(result, line, reading);
  });

  function buildSide(side) {
    const c = {};
    controls[side] = c;
    const prefix = uid(side);

    c.type = h('select', { id: `${prefix}-type` });
    for (const type of catalogue.types) {
      c.type.append(h('option', { value: String(type.type), text: type.name }));
    }
    c.type.addEventListener('change', () => {
      const index = catalogue.types.findIndex((t) => t.type === Number(c.type.value));
      const { side: next, note } = sideForType(catalogue, index, state[side]);
      state[side] = next;
      normalise(side);
      changed();
      c.setNote.textContent = note;
    });

    const givenName = `${prefix}-given`;
    c.givenPreferred = h('input', { type: 'radio', name: givenName, value: 'preferred', id: `${prefix}-gp` });
    c.givenExplicit = h('input', { type: 'radio', name: givenName, value: 'explicit', id: `${prefix}-ge` });
    c.givenNote = h('p', { class: 'note', id: `${prefix}-given-note` });
    for (const radio of [c.givenPreferred, c.givenExplicit]) {
      radio.setAttribute('aria-describedby', c.givenNote.id);
      radio.addEventListener('change', () => {
        if (!radio.checked) return;
        const s = state[side];
        if (radio.value === 'explicit' && s.given !== 'explicit') {
          // The explicit sets start as the preferred configuration's.
          const type = catalogue.types[s.type];
          const entry = type.preferred.find((p) => p.number === s.number) ?? type.preferred[0];
          Object.assign(s, { ACS: entry.ACS, SCS: entry.SCS, MACS: Math.min(entry.MACS, type.maxMACS), OM: entry.OM });
          s.written = type.family === 'gsm' ? [formatSet(0), formatSet(0), '1', 'n'] : null;
        }
        s.given = radio.value;
        changed();
      });
    }

    c.number = h('select', { id: `${prefix}-number` });
    c.number.addEventListener('change', () => {
      state[side].number = Number(c.number.value);
      changed();
    });
    c.preferredBox = h(
      'div',
      { class: 'preferred' },
      h('label', { for: c.number.id, text: 'Preferred configuration' }),
      c.number,
    );

    c.modes = {};
    const setBoxes = ['ACS', 'SCS'].map((set) => {
      c.modes[set] = h('div', { class: 'toggles' });
      return h(
        'fieldset',
        { class: 'modes' },
        h('legend', { text: set === 'ACS' ? 'ACS — active codec set' : 'SCS — supported codec set' }),
        c.modes[set],
      );
    });
    c.macs = h('select', { id: `${prefix}-macs` });
    c.macs.addEventListener('change', () => {
      state[side].MACS = Number(c.macs.value);
      changed();
    });
    c.om = h('input', { type: 'checkbox', id: `${prefix}-om` });
    c.om.addEventListener('change', () => {
      state[side].OM = c.om.checked;
      changed();
    });
    c.explicitNote = h('p', { class: 'note' });
    // What a tick or a change of type did, or why it was refused.
    c.setNote = h('p', { class: 'note set-note', role: 'status', id: `${prefix}-set-note` });
    c.macsNote = h('span', { class: 'note', id: `${prefix}-macs-note` });
    c.macs.setAttribute('aria-describedby', c.macsNote.id);
    c.explicitBox = h(
      'div',
      { class: 'explicit' },
      ...setBoxes,
      h(
        'div',
        { class: 'macs-om' },
        h('label', { for: c.macs.id, text: 'MACS — maximum number of modes' }),
        c.macs,
        c.macsNote,
        h('span', { class: 'check' }, c.om, h('label', { for: c.om.id, text: 'OM — this side may modify its configuration' })),
      ),
      c.explicitNote,
    );
    c.setsBox = setBoxes;
    c.macsOm = c.explicitBox.querySelector('.macs-om');

    return h(
      'fieldset',
      { class: `side side-${side}` },
      h('legend', { text: SIDE_TITLE[side] }),
      h('div', { class: 'field' }, h('label', { for: c.type.id, text: 'Codec type' }), c.type),
      h(
        'fieldset',
        { class: 'given' },
        h('legend', { text: 'Configuration given by' }),
        h('span', { class: 'check' }, c.givenPreferred, h('label', { for: c.givenPreferred.id, text: 'a preferred configuration number' })),
        h('span', { class: 'check' }, c.givenExplicit, h('label', { for: c.givenExplicit.id, text: 'explicit ACS, SCS, MACS and OM' })),
        c.givenNote,
      ),
      c.preferredBox,
      c.explicitBox,
      c.setNote,
    );
  }

  // Keeps the pair of sides to a line form the console has. A side whose
  // type takes no explicit sets is given by number; an explicit local side
  // then has no form left and is given by number as well.
  function normalise(changedSide) {
    for (const side of SIDES) {
      const s = state[side];
      if (s.given === 'explicit' && !catalogue.types[s.type].explicit) s.given = 'preferred';
    }
    if (!formAllowed(state.local.given, state.distant.given)) {
      if (changedSide === 'local') state.distant.given = 'explicit';
      else state.local.given = 'preferred';
    }
  }

  function refreshSide(side) {
    const c = controls[side];
    const s = state[side];
    const type = catalogue.types[s.type];
    const other = state[side === 'local' ? 'distant' : 'local'];
    c.type.value = String(type.type);

    // Which ways of giving the side a line form allows, and why not.
    const explicitByType = type.explicit;
    const explicitByForm = side === 'distant' || other.given === 'explicit';
    const preferredByForm = side === 'local' || other.given !== 'explicit';
    c.givenExplicit.disabled = !(explicitByType && explicitByForm);
    c.givenPreferred.disabled = !preferredByForm;
    c.givenPreferred.checked = s.given === 'preferred';
    c.givenExplicit.checked = s.given === 'explicit';
    let note = '';
    if (!explicitByType) {
      note = `${type.name} is given by a preferred configuration number only: explicit sets are for the GSM and narrow-band AMR types.`;
    } else if (!explicitByForm) {
      note = 'No line form has an explicit local side with a numbered distant side: give the distant side explicitly first.';
    } else if (!preferredByForm) {
      note = 'With an explicit local side the distant side is explicit too: no line form has an explicit local side with a numbered distant side.';
    }
    c.givenNote.textContent = note;
    c.givenNote.hidden = note === '';

    // Preferred configurations of the type, each with what it is.
    if (c.number.dataset.type !== String(type.type)) {
      replace(
        c.number,
        type.preferred.map((entry) => h('option', { value: String(entry.number), text: preferredLabel(catalogue, type, entry) })),
      );
      c.number.dataset.type = String(type.type);
    }
    c.number.value = String(s.number);
    c.preferredBox.hidden = s.given !== 'preferred';

    // Explicit sets: one toggle per mode, highest first.
    c.explicitBox.hidden = s.given !== 'explicit';
    if (s.given === 'explicit') {
      // The console does not look at an explicit GSM side's sets, MACS or
      // OM: the controls show them as the line gives them.
      const gsm = type.family === 'gsm';
      for (const box of c.setsBox) box.hidden = gsm;
      c.macsOm.hidden = gsm;
      if (gsm) {
        const written = (s.written ?? []).join(' ');
        c.explicitNote.textContent =
          `The console does not look at the sets, MACS and OM of a ${type.name} side: this line gives them as “${written}”, ` +
          'and the console takes no AMR modes, MACS 1 and OM n.';
      } else {
        const names = modeNamesOf(catalogue, type);
        for (const set of ['ACS', 'SCS']) refreshToggles(side, set, names, type);
        const choices = macsChoices(type, s);
        if (c.macs.dataset.choices !== choices.join()) {
          replace(c.macs, choices.map((n) => h('option', { value: String(n), text: String(n) })));
          c.macs.dataset.choices = choices.join();
        }
        c.macs.value = String(s.MACS);
        c.macsNote.textContent = `${choices[0]}–${type.maxMACS}: no fewer than the ACS modes, at most ${type.maxMACS} for ${type.name}`;
        c.om.checked = s.OM;
        const forbidden = setNames(type.forbiddenModes, names);
        c.explicitNote.textContent = forbidden.length ? `${type.name} takes no ${forbidden.join(' or ')}: those toggles are off.` : '';
      }
      c.explicitNote.hidden = c.explicitNote.textContent === '';
    }
  }

  function refreshToggles(side, set, names, type) {
    const box = controls[side].modes[set];
    if (box.dataset.built !== String(names.length)) {
      const items = [];
      for (let bit = names.length - 1; bit >= 0; bit -= 1) {
        const id = uid(`${side}-${set}`);
        const input = h('input', { type: 'checkbox', id, dataset: { bit: String(bit) } });
        input.addEventListener('change', () => {
          const s = state[side];
          const rule = toggleMode(catalogue, catalogue.types[s.type], s, set, bit, input.checked);
          state[side] = rule.side;
          changed();
          controls[side].setNote.textContent = rule.note;
        });
        items.push(h('span', { class: 'toggle' }, input, h('label', { for: id, text: names[bit] })));
      }
      replace(box, items);
      box.dataset.built = String(names.length);
    }
    for (const input of box.querySelectorAll('input')) {
      const mask = 1 << Number(input.dataset.bit);
      input.checked = (state[side][set] & mask) !== 0;
      input.disabled = (type.forbiddenModes & mask) !== 0;
    }
  }

  function clearNotes() {
    for (const side of SIDES) controls[side].setNote.textContent = '';
  }

  function refreshControls() {
    for (const side of SIDES) refreshSide(side);
  }

  function changed() {
    refreshControls();
    const line = composeLine(catalogue, state);
    lineBox.value = line;
    lineStatus.textContent = '';
    clearNotes();
    onResult(engine.decideCase(line), line, null);
  }

  return {
    // Puts a line into the line box and decides it, as if typed there.
    setLine(line) {
      lineBox.value = line;
      lineBox.dispatchEvent(new Event('input'));
    },
    focusLine() {
      lineBox.focus();
    },
    get line() {
      return lineBox.value;
    },
  };
}

export { formatSet };
