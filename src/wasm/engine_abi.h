#ifndef TFO_WASM_ENGINE_ABI_H
#define TFO_WASM_ENGINE_ABI_H

// Names under which tfo_engine.wasm exports its functions and imports those
// of its host. Elsewhere (the native build compiles the engine too, so that
// warnings and lint see it) they are plain C functions.
#if defined(__wasm__)
#define TFO_WASM_EXPORT(name) __attribute__((export_name(name)))
#define TFO_WASM_IMPORT(name) \
  __attribute__((import_module("tfo"), import_name(name)))
#else
#define TFO_WASM_EXPORT(name)
#define TFO_WASM_IMPORT(name)
#endif

#endif
