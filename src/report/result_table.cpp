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

// A whole table is put together here and written at once; the name
// functions have nothing to report in between, as only valid pairs of types
// and one-mode sets reach them. The head takes 108 characters beside its two
// numbers, and a row at most a wideband mode's name and the marks.
constexpr std::size_t kMaxRowSize = kWbModeNameWidth + kMarksSize;
constexpr std::size_t kMaxTableSize =
    108 + 2 * kIntTextSize + kMaxRowSize * std::size_t{8};

// Each of the following writes its part of the table at `at` and returns
// where the next part goes.

char* append(char* at, std::string_view part) {
  std::memcpy(at, part.data(), part.size());
  return at + part.size();
}

char* append_int(char* at, long value) {
  if (value >= 0 && value <= 9) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  char text[kIntTextSize];
  return append(at, format_int(value, text));
}

// Each text appended on its own, so that the length of each is known.
char* append_om(char* at, std::int32_t om) {
  return om != 0 ? append(at, kYes) : append(at, kNo);
}

char* print_head(const DecisionContext& c, char* at, Output& output) {
  at = append(at, "\n\t");
  at = append(at, {codec_type_name(output, c.l_Type), kTypeNameWidth});
  at = append(at, "\t\t\t\t");
  at = append(at, {codec_type_name(output, c.d_Type), kTypeNameWidth});
  at = append(at, "\n\tMACS = ");
  at = append_int(at, c.l_MACS);
  at = append(at, "\t\t\t\tMACS = ");
  at = append_int(at, c.d_MACS);
  at = append(at, "\n\tOM   = ");
  at = append_om(at, c.l_OM);
  at = append(at, "\t\t\t\tOM   = ");
  at = append_om(at, c.d_OM);
  at = append(at, "\n");
  return append(at, "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n");
}

// The row of mode bit `bit`, with the marks that `members` gives for it.
char* print_row(std::string_view name, std::uint64_t members, int bit,
                char* at) {
  at = append(at, name);
  return append(at,
                {kRowMarks[members >> (8 * bit) & 0x7F].data(), kMarksSize});
}

}  // namespace

int print_result_table(const DecisionContext& context, Output& output) {
  bool amr = has_amr_table(context.l_Type, context.d_Type);
  if (!amr && !has_wideband_table(context.l_Type, context.d_Type)) return 0;
  char table[kMaxTableSize];
  char* end = print_head(context, table, output);
  std::uint64_t members = row_members(context);
  if (amr) {
    for (int bit = 7; bit >= 0; --bit) {
      end = print_row({codec_mode_name(output, 1 << bit), kModeNameWidth},
                      members, bit, end);
    }
  } else {
    for (int bit = 4; bit >= 0; --bit) {
      end = print_row({wb_codec_mode_name(output, 1 << bit), kWbModeNameWidth},
                      members, bit, end);
    }
  }
  write_out(output, {table, static_cast<std::size_t>(end - table)});
  return 0;
}

}  // namespace tfo
