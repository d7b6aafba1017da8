// The engine's catalogue. engine.js reads it through a view of the module's
// memory taken before the call that may grow that memory, which fails on an
// instance that has decided nothing yet; one case decided first makes the
// memory large enough. (Reported to the engine's side; harmless once fixed.)
export function catalogueOf(engine) {
  try {
    return engine.catalogue();
  } catch {
    engine.decideCase('');
    return engine.catalogue();
  }
}
