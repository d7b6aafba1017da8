#ifndef TFO_DECISION_DECISION_STEPS_H
#define TFO_DECISION_DECISION_STEPS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/mode_set.h"
#include "tfo/vocabulary.h"

namespace tfo {

// The bits of DecisionStep::checks for an acceptability check.
inline constexpr std::uint8_t kLowestPasses = 1;
inline constexpr std::uint8_t kHighestPasses = 2;
// The lowest mode was held to the lower of the two ACS' lowest modes, which
// lies above the fixed limit.
inline constexpr std::uint8_t kLowestHeldToBothAcs = 4;

// How the selection for two adaptive sides took a mode into oACS.
enum class Taking : std::uint8_t {
  lowest,    // the lowest mode left
  highest,   // the highest mode left
  named,     // a mode the step names
  in_order,  // the first mode of the variant's order that is left
};

// One step of the decision: its kind and the values it used.
struct DecisionStep {
  StepKind kind = StepKind::verdict;
  std::uint8_t choice = 0;  // what the step chose, by kind
  std::uint8_t set = 0;     // the set it made or checked
  std::uint8_t first = 0;   // the values it used, by kind
  std::uint8_t second = 0;
  std::int32_t count = 0;   // a number: c_MACS, no_HR_AMR
  bool holds = false;       // a check's result
  std::uint8_t checks = 0;  // the parts of the acceptability check
  bool decides = false;     // its finding chose the verdict
  // An acceptability check: the set's lowest and highest mode and the
  // limits they were held to (the highest mode allowed for the lowest, the
  // lowest mode allowed for the highest, 0 where any passes).
  std::uint8_t lowest = 0;
  std::uint8_t lowest_limit = 0;
  std::uint8_t highest = 0;
  std::uint8_t highest_limit = 0;
  // The value of the set that this step computes anew (iACS or oACS), as
  // an earlier step left it.
  std::uint8_t replaced = 0;
  // The selection for two adaptive sides: the modes its rules dropped, and
  // the modes it took one at a time (one-mode sets, 0 after the last) with
  // how it took each.
  std::uint8_t dropped = 0;
  std::array<std::uint8_t, 8> taken{};
  std::array<Taking, 8> taken_by{};
};

// The steps of one decision, in the order taken. The longest path, a
// narrow-band pair with one side adapting, takes 14.
struct DecisionSteps {
  static constexpr std::size_t kCapacity = 24;
  std::array<DecisionStep, kCapacity> steps{};
  std::size_t count = 0;
};

inline void add_step(DecisionSteps& steps, const DecisionStep& step) {
  if (steps.count < DecisionSteps::kCapacity) {
    steps.steps[steps.count] = step;
    ++steps.count;
  }
}

// Records `step` when the caller asked for the steps.
inline void record(DecisionSteps* steps, const DecisionStep& step) {
  if (steps != nullptr) add_step(*steps, step);
}

// Marks the step recorded last as the one that chose the verdict.
inline void mark_deciding(DecisionSteps* steps) {
  if (steps != nullptr && steps->count > 0) {
    steps->steps[steps->count - 1].decides = true;
  }
}

template <typename Choice>
constexpr std::uint8_t choice_of(Choice choice) {
  return static_cast<std::uint8_t>(choice);
}

}  // namespace tfo

#endif
