#ifndef TFO_DECISION_ACS_CHECKS_H
#define TFO_DECISION_ACS_CHECKS_H

#include "config/decision_context.h"
#include "config/mode_set.h"

namespace tfo {

// 1 when neither side of the case is HR_AMR, 0 when one is.
int no_HR_AMR(const DecisionContext& context);

// How a candidate ACS stands against the case's two ACS: its lowest mode
// may be no higher than 7.40 (5.90 with an HR_AMR side) or than the lower
// of the two ACS' lowest modes; its highest mode no lower than the mode
// just below the lower of the two ACS' highest modes. The checks below,
// the recorded step and its words all take their figures from here.
struct Acceptability {
  ModeSet lowest = 0;             // the candidate's lowest mode
  ModeSet lowest_limit = 0;       // the highest lowest mode that passes
  bool held_to_both_acs = false;  // lowest_limit is the two ACS' lowest
  ModeSet highest = 0;            // the candidate's highest mode
  ModeSet highest_limit = 0;      // the lowest highest mode that passes; 0: any
  bool lowest_passes = false;
  bool highest_passes = false;
  bool acceptable = false;  // not empty, and both modes pass
};

constexpr Acceptability assess_ACS(ModeSet l_ACS, ModeSet d_ACS,
                                   ModeSet candidate, int no_HR_AMR) {
  Acceptability a;
  ModeSet fixed_limit = no_HR_AMR == 1 ? kMode7_40 : kMode5_90;
  ModeSet l_lowest = lowest_mode(l_ACS);
  ModeSet d_lowest = lowest_mode(d_ACS);
  ModeSet lowest_of_both = l_lowest < d_lowest ? l_lowest : d_lowest;
  a.held_to_both_acs = lowest_of_both > fixed_limit;
  a.lowest_limit = a.held_to_both_acs ? lowest_of_both : fixed_limit;
  a.lowest = lowest_mode(candidate);
  a.lowest_passes = a.lowest <= a.lowest_limit;
  ModeSet l_highest = highest_mode(l_ACS);
  ModeSet d_highest = highest_mode(d_ACS);
  ModeSet lower_top = l_highest < d_highest ? l_highest : d_highest;
  // The mode just below the lower top, or nothing below 4.75.
  a.highest_limit = static_cast<ModeSet>(lower_top >> 1);
  a.highest = highest_mode(candidate);
  a.highest_passes = a.highest >= a.highest_limit;
  a.acceptable = candidate != 0 && a.lowest_passes && a.highest_passes;
  return a;
}

// 1 when the candidate's lowest mode is at most 7.40 (5.90 with an HR_AMR
// side), or no higher than the lowest mode of either ACS.
int check_lowest_mode(ModeSet l_ACS, ModeSet d_ACS, ModeSet candidate,
                      int no_HR_AMR);

// 1 when the candidate's highest mode lies at most one mode below the lower
// of the two ACS' highest modes.
int check_highest_mode(ModeSet l_ACS, ModeSet d_ACS, ModeSet candidate);

// 1 when a non-empty candidate passes both mode checks against the case's
// two ACS.
int check_ACS_acceptable(const DecisionContext& context, ModeSet candidate);

// Whether one side is HR_AMR and the other FR_AMR, OHR_AMR or UMTS_AMR_2,
// in either order.
bool is_FR_HR_pair(CodecType l, CodecType d);

// 1 for an HR_AMR side against an FR_AMR, OHR_AMR or UMTS_AMR_2 side whose
// non-empty iACS is acceptable.
int check_FR_HR_matching(const DecisionContext& context);

}  // namespace tfo

#endif
