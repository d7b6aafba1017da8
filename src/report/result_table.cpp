#include "report/result_table.h"

#include <array>
#include <cstring>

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

// The seven columns of a row: local SCS and ACS, the three derived sets,
// then distant ACS and SCS.
constexpr std::size_t kColumnCount = 7;

// The marks of a row after the mode's name, "\t-\t-\t-\t-\t-\t-\t-\n" with
// 'x' in each column whose bit is set in the index (bit 0 the first column).
constexpr std::size_t kMarksSize = 2 * kColumnCount + 1;
using RowMarks = std::array<char, kMarksSize>;
constexpr auto kRowMarks = [] {
  std::array<RowMarks, 1 << kColumnCount> marks{};
  for (std::size_t members = 0; members < marks.size(); ++members) {
    for (std::size_t column = 0; column < kColumnCount; ++column) {
      marks[members][2 * column] = '\t';
      marks[members][2 * column + 1] = (members >> column & 1) != 0 ? 'x' : '-';
    }
    marks[members][kMarksSize - 1] = '\n';
  }
  return marks;
}();

// A whole table is put together here and written at once. The head takes
// 112 characters beside its two numbers, and each of at most 8 rows 20.
constexpr std::size_t kMaxTableSize = 112 + 2 * kIntTextSize + 8 * 20;

struct TableText {
  std::size_t size = 0;
  char text[kMaxTableSize];
};

void append(TableText& table, std::string_view part) {
  std::memcpy(table.text + table.size, part.data(), part.size());
  table.size += part.size();
}

void append_int(TableText& table, long value) {
  char text[kIntTextSize];
  append(table, format_int(value, text));
}

void print_head(const DecisionContext& c, TableText& table, Output& output) {
  append(table, "\n\t");
  append(table, {codec_type_name(output, c.l_Type), kTypeNameWidth});
  append(table, "\t\t\t\t");
  append(table, {codec_type_name(output, c.d_Type), kTypeNameWidth});
  append(table, "\n\tMACS = ");
  append_int(table, c.l_MACS);
  append(table, "\t\t\t\tMACS = ");
  append_int(table, c.d_MACS);
  append(table, "\n\tOM   = ");
  append(table, c.l_OM != 0 ? kYes : kNo);
  append(table, "\t\t\t\tOM   = ");
  append(table, c.d_OM != 0 ? kYes : kNo);
  append(table, "\n");
  append(table, "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n");
}

void print_row(const DecisionContext& c, ModeSet mode, std::string_view name,
               TableText& table) {
  const ModeSet columns[kColumnCount] = {c.l_SCS, c.l_ACS, c.iACS, c.oACS,
                                         c.cSCS,  c.d_ACS, c.d_SCS};
  std::size_t members = 0;
  for (std::size_t column = 0; column < kColumnCount; ++column) {
    members |= static_cast<std::size_t>((columns[column] & mode) != 0)
               << column;
  }
  append(table, name);
  append(table, {kRowMarks[members].data(), kMarksSize});
}

}  // namespace

int print_result_table(const DecisionContext& context, Output& output) {
  TableText table;
  if (has_amr_table(context.l_Type, context.d_Type)) {
    print_head(context, table, output);
    for (unsigned mode = 0x80; mode != 0; mode >>= 1) {
      print_row(
          context, static_cast<ModeSet>(mode),
          {codec_mode_name(output, static_cast<int>(mode)), kModeNameWidth},
          table);
    }
  } else if (has_wideband_table(context.l_Type, context.d_Type)) {
    print_head(context, table, output);
    for (unsigned mode = 0x10; mode != 0; mode >>= 1) {
      print_row(context, static_cast<ModeSet>(mode),
                {wb_codec_mode_name(output, static_cast<int>(mode)),
                 kWbModeNameWidth},
                table);
    }
  } else {
    return 0;
  }
  write_out(output, {table.text, table.size});
  return 0;
}

}  // namespace tfo
