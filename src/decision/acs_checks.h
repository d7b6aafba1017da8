#ifndef TFO_DECISION_ACS_CHECKS_H
#define TFO_DECISION_ACS_CHECKS_H

#include "config/decision_context.h"
#include "config/mode_set.h"

namespace tfo {

// 1 when neither side of the case is HR_AMR, 0 when one is.
int no_HR_AMR(const DecisionContext& context);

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

// 1 for an HR_AMR side against an FR_AMR, OHR_AMR or UMTS_AMR_2 side, in
// either order.
int is_FR_HR_pair(CodecType l, CodecType d);

// 1 for an HR_AMR side against an FR_AMR, OHR_AMR or UMTS_AMR_2 side whose
// non-empty iACS is acceptable.
int check_FR_HR_matching(const DecisionContext& context);

}  // namespace tfo

#endif
