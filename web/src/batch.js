// Batch: a whole case file through the console dialogue, in a worker. The
// text area "Cases" takes a pasted or typed file (a text area turns every
// "\r\n" and "\r" into "\n"); a file opened or dropped keeps its bytes.

import exampleBytes from 'tfo:examples';
import { h, replace, uid } from './dom.js';
import { saveParts, savedText, STREAM_BYTES } from './downloads.js';
import { showText } from './output-view.js';
import { decode, encode, formatBytes, formatCount, head } from './text.js';
import { partsOf, runInParts } from './batch-parts.js';
import { lineTexts } from './input-lines.js';
import { createSummaryView } from './summary-view.js';
import { countByte, firstBytes, runsOf, sizeOf } from './written.js';

// The first part of the output that the page shows; the rest is in the downloads.
export const SHOWN_BYTES = 256 * 1024;
// A larger file is shown in the text area only in part, read-only, so that
// the page does not lay out megabytes of text; Run takes the whole file.
export const PREVIEW_BYTES = 256 * 1024;
// A larger input is run in parts at once, each of at least this size, on
// as many workers as the pool holds; a smaller one on one worker.
export const PART_BYTES = 1024 * 1024;
// The progress shown moves at most this often after its first move: each
// move costs the page a frame, which a run in parts (eight workers telling
// their progress) would otherwise ask for at every refresh of the screen.
const PROGRESS_EVERY_MS = 100;

// The lines of a text: a final line feed ends the last line, it does not
// begin another.
export function lineCount(text) {
  if (text === '') return 0;
  return text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
}

export function createBatch(root, { engine, startWorker, batchWorkers, onOpen }) {
  const casesId = uid('cases');
  const fileId = uid('file');
  const progressId = uid('progress');
  const textarea = h('textarea', {
    id: casesId,
    class: 'cases',
    rows: '12',
    spellcheck: 'false',
    autocomplete: 'off',
    'aria-describedby': `${casesId}-source`,
    placeholder: 'FR_AMR 12 HR_AMR 10',
  });
  // Any file: a case file may have any name.
  const fileInput = h('input', { type: 'file', id: fileId });
  const exampleButton = h('button', { type: 'button', text: 'Load the example set' });
  const source = h('p', { class: 'hint', id: `${casesId}-source` });
  const runButton = h('button', { type: 'button', class: 'primary', text: 'Run' });
  const stopButton = h('button', { type: 'button', text: 'Stop', props: { disabled: true } });
  const jsonButton = h('button', { type: 'button', text: 'Download results as JSON Lines' });
  const jsonStatus = h('span', { class: 'status', role: 'status' });
  const editButton = h('button', { type: 'button', text: 'Edit all of it as text', hidden: true });
  const progress = h('progress', { id: progressId, max: '1', value: '0' });
  const progressText = h('span', { class: 'progress-text', 'aria-live': 'polite' });
  const runStatus = h('p', { class: 'run-status', role: 'status' });
  // Which input the output shown belongs to, and whether it is current.
  const ofInput = h('p', { class: 'of-input', id: 'output-of' });
  const output = h('pre', {
    class: 'console output',
    id: 'batch-output',
    tabindex: '0',
    role: 'region',
    'aria-labelledby': 'output-heading',
  });
  const downloadAll = h('button', { type: 'button', text: 'Download whole output', props: { disabled: true } });
  const downloadOut = h('button', { type: 'button', text: 'Download standard output', props: { disabled: true } });
  const downloadErr = h('button', { type: 'button', text: 'Download standard error', props: { disabled: true } });
  const saveStatus = h('p', { class: 'status save-status', role: 'status' });
  // A large JSON Lines output waits for a click to open the save dialog.
  const jsonSave = h('button', { type: 'button', text: 'Save the JSON Lines', hidden: true });

  replace(
    root,
    h(
      'div',
      { class: 'batch-input' },
      h('label', { for: casesId, text: 'Cases' }),
      textarea,
      source,
      editButton,
      h(
        'div',
        { class: 'buttons' },
        h('label', { for: fileId, class: 'file-label', text: 'Open a case file' }),
        fileInput,
        exampleButton,
        runButton,
        stopButton,
      ),
      h('div', { class: 'buttons' }, jsonButton, jsonSave, jsonStatus),
      h('div', { class: 'progress-row' }, h('label', { for: progressId, text: 'Progress' }), progress, progressText),
    ),
    h(
      'div',
      { class: 'batch-output' },
      h('h3', { id: 'output-heading', text: 'Output' }),
      ofInput,
      runStatus,
      output,
      h('div', { class: 'buttons' }, downloadAll, downloadOut, downloadErr),
      saveStatus,
    ),
  );
  // The input of the summary shown: the lines its cases are listed by.
  let summarised = new Uint8Array(0);
  const summaryView = createSummaryView(root, { texts: (refs) => lineTexts(summarised, refs), onOpen });
  // The worker that makes the summary of a run in parts, beside it.
  let summaryWorker = null;

  // The input: the bytes of a file opened or dropped, until the text is edited.
  let file = null; // {name, bytes}
  let reading = null; // {name, done}: a file chosen and still being read
  let workers = null; // those of the run going on, which Stop ends
  let last = null; // what the last run wrote (written.js)
  let lastJson = null; // the JSON Lines of the last JSON run, while they wait to be saved
  let jsonCounted = ''; // what the status says of them
  // The input changes with every edit, file or example: a run tells by this
  // whether its input is still the one the page holds when it ends.
  let inputVersion = 0;
  // The run going on: {kind ('run' or 'json'), name (of its input),
  // consumed, total (what it has read)}.
  let running = null;
  // The input of the output shown, in words (inputName), while it is shown.
  let shownName = '';

  // `note`, if any, comes first: what went wrong with the last file chosen.
  function describeSource(note = '') {
    editButton.hidden = !(file && textarea.readOnly) || reading !== null;
    if (reading) {
      source.textContent = `Input: the file ${reading.name}, being read; Run waits for it.`;
    } else if (file && textarea.readOnly) {
      source.textContent = `${note}Input: the file ${file.name}, ${formatBytes(file.bytes.length)} as read; the text area shows its first ${formatBytes(PREVIEW_BYTES)}.`;
    } else if (file) {
      source.textContent = `${note}Input: the file ${file.name}, ${formatBytes(file.bytes.length)} as read (editing the text uses the text instead).`;
    } else {
      const lines = lineCount(textarea.value);
      source.textContent = `${note}Input: the text above, ${formatCount(lines)} line${lines === 1 ? '' : 's'}. Paste, type, drop a file here or open one.`;
    }
  }

  // The input's name in its summary: the file's, or "-" for the text of
  // Cases (as standard input is named).
  function summaryName() {
    return file ? file.path ?? file.name : '-';
  }

  // What the input is, in words: what the Output names.
  function inputName() {
    if (file) return `the file ${file.name}, ${formatBytes(file.bytes.length)}`;
    const lines = lineCount(textarea.value);
    return `the text of Cases, ${formatCount(lines)} line${lines === 1 ? '' : 's'}`;
  }

  // The output shown no longer belongs to the input: its downloads wait for
  // the next run. `reason` is a sentence; `input` whether the input changed.
  function notCurrent(reason, { input = true } = {}) {
    if (input) {
      inputVersion += 1;
      lastJson = null;
      jsonSave.hidden = true;
    }
    for (const button of [downloadAll, downloadOut, downloadErr]) button.disabled = true;
    output.dataset.current = 'false';
    summaryView.notCurrent(reason);
    if (output.textContent === '') {
      ofInput.textContent = running ? `Running ${running.name}…` : '';
      return;
    }
    output.classList.add('stale');
    ofInput.textContent =
      running?.kind === 'run'
        ? `Not current: ${reason} A run of ${running.name} is under way; the output shown is of ${shownName}.`
        : `Not current: ${reason} The output shown is of ${shownName}; run again for the output of the input as it is now.`;
  }

  // What a run has read, in words.
  const readText = (consumed, total) => `${formatBytes(consumed)} of ${formatBytes(total)} read`;

  // Reading a large file takes a while; until it is read it is the input
  // that Run waits for. A later file, or text typed meanwhile, takes its place.
  function takeFile(chosen) {
    if (!chosen) return;
    batchWorkers.fill();
    notCurrent('another input was taken after this run.');
    const read = { name: chosen.name };
    reading = read;
    read.done = chosen.arrayBuffer().then(
      (buffer) => {
        if (reading !== read) return;
        reading = null;
        showFile({ name: chosen.name, bytes: new Uint8Array(buffer) });
      },
      (error) => {
        if (reading !== read) return;
        reading = null;
        describeSource(`The file ${chosen.name} could not be read (${error.message}). `);
      },
    );
    describeSource();
  }

  function showFile(opened) {
    file = opened;
    if (opened.bytes.length > PREVIEW_BYTES) {
      textarea.value = head(opened.bytes, PREVIEW_BYTES).text;
      textarea.readOnly = true;
    } else {
      textarea.value = decode(opened.bytes);
      textarea.readOnly = false;
    }
    describeSource();
  }

  editButton.addEventListener('click', () => {
    if (!file) return;
    textarea.value = decode(file.bytes);
    textarea.readOnly = false;
    describeSource();
    textarea.focus();
  });

  textarea.addEventListener('input', () => {
    batchWorkers.fill();
    file = null;
    reading = null;
    describeSource();
    notCurrent('the cases were edited after this run.');
  });
  exampleButton.addEventListener('click', () => {
    reading = null;
    notCurrent('another input was taken after this run.');
    showFile({ name: 'examples/cases.txt (the example set)', path: 'examples/cases.txt', bytes: exampleBytes });
  });
  fileInput.addEventListener('change', () => takeFile(fileInput.files[0]));
  for (const target of [textarea, root]) {
    target.addEventListener('dragover', (event) => {
      if (event.dataTransfer?.types?.includes('Files')) {
        event.preventDefault();
        root.classList.add('dropping');
      }
    });
  }
  root.addEventListener('dragleave', () => root.classList.remove('dropping'));
  root.addEventListener('drop', (event) => {
    root.classList.remove('dropping');
    const dropped = event.dataTransfer?.files?.[0];
    if (dropped) {
      event.preventDefault();
      takeFile(dropped);
    }
  });

  runButton.addEventListener('click', run);
  jsonButton.addEventListener('click', runJson);
  stopButton.addEventListener('click', () => {
    for (const worker of workers ?? []) worker.terminate();
    workers = null;
    // A summary being made after its run (a JSON Lines run may be under way
    // beside it) is stopped too; one beside the parts of a run stopped is
    // told of by the run's words.
    const summaryStopped = summaryWorker !== null && running?.kind !== 'run';
    summaryWorker?.terminate();
    summaryWorker = null;
    finish();
    const stopped = running;
    running = null;
    // The output came; the summary beside it had not.
    if (summaryStopped) summaryView.failed(`Stopped: Stop ended the summary of ${shownName} before its end.`);
    if (!stopped) return;
    // The progress stays where the run was.
    progress.max = Math.max(stopped.total, 1);
    progress.value = stopped.consumed;
    const read = readText(stopped.consumed, stopped.total);
    progressText.textContent = `${read} when Stop ended the run`;
    if (stopped.kind === 'json') {
      jsonStatus.textContent = `Stopped: Stop ended the JSON Lines run of ${stopped.name} after ${read}; nothing was saved.`;
      return;
    }
    runStatus.textContent = `Stopped: Stop ended the run of ${stopped.name} after ${read}; it wrote no output here.`;
    notCurrent(`Stop ended the last run, of ${stopped.name}, before its end (after ${read}).`, { input: false });
  });

  // Saves the output `stream` of the last run (0: both, in order).
  async function saveOutput(filename, stream) {
    if (!last) return;
    const of = last;
    saveStatus.textContent = `Saving ${filename}…`;
    const report = await saveParts(filename, runsOf(of, stream), {
      onProgress: (saved, total) => {
        saveStatus.textContent = `Saving ${filename}: ${formatBytes(saved)} of ${formatBytes(total)} written…`;
      },
    });
    saveStatus.textContent = savedText(filename, report);
    saveStatus.dataset.how = report.how;
  }
  downloadAll.addEventListener('click', () => saveOutput('tfo-output.txt', 0));
  downloadOut.addEventListener('click', () => saveOutput('tfo-stdout.txt', 1));
  downloadErr.addEventListener('click', () => saveOutput('tfo-stderr.txt', 2));
  jsonSave.addEventListener('click', () => saveJson());

  function finish() {
    runButton.disabled = false;
    jsonButton.disabled = false;
    stopButton.disabled = true;
    output.removeAttribute('aria-busy');
  }

  // The input as Run takes it, once a file still being read is read.
  async function currentInput() {
    runButton.disabled = true;
    jsonButton.disabled = true;
    while (reading) {
      runStatus.textContent = `Waiting for the file ${reading.name} to be read…`;
      await reading.done;
    }
    return file ? file.bytes : encode(textarea.value);
  }

  // What inWorkers gives where the pool's workers failed and the run is to
  // be made the plain way.
  const REFUSED = Symbol('refused');

  // `job(workers, onProgress)` on `count` workers (one: started afresh;
  // more: from the pool), its progress shown; resolves to its answer, or to
  // null when stopped or failed (REFUSED where the pool's workers could not
  // be started or failed, for the caller to run the plain way).
  async function inWorkers(count, total, job) {
    stopButton.disabled = false;
    progress.max = Math.max(total, 1);
    progress.value = 0;
    progressText.textContent = readText(0, total);
    if (running) Object.assign(running, { consumed: 0, total });
    // Workers for this run alone, so that Stop can end them.
    for (const worker of workers ?? []) worker.terminate();
    const current = [];
    workers = current;
    let shownAt = -Infinity; // the first progress is shown at once
    let refused = false;
    try {
      current.push(...(count === 1 ? [startWorker()] : batchWorkers.take(count)));
      const done = await job(current, (consumed, all) => {
        if (workers !== current) return;
        if (running) Object.assign(running, { consumed, total: all });
        const now = performance.now();
        if (now - shownAt < PROGRESS_EVERY_MS) return;
        shownAt = now;
        progress.max = Math.max(all, 1);
        progress.value = consumed;
        progressText.textContent = readText(consumed, all);
      });
      if (workers !== current) return null;
      // Where an exit ended the dialogue, it read no further.
      const read = total - (done.end?.exited ? done.end.unreadBytes ?? 0 : 0);
      progress.value = read;
      progressText.textContent = readText(read, total);
      return done;
    } catch (error) {
      if (workers !== current) return null;
      refused = count > 1;
      if (refused) return REFUSED;
      runStatus.textContent = `The run failed: ${error.message}`;
      return null;
    } finally {
      if (workers === current) {
        for (const worker of current) worker.terminate();
        workers = null;
        if (!refused) finish();
      }
      if (count > 1) batchWorkers.fill();
    }
  }

  // `job(workers, own, onProgress)` on the whole input, in one worker:
  // `own` the input's bytes for the worker to take.
  function inWorker(input, job) {
    const own = input === file?.bytes ? input.slice() : input;
    return inWorkers(1, own.length, (current, onProgress) => job(current, own, onProgress));
  }

  // The summary of `input` (null: of the worker's last run), the file
  // `name`, in `worker`: resolves to {json, ms}, {error} where it failed,
  // or null where stopped. The worker is ended with it, or by Stop.
  function summaryIn(worker, input, name) {
    summaryWorker = worker;
    return worker
      .summary(input && input.slice(), name)
      .then(
        (answer) => answer,
        (error) => (summaryWorker === worker ? { error } : null),
      )
      .finally(() => {
        worker.terminate();
        if (summaryWorker === worker) summaryWorker = null;
      });
  }

  // The console dialogue on `input`: in parts at once where it is large and
  // there are processors and workers for it, else in one worker.
  // Resolves to the run's answer with `summary`, a promise of the summary
  // of the same input ({json, ms}, {error}, or null where stopped).
  async function runDialogue(input, name) {
    const count = Math.min(batchWorkers.size, Math.floor(input.length / PART_BYTES));
    const parts = count > 1 ? partsOf(engine, input, count) : [];
    if (parts.length > 1) {
      const started = performance.now();
      let summary = null;
      // The pool's worker beyond the parts' makes the summary; it is not
      // ended with them.
      const done = await inWorkers(parts.length + batchWorkers.extra, input.length, (current, onProgress) => {
        summary = batchWorkers.extra > 0 ? summaryIn(current.pop(), input, name) : null;
        return runInParts(current, parts, onProgress);
      });
      if (done !== REFUSED) {
        return done && { ...done, ms: performance.now() - started, parts: parts.length, summary: summary ?? Promise.resolve({ error: new Error('no worker for it') }) };
      }
      summaryWorker?.terminate();
      summaryWorker = null;
    }
    // One worker: the summary of the bytes the run read, after it, in the
    // same worker, which the run's end does not end.
    let summary = null;
    const done = await inWorker(input, async (current, own, onProgress) => {
      const answer = await current[0].run(own, onProgress);
      summary = summaryIn(current.pop(), null, name);
      return answer;
    });
    return done && { ...done, summary };
  }

  // Shows the summary `made` of the run of `name`, `input`, once it is
  // there, unless another run or an edit came first.
  async function showSummary(made, input, name, version, runs) {
    summaryView.making(name);
    // Stop ends a summary that is still being made.
    if (summaryWorker) stopButton.disabled = false;
    const answer = await made;
    if (runs !== runCount || !answer) return;
    if (!running) stopButton.disabled = true;
    if (answer.error) {
      summaryView.failed(`The summary could not be made: ${answer.error.message ?? answer.error}`);
      return;
    }
    summarised = input;
    summaryView.show(JSON.parse(decode(answer.json)), answer.json, name, answer.ms);
    if (version !== inputVersion) summaryView.notCurrent(`the input was changed while it ran.`);
  }

  // Counts the runs, so that a summary that comes late knows whether its run is the last.
  let runCount = 0;

  async function run() {
    const input = await currentInput();
    const name = inputName();
    const version = inputVersion;
    runCount += 1;
    const runs = runCount;
    const fileName = summaryName();
    // The lines the summary lists are read from the input; the text's
    // bytes go to the worker, the file's stay.
    const held = input === file?.bytes ? input : input.slice();
    running = { kind: 'run', name, consumed: 0, total: input.length };
    // The output of the run before stays in view, not current, until this
    // run's takes its place; its bytes are let go at once.
    last = null;
    saveStatus.textContent = '';
    output.setAttribute('aria-busy', 'true');
    runStatus.textContent = 'Running…';
    notCurrent('a new run began.', { input: false });
    const done = await runDialogue(input, fileName);
    if (!done) {
      // Stopped (Stop has told), or failed.
      if (running) {
        running = null;
        notCurrent('the last run failed.', { input: false });
      }
      return;
    }
    running = null;
    last = done.written;
    shownName = name;
    showSummary(done.summary, held, name, version, runs);
    // One byte more than is shown tells whether there is more.
    const shown = head(firstBytes(done.written, SHOWN_BYTES + 1), SHOWN_BYTES);
    showText(output, shown.text);
    output.dataset.whole = String(shown.whole);
    runStatus.textContent =
      `Exit status ${done.status}; output ${formatBytes(sizeOf(done.written))}` +
      ` (standard error ${formatBytes(sizeOf(done.written, 2))}); ${Math.round(done.ms)} ms` +
      (done.parts ? `, in ${done.parts} parts at once.` : '.') +
      endText(done.end) +
      (shown.whole ? '' : ` Shown: the first ${formatBytes(shown.shown)}; the downloads hold all of it.`);
    if (version !== inputVersion) {
      // The input changed while it ran: what it changed to is not this.
      output.classList.add('stale');
      output.dataset.current = 'false';
      ofInput.textContent = `Not current: output of ${name}, which was changed while it ran; run again for the output of the input as it is now.`;
      return;
    }
    output.classList.remove('stale');
    output.dataset.current = 'true';
    ofInput.textContent = `Output of ${name}.`;
    for (const button of [downloadAll, downloadOut, downloadErr]) button.disabled = false;
  }

  // How the dialogue ended, where an exit command ended it before the end
  // of the input: at which line, and what it left unread.
  function endText(end) {
    if (!end?.exited) return '';
    if (end.lines == null) return ' An internal check of the tool ended the dialogue.';
    const rest =
      end.unreadLines === 0
        ? 'nothing after it was read'
        : end.unreadLines === 1
          ? `the 1 line after it (${formatBytes(end.unreadBytes)}) was not read, as the console reads nothing after it`
          : `the ${formatCount(end.unreadLines)} lines after it (${formatBytes(end.unreadBytes)}) were not read, as the console reads none of them`;
    return ` The dialogue ended at line ${formatCount(end.lines)}, the exit command; ${rest}.`;
  }

  // The results of the input's cases as JSON Lines, straight to a download.
  async function runJson() {
    const input = await currentInput();
    running = { kind: 'json', name: inputName(), consumed: 0, total: input.length };
    lastJson = null;
    jsonSave.hidden = true;
    jsonStatus.textContent = 'Deciding every case…';
    const done = await inWorker(input, ([worker], own, onProgress) => worker.jsonLines(own, onProgress));
    if (!done) {
      if (running) jsonStatus.textContent = '';
      running = null;
      return;
    }
    running = null;
    const objects = countByte(done.written, 0x0a, 1);
    const size = sizeOf(done.written, 1);
    jsonCounted = `JSON Lines: ${formatCount(objects)} object${objects === 1 ? '' : 's'}, ${formatBytes(size)}; ${Math.round(done.ms)} ms.`;
    jsonStatus.textContent = jsonCounted;
    lastJson = done.written;
    // A save dialog opens only from a click.
    if (size >= STREAM_BYTES && typeof window.showSaveFilePicker === 'function') {
      jsonSave.hidden = false;
      jsonStatus.textContent = `${jsonCounted} Save them to a file with the button “Save the JSON Lines”.`;
    } else {
      await saveJson();
    }
  }

  async function saveJson() {
    if (!lastJson) return;
    const report = await saveParts('tfo-results.jsonl', runsOf(lastJson, 1), { type: 'application/jsonl;charset=utf-8' });
    jsonStatus.textContent = `${jsonCounted} ${savedText('tfo-results.jsonl', report)}`;
    if (report.how !== 'none') {
      jsonSave.hidden = true;
      lastJson = null;
    }
  }

  describeSource();
  // The workers of a run in parts are started with the page, so that a
  // large input's run waits for none.
  batchWorkers.fill();
  return {
    setText(text) {
      textarea.value = text;
      textarea.readOnly = false;
      file = null;
      reading = null;
      describeSource();
      notCurrent('the cases were replaced after this run.');
    },
  };
}
