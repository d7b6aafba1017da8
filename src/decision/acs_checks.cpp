/*
 * Turns the figures of assess_ACS into verdicts of 0 or 1. Each mode check reads one field of its
 * result, and check_ACS_acceptable joins the two for a whole case. check_FR_HR_matching puts the
 * case's iACS through that, so iACS must be worked out before the call.
 */
#include "decision/acs_checks.h"

namespace tfo {

int no_HR_AMR(const DecisionContext& context) {
  return context.l_Type != HR_AMR && context.d_Type != HR_AMR ? 1 : 0;
}

int check_lowest_mode(ModeSet l_ACS, ModeSet d_ACS, ModeSet candidate,
                      int no_HR_AMR) {
  return assess_ACS(l_ACS, d_ACS, candidate, no_HR_AMR).lowest_passes ? 1 : 0;
}

int check_highest_mode(ModeSet l_ACS, ModeSet d_ACS, ModeSet candidate) {
  // The fixed limit of the lowest mode plays no part here.
  return assess_ACS(l_ACS, d_ACS, candidate, 1).highest_passes ? 1 : 0;
}

int check_ACS_acceptable(const DecisionContext& context, ModeSet candidate) {
  // The mode checks alone can let an empty set through: with a lower top of 0x01 the highest limit
  // is 0x01 >> 1 = 0, which a set without modes meets.
  if (candidate == 0) return 0;
  return check_lowest_mode(context.l_ACS, context.d_ACS, candidate,
                           no_HR_AMR(context)) == 1 &&
                 check_highest_mode(context.l_ACS, context.d_ACS, candidate) ==
                     1
             ? 1
             : 0;
}

namespace {

bool is_full_rate_partner(CodecType type) {
  return type == FR_AMR || type == OHR_AMR || type == UMTS_AMR_2;
}

}  // namespace

bool is_FR_HR_pair(CodecType l, CodecType d) {
  return (l == HR_AMR && is_full_rate_partner(d)) ||
         (d == HR_AMR && is_full_rate_partner(l));
}

int check_FR_HR_matching(const DecisionContext& context) {
  if (!is_FR_HR_pair(context.l_Type, context.d_Type) || context.iACS == 0) {
    return 0;
  }
  return check_ACS_acceptable(context, context.iACS);
}

}  // namespace tfo
