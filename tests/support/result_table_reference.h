#ifndef TFO_TESTS_SUPPORT_RESULT_TABLE_REFERENCE_H
#define TFO_TESTS_SUPPORT_RESULT_TABLE_REFERENCE_H

// The result table written the plain way, one piece and one row at a time
// through the writer, as the tool printed it before the table was put
// together from blocks: the reference that print_result_table is held to.

#include <string_view>

#include "config/codec_names.h"
#include "config/decision_context.h"
#include "decision/type_pairs.h"
#include "io/output.h"

namespace tfo::testing {

inline bool has_amr_table(CodecType l, CodecType d) {
  return (is_one_of(l, kMutualAmrTypes) && is_one_of(d, kMutualAmrTypes)) ||
         (l == UMTS_AMR && d == UMTS_AMR) || is_umts_amr_with_umts_amr_2(l, d);
}

inline bool has_wideband_table(CodecType l, CodecType d) {
  return is_one_of(l, kWidebandTypes) && is_one_of(d, kWidebandTypes);
}

inline void write_decimal(Output& output, long value) {
  char text[kIntTextSize];
  write_out(output, format_int(value, text));
}

// The name's text, its error line (if any) written first.
inline const char* written_name(Output& output, PrintedName name) {
  if (!name.error.empty()) write_err(output, name.error);
  return name.text;
}

inline void print_head_reference(const DecisionContext& c, Output& output) {
  write_out(output, "\n\t");
  write_out(output, written_name(output, codec_type_name(c.l_Type)));
  write_out(output, "\t\t\t\t");
  write_out(output, written_name(output, codec_type_name(c.d_Type)));
  write_out(output, "\n\tMACS = ");
  write_decimal(output, c.l_MACS);
  write_out(output, "\t\t\t\tMACS = ");
  write_decimal(output, c.d_MACS);
  write_out(output, "\n\tOM   = ");
  write_out(output, c.l_OM != 0 ? "yes" : "no");
  write_out(output, "\t\t\t\tOM   = ");
  write_out(output, c.d_OM != 0 ? "yes" : "no");
  write_out(output, "\n");
  write_out(output, "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n");
}

inline void print_row_reference(const DecisionContext& c, ModeSet mode,
                                const char* name, Output& output) {
  // Local SCS and ACS, the three derived sets, then distant ACS and SCS.
  const ModeSet columns[] = {c.l_SCS, c.l_ACS, c.iACS, c.oACS,
                             c.cSCS,  c.d_ACS, c.d_SCS};
  write_out(output, name);
  for (ModeSet set : columns) {
    write_out(output, "\t");
    write_out(output, (set & mode) != 0 ? "x" : "-");
  }
  write_out(output, "\n");
}

inline void print_result_table_reference(const DecisionContext& context,
                                         Output& output) {
  if (has_amr_table(context.l_Type, context.d_Type)) {
    print_head_reference(context, output);
    for (unsigned mode = 0x80; mode != 0; mode >>= 1) {
      print_row_reference(
          context, static_cast<ModeSet>(mode),
          written_name(output, codec_mode_name(static_cast<int>(mode))),
          output);
    }
  } else if (has_wideband_table(context.l_Type, context.d_Type)) {
    print_head_reference(context, output);
    for (unsigned mode = 0x10; mode != 0; mode >>= 1) {
      print_row_reference(
          context, static_cast<ModeSet>(mode),
          written_name(output, wb_codec_mode_name(static_cast<int>(mode))),
          output);
    }
  }
}

}  // namespace tfo::testing

#endif
