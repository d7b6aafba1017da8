#include "api/no_suggestions.h"

#include <memory>
#include <string>
#include <string_view>

#include "api/memory_sink.h"
#include "config/codec_names.h"
#include "config/codec_type.h"
#include "decision/decide_tfo.h"

namespace tfo {
namespace {

// What a search changes on a side: within its type, nothing on a GSM side.
std::string_view what_changes(const SideConfig& side) {
  if (is_gsm(static_cast<CodecType>(side.type))) return "codec type";
  return side.given == Given::number ? "number or codec type"
                                     : "ACS, OM or codec type";
}

// The outcome in words, as "gives more than ..." ends.
std::string_view outcome_words(Outcome outcome) {
  switch (outcome) {
    case Outcome::immediate:
      return "immediate TFO";
    case Outcome::immediate_then_change:
      return "immediate TFO followed by a change";
    case Outcome::after_change:
      return "TFO after a change";
    case Outcome::not_possible:
      break;
  }
  return "no TFO";
}

// What the search changed, how many lines it tried, and that none of them
// gives more than the case's own outcome: "no change of number or codec
// type on either side, alone or with a change of the other side within its
// type (1234 tried), gives more than no TFO".
std::string searched_words(const CaseResult& start, std::uint32_t tried) {
  const std::string_view local = what_changes(start.local);
  const std::string_view distant = what_changes(start.distant);
  std::string text = "no change of ";
  if (local == distant) {
    text += local;
    text += " on either side";
  } else {
    text += local;
    text += " on the local side or of ";
    text += distant;
    text += " on the distant side";
  }
  // Two GSM sides have nothing to change within their types.
  const bool both_gsm = is_gsm(static_cast<CodecType>(start.local.type)) &&
                        is_gsm(static_cast<CodecType>(start.distant.type));
  if (!both_gsm) {
    text += ", alone or with a change of the other side within its type";
  }
  text += " (";
  text += std::to_string(tried);
  text += both_gsm ? " tried) gives more than " : " tried), gives more than ";
  text += outcome_words(start.outcome);
  return text;
}

// Whether the decision takes a branch of TFO for the two types, on a record
// of no modes that no side may modify.
bool types_meet(int local, int distant, Output& discard) {
  DecisionContext context;
  context.l_Type = static_cast<CodecType>(local);
  context.d_Type = static_cast<CodecType>(distant);
  DecisionSteps steps;
  decide_TFO(context, discard, &steps);
  return steps.count > 0 && steps.steps[0].kind == StepKind::branch &&
         steps.steps[0].choice != choice_of(Branch::not_possible);
}

std::string_view type_name(int type) {
  return without_padding(kTypeNames.at(static_cast<std::size_t>(type)));
}

// "FR_AMR meets HR_AMR, FR_AMR and OHR_AMR": the types the decision takes a
// branch of TFO for against `type`, as the other side's type.
void append_meeting(std::string& text, int type, Side which, Output& discard) {
  text += type_name(type);
  text += " meets ";
  int listed = 0;
  int last = -1;
  for (int other = 0; other < kCodecTypeCount; ++other) {
    const bool meet = which == Side::local ? types_meet(type, other, discard)
                                           : types_meet(other, type, discard);
    if (!meet) continue;
    if (last >= 0) {
      if (listed > 0) text += ", ";
      text += type_name(last);
      ++listed;
    }
    last = other;
  }
  if (listed > 0) text += " and ";
  text += type_name(last);
}

// The two types never give TFO, nor did any change searched; which types
// each side's type meets.
std::string never_meet_words(const CaseResult& start, std::uint32_t tried) {
  const int local = static_cast<int>(start.local.type);
  const int distant = static_cast<int>(start.distant.type);
  std::string text(type_name(local));
  text += " and ";
  text += type_name(distant);
  text += " never give TFO together, and ";
  text += searched_words(start, tried);
  text += ": ";
  std::unique_ptr<Output> discard = discarding_output();
  append_meeting(text, distant, Side::distant, *discard);
  text += "; ";
  append_meeting(text, local, Side::local, *discard);
  return text;
}

}  // namespace

void say_why_none(Suggestions& suggestions, NoSuggestionReason why,
                  const CaseResult& start, std::uint32_t tried) {
  suggestions.why_none = why;
  switch (why) {
    case NoSuggestionReason::none:
      suggestions.why_none_text.clear();
      return;
    case NoSuggestionReason::already_immediate:
      suggestions.why_none_text = "the case already gives immediate TFO";
      return;
    case NoSuggestionReason::none_asked:
      suggestions.why_none_text = "a limit of 0 asks for none";
      return;
    case NoSuggestionReason::types_never_meet:
      suggestions.why_none_text = never_meet_words(start, tried);
      return;
    case NoSuggestionReason::best_reachable:
      break;
  }
  suggestions.why_none_text = searched_words(start, tried);
}

}  // namespace tfo
