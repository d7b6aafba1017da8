// The search for what would work, off the main thread: the engine tries
// every configuration near the case (up to 330,479 lines for two explicit
// sides), which may take most of a second; a worker does it, so that the
// page goes on answering. Only the answer for the latest line counts: a new
// line while a search runs ends that search's worker.

export function createSuggestionSearch(startWorker) {
  let worker = null;
  let busy = false;
  let latest = 0;

  // Resolves to the engine's suggestions for `line` ({accepted, errors,
  // list, whyNone}) and the worker's time in ms, or to null once a later
  // line has been asked for.
  async function find(line) {
    const asked = ++latest;
    if (busy) {
      worker.terminate();
      worker = null;
    }
    if (!worker) worker = startWorker();
    const mine = worker;
    busy = true;
    try {
      const answer = await mine.suggest(line);
      return asked === latest ? { suggestions: answer.suggestions, ms: answer.ms } : null;
    } catch (error) {
      if (asked !== latest) return null;
      throw error;
    } finally {
      if (asked === latest) busy = false;
    }
  }

  // Drops the search under way, if any (a command line was typed): its
  // answer will not be shown.
  function forget() {
    ++latest;
    if (busy) {
      worker.terminate();
      worker = null;
      busy = false;
    }
  }

  return { find, forget };
}
