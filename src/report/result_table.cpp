#include "report/result_table.h"

#include <array>
#include <cstdint>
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

// Each mode bit of a set spread to a byte of its own: byte b is 1 when the
// set holds mode bit b, 0 when not.
constexpr auto kSpreadModes = [] {
  std::array<std::uint64_t, 256> spread{};
  for (std::size_t set = 0; set < spread.size(); ++set) {
    for (std::size_t bit = 0; bit < 8; ++bit) {
      spread[set] |= static_cast<std::uint64_t>(set >> bit & 1) << (8 * bit);
    }
  }
  return spread;
}();

// The kRowMarks index of every row at once: byte b belongs to mode bit b and
// has bit i set when the set of column i holds that mode.
std::uint64_t row_members(const DecisionContext& c) {
  const ModeSet columns[kColumnCount] = {c.l_SCS, c.l_ACS, c.iACS, c.oACS,
                                         c.cSCS,  c.d_ACS, c.d_SCS};
  std::uint64_t members = 0;
  for (std::size_t column = 0; column < kColumnCount; ++column) {
    members |= kSpreadModes[columns[column]] << column;
  }
  return members;
}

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

// The row of mode bit `bit`, with the marks that `members` gives for it.
void print_row(std::string_view name, std::uint64_t members, int bit,
               TableText& table) {
  append(table, name);
  append(table, {kRowMarks[members >> (8 * bit) & 0x7F].data(), kMarksSize});
}

}  // namespace

int print_result_table(const DecisionContext& context, Output& output) {
  TableText table;
  std::uint64_t members = row_members(context);
  if (has_amr_table(context.l_Type, context.d_Type)) {
    print_head(context, table, output);
    for (int bit = 7; bit >= 0; --bit) {
      print_row({codec_mode_name(output, 1 << bit), kModeNameWidth}, members,
                bit, table);
    }
  } else if (has_wideband_table(context.l_Type, context.d_Type)) {
    print_head(context, table, output);
    for (int bit = 4; bit >= 0; --bit) {
      print_row({wb_codec_mode_name(output, 1 << bit), kWbModeNameWidth},
                members, bit, table);
    }
  } else {
    return 0;
  }
  write_out(output, {table.text, table.size});
  return 0;
}

}  // namespace tfo
