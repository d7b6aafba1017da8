#include "report/result_table.h"

#include "config/codec_names.h"
#include "decision/type_pairs.h"

namespace tfo {
namespace {

bool has_amr_table(CodecType l, CodecType d) {
  return (is_one_of(l, kMutualAmrTypes) && is_one_of(d, kMutualAmrTypes)) ||
         (l == UMTS_AMR && d == UMTS_AMR) || is_umts_amr_with_umts_amr_2(l, d);
}

bool has_wideband_table(CodecType l, CodecType d) {
  return is_one_of(l, kWidebandTypes) && is_one_of(d, kWidebandTypes);
}

constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";

void print_head(const DecisionContext& c, Output& output) {
  write_out(output, "\n\t");
  write_out(output, codec_type_name(output, c.l_Type));
  write_out(output, "\t\t\t\t");
  write_out(output, codec_type_name(output, c.d_Type));
  write_out(output, "\n\tMACS = ");
  write_int(output, Stream::out, c.l_MACS);
  write_out(output, "\t\t\t\tMACS = ");
  write_int(output, Stream::out, c.d_MACS);
  write_out(output, "\n\tOM   = ");
  write_out(output, c.l_OM != 0 ? kYes : kNo);
  write_out(output, "\t\t\t\tOM   = ");
  write_out(output, c.d_OM != 0 ? kYes : kNo);
  write_out(output, "\n");
  write_out(output, "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n");
}

void print_row(const DecisionContext& c, ModeSet mode, const char* name,
               Output& output) {
  // Local SCS and ACS, the three derived sets, then distant ACS and SCS.
  const ModeSet columns[] = {c.l_SCS, c.l_ACS, c.iACS, c.oACS,
                             c.cSCS,  c.d_ACS, c.d_SCS};
  char marks[] = "\t-\t-\t-\t-\t-\t-\t-\n";
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    marks[2 * i + 1] = (columns[i] & mode) != 0 ? 'x' : '-';
  }
  write_out(output, name);
  write_out(output, std::string_view(marks, sizeof marks - 1));
}

}  // namespace

int print_result_table(const DecisionContext& context, Output& output) {
  if (has_amr_table(context.l_Type, context.d_Type)) {
    print_head(context, output);
    for (unsigned mode = 0x80; mode != 0; mode >>= 1) {
      print_row(context, static_cast<ModeSet>(mode),
                codec_mode_name(output, static_cast<int>(mode)), output);
    }
  } else if (has_wideband_table(context.l_Type, context.d_Type)) {
    print_head(context, output);
    for (unsigned mode = 0x10; mode != 0; mode >>= 1) {
      print_row(context, static_cast<ModeSet>(mode),
                wb_codec_mode_name(output, static_cast<int>(mode)), output);
    }
  }
  return 0;
}

}  // namespace tfo
