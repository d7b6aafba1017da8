/*
 * Turns the result of a decided case into a flat record that a host can read straight from memory,
 * together with the tables of names, kinds and offsets that describe it. Deciding stores the
 * result in the answer first, and the record is then rebuilt from it. The record's texts and its
 * list are views into that same answer, so they hold only while the answer stays in place and
 * unchanged.
 */
#include "wasm/case_record.h"

#include <array>
#include <cstddef>

#include "api/decide_piece.h"

namespace tfo {

using enum LayoutKind;

constexpr std::array kSideFields = {
    Field{"type", integer, offsetof(CaseSideRecord, type)},
    Field{"typeName", text, offsetof(CaseSideRecord, typeName)},
    Field{"ACS", integer, offsetof(CaseSideRecord, ACS)},
    Field{"SCS", integer, offsetof(CaseSideRecord, SCS)},
    Field{"MACS", integer, offsetof(CaseSideRecord, MACS)},
    Field{"OM", flag, offsetof(CaseSideRecord, OM)},
    Field{"given", text, offsetof(CaseSideRecord, given)},
    Field{"number", optional, offsetof(CaseSideRecord, number)},
};

// The header's extern declaration gives this constant external linkage, which constexpr alone
// would not, so other sources can take its address. It has to stand before the case fields, whose
// two sides both point to it.
constexpr RecordLayout kSideLayout =
    layout_of<CaseSideRecord>("side", kSideFields);

constexpr std::array kCaseFields = {
    Field{"accepted", flag, offsetof(CaseRecord, accepted)},
    Field{"output", text, offsetof(CaseRecord, output)},
    Field{"errors", text, offsetof(CaseRecord, errors)},
    Field{"verdict", text, offsetof(CaseRecord, verdict)},
    Field{"verdictName", text, offsetof(CaseRecord, verdictName)},
    Field{"outcome", text, offsetof(CaseRecord, outcome)},
    Field{"form", optional, offsetof(CaseRecord, form)},
    Field{"local", record, offsetof(CaseRecord, local), &kSideLayout},
    Field{"distant", record, offsetof(CaseRecord, distant), &kSideLayout},
    Field{"iACS", integer, offsetof(CaseRecord, iACS)},
    Field{"oACS", integer, offsetof(CaseRecord, oACS)},
    Field{"cSCS", integer, offsetof(CaseRecord, cSCS)},
    Field{"c_MACS", integer, offsetof(CaseRecord, c_MACS)},
    Field{"explanation", texts, offsetof(CaseRecord, explanation)},
    Field{"decidingStep", optional, offsetof(CaseRecord, decidingStep)},
    Field{"pieces", integer, offsetof(CaseRecord, pieces)},
    Field{"note", text, offsetof(CaseRecord, note)},
};

constexpr RecordLayout kCaseLayout = layout_of<CaseRecord>("case", kCaseFields);

// A layout that fails this check stops the build, so a changed record struct needs its field table
// changed with it.
static_assert(tiles(kSideLayout));
static_assert(tiles(kCaseLayout));

namespace {

// The values are matched by position, so their order must be that of the members of
// CaseSideRecord. A side given explicitly gets -1 as its number, whatever side.number holds.
CaseSideRecord side_record(const SideConfig& side) {
  return {static_cast<std::int32_t>(side.type),
          text_of(side.type_name),
          side.ACS,
          side.SCS,
          side.MACS,
          side.OM ? 1 : 0,
          text_of(side.given == Given::number ? "number" : "explicit"),
          side.given == Given::number ? side.number : -1};
}

// The index of the step that chose the verdict, -1 for a rejected line.
std::int32_t deciding_step(const CaseResult& c) {
  // The first step marked as deciding wins: with three steps and only the last marked, the result
  // is 2.
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    if (c.steps[i].decides) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void record_case(CaseAnswer& answer) {
  const CaseResult& c = answer.result;
  // All steps are gathered before the record takes the vector's data pointer, since a later
  // push_back could move the elements and leave that pointer dangling.
  answer.steps.clear();
  for (const std::string& step : c.explanation) {
    answer.steps.push_back(text_of(step));
  }
  // Also filled by position, in the member order of CaseRecord. A rejected line gets empty verdict
  // and outcome names, and a missing form becomes -1.
  answer.record = {c.accepted ? 1 : 0,
                   text_of(c.output),
                   text_of(c.errors),
                   text_of(c.verdict),
                   c.accepted ? text_of(verdict_name(c.verdict_id)) : Text{},
                   c.accepted ? text_of(outcome_name(c.outcome)) : Text{},
                   c.form ? static_cast<std::int32_t>(*c.form) : -1,
                   side_record(c.local),
                   side_record(c.distant),
                   c.iACS,
                   c.oACS,
                   c.cSCS,
                   c.c_MACS,
                   {answer.steps.data(), answer.steps.size()},
                   deciding_step(c),
                   static_cast<std::int32_t>(c.pieces),
                   text_of(c.note)};
}

}  // namespace

void decide_into(CaseAnswer& answer, std::string_view line) {
  // This assignment replaces the strings that the previous record points into, so the record must
  // be rebuilt before anyone reads it.
  answer.result = decide_case(line);
  record_case(answer);
}

void decide_piece_into(CaseAnswer& answer, std::string_view piece) {
  answer.result = decide_piece(piece);
  record_case(answer);
}

}  // namespace tfo
