// The C interface of tfo_engine.wasm, which web/src/engine.js wraps. Texts
// cross it as a pointer into the module's memory and a size; records as
// 32-bit fields in a fixed order.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dialogue/dialogue.h"
#include "io/input.h"
#include "io/output.h"
#include "tfo/tfo.h"
#include "wasm/catalogue.h"
#include "wasm/engine_abi.h"

namespace {

struct Text {
  const char* data;
  std::size_t size;
};

struct SideRecord {
  std::int32_t type;
  Text name;
  std::int32_t ACS;
  std::int32_t SCS;
  std::int32_t MACS;
  std::int32_t OM;
};

struct CaseRecord {
  std::int32_t accepted;
  Text output;
  Text errors;
  Text verdict;
  Text outcome;  // the outcome's name; empty for a rejected line
  SideRecord local;
  SideRecord distant;
  std::int32_t iACS;
  std::int32_t oACS;
  std::int32_t cSCS;
  std::int32_t c_MACS;
};

#if defined(__wasm__)
// engine.js reads the record as consecutive 32-bit words.
static_assert(sizeof(CaseRecord) == 4 * 27);
#endif

Text text_of(const std::string& text) { return {text.data(), text.size()}; }

SideRecord side_record(const tfo::SideConfig& side) {
  return {static_cast<std::int32_t>(side.type),
          text_of(side.type_name),
          side.ACS,
          side.SCS,
          side.MACS,
          side.OM ? 1 : 0};
}

// The last answer stays here until the next call, while the host copies it.
tfo::CaseResult last_case;
CaseRecord last_record;

}  // namespace

extern "C" {

// The host's side of a session: it hands the dialogue up to `capacity` bytes
// of the input (0 at its end) and takes what the dialogue writes, 1 standard
// output and 2 standard error, answering 0 or an errno value.
TFO_WASM_IMPORT("read")
long tfo_host_read(char* buffer, std::size_t capacity);
TFO_WASM_IMPORT("write")
int tfo_host_write(int stream, const char* data, std::size_t size);

// Room in the module's memory for the host's bytes.
TFO_WASM_EXPORT("tfo_alloc")
void* tfo_alloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

TFO_WASM_EXPORT("tfo_free")
void tfo_free(void* data) { std::free(data); }

// Decides one configuration line; the record holds until the next call.
TFO_WASM_EXPORT("tfo_decide_case")
const CaseRecord* tfo_decide_case(const char* line, std::size_t size) {
  last_case = tfo::decide_case({line, size});
  const tfo::CaseResult& c = last_case;
  std::string_view outcome =
      c.accepted ? tfo::outcome_name(c.outcome) : std::string_view();
  last_record = {c.accepted ? 1 : 0,
                 text_of(c.output),
                 text_of(c.errors),
                 text_of(c.verdict),
                 {outcome.data(), outcome.size()},
                 side_record(c.local),
                 side_record(c.distant),
                 c.iACS,
                 c.oACS,
                 c.cSCS,
                 c.c_MACS};
  return &last_record;
}

// Runs the console dialogue on the host's input, through the host's streams;
// returns the exit status.
TFO_WASM_EXPORT("tfo_run_session")
std::int32_t tfo_run_session() {
  // Both block buffers are large; each session has its own, so that a host
  // may decide cases while it hands a session its input.
  auto input = std::make_unique<tfo::Input>();
  input->source =
      tfo::InputSource{[](void*, char* buffer, std::size_t capacity) {
                         return tfo_host_read(buffer, capacity);
                       },
                       nullptr};
  auto output = std::make_unique<tfo::Output>();
  output->sink = tfo::OutputSink{
      [](void*, tfo::Stream stream, const char* data, std::size_t size) {
        return tfo_host_write(static_cast<int>(stream), data, size);
      },
      nullptr};
  return tfo::run_dialogue(*input, *output);
}

// The types, their preferred configurations and the mode names, as JSON.
TFO_WASM_EXPORT("tfo_catalogue")
const Text* tfo_catalogue() {
  static const std::string json = tfo::catalogue_json();
  static const Text text = text_of(json);
  return &text;
}

}  // extern "C"
