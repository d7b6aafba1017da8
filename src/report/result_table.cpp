#include "report/result_table.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "config/codec_names.h"
#include "decision/type_pairs.h"

namespace tfo {
namespace {

enum class Rows { none, amr, wideband };

constexpr Rows rows_of(CodecType l, CodecType d) {
  if ((is_one_of(l, kMutualAmrTypes) && is_one_of(d, kMutualAmrTypes)) ||
      (l == UMTS_AMR && d == UMTS_AMR) || is_umts_amr_with_umts_amr_2(l, d)) {
    return Rows::amr;
  }
  if (is_one_of(l, kWidebandTypes) && is_one_of(d, kWidebandTypes)) {
    return Rows::wideband;
  }
  return Rows::none;
}

constexpr auto kRowsOfPairs = pair_table(rows_of, Rows::none);

// The table is put together from a few blocks of fixed size, each copied
// whole (a few word moves) and followed where the text it holds ends: the
// head from a block per type and a block for the two OM flags, each row from
// its name and a block of marks. A block may hold bytes beyond its text;
// the next one overwrites them, and the table's room has space for those
// after the last.
template <std::size_t Size>
using Bytes = std::array<char, Size>;

// The size of the texts one after another, and the size of a block that
// holds them: a whole number of words.
template <std::size_t Count>
using Parts = std::array<std::string_view, Count>;

template <std::size_t Count>
constexpr std::size_t text_size(const Parts<Count>& parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  return size;
}
constexpr std::size_t block_size(std::size_t text_size) {
  constexpr std::size_t kWord = 8;
  return (text_size + kWord - 1) / kWord * kWord;
}

// The parts, one after another, at the start of a block.
template <std::size_t Size, std::size_t Count>
constexpr Bytes<Size> block_of(const Parts<Count>& parts) {
  Bytes<Size> block{};
  std::size_t size = 0;
  for (std::string_view part : parts) {
    for (char c : part) block.at(size++) = c;
  }
  return block;
}

// Copies the whole block and returns where its text of `size` ends.
template <std::size_t Size>
char* append(char* at, const Bytes<Size>& block, std::size_t size) {
  std::memcpy(at, block.data(), Size);
  return at + size;
}

// The texts of the head around the values it shows.
constexpr std::string_view kTypeLineStart = "\n\t";
constexpr std::string_view kBetweenNames = "\t\t\t\t";
constexpr std::string_view kMacsLineStart = "\n\tMACS = ";
constexpr std::string_view kBetweenMacs = "\t\t\t\tMACS = ";
constexpr std::string_view kOmLineStart = "\n\tOM   = ";
constexpr std::string_view kBetweenOms = "\t\t\t\tOM   = ";
constexpr std::string_view kColumnHeads =
    "\n\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n";

// Per type, the name between what comes before it and after it.
template <std::size_t Size>
constexpr auto type_blocks(std::string_view before, std::string_view after) {
  std::array<Bytes<Size>, kCodecTypeCount> blocks{};
  for (int type = 0; type < kCodecTypeCount; ++type) {
    blocks.at(type) =
        block_of<Size>(Parts<3>{before, kTypeNames.at(type), after});
  }
  return blocks;
}

// The local type's block ends with the first three of the four tabs between
// the names; the distant type's starts with the last one and ends with the
// start of the MACS line. Every name has the same width.
constexpr std::string_view kAfterLocalName =
    kBetweenNames.substr(0, kBetweenNames.size() - 1);
constexpr std::string_view kBeforeDistantName =
    kBetweenNames.substr(kBetweenNames.size() - 1);
constexpr std::string_view kSomeName = kTypeNames[0];
constexpr std::size_t kLocalHeadSize =
    text_size(Parts<3>{kTypeLineStart, kSomeName, kAfterLocalName});
constexpr std::size_t kDistantHeadSize =
    text_size(Parts<3>{kBeforeDistantName, kSomeName, kMacsLineStart});
constexpr auto kLocalHead =
    type_blocks<block_size(kLocalHeadSize)>(kTypeLineStart, kAfterLocalName);
constexpr auto kDistantHead = type_blocks<block_size(kDistantHeadSize)>(
    kBeforeDistantName, kMacsLineStart);
constexpr auto kDistantMacs =
    block_of<block_size(kBetweenMacs.size())>(Parts<1>{kBetweenMacs});

// The two OM lines and the column heads, by local OM (bit 1) and distant
// OM (bit 0), with the size of each text.
constexpr std::string_view om_text(bool om) { return om ? "yes" : "no"; }
constexpr Parts<5> om_lines(std::size_t flags) {
  return {kOmLineStart, om_text((flags & 2) != 0), kBetweenOms,
          om_text((flags & 1) != 0), kColumnHeads};
}
// "yes" on both sides is the longest.
constexpr std::size_t kOmBlockSize = block_size(text_size(om_lines(3)));
struct OmLines {
  std::array<Bytes<kOmBlockSize>, 4> blocks{};
  std::array<std::size_t, 4> sizes{};
};
constexpr auto kOmLines = [] {
  OmLines lines;
  for (std::size_t flags = 0; flags < 4; ++flags) {
    lines.blocks.at(flags) = block_of<kOmBlockSize>(om_lines(flags));
    lines.sizes.at(flags) = text_size(om_lines(flags));
  }
  return lines;
}();

char* append_int(char* at, long value) {
  if (value >= 0 && value <= 9) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  char text[kIntTextSize];
  std::string_view digits = format_int(value, text);
  std::memcpy(at, digits.data(), digits.size());
  return at + digits.size();
}

char* print_head(const DecisionContext& c, char* at) {
  at = append(at, kLocalHead[c.l_Type], kLocalHeadSize);
  at = append(at, kDistantHead[c.d_Type], kDistantHeadSize);
  at = append_int(at, c.l_MACS);
  at = append(at, kDistantMacs, kBetweenMacs.size());
  at = append_int(at, c.d_MACS);
  std::size_t flags = (c.l_OM != 0 ? 2 : 0) | (c.d_OM != 0 ? 1 : 0);
  return append(at, kOmLines.blocks[flags], kOmLines.sizes[flags]);
}

// The seven columns of a row: local SCS and ACS, the three derived sets,
// then distant ACS and SCS.
constexpr std::size_t kColumnCount = 7;

// The marks of a row after the mode's name, "\t-\t-\t-\t-\t-\t-\t-\n" with
// 'x' in each column whose bit is set in the index (bit 0 the first column).
constexpr std::size_t kMarksSize = 2 * kColumnCount + 1;
constexpr auto kRowMarks = [] {
  std::array<Bytes<block_size(kMarksSize)>, 1 << kColumnCount> marks{};
  for (std::size_t members = 0; members < marks.size(); ++members) {
    for (std::size_t column = 0; column < kColumnCount; ++column) {
      marks.at(members).at(2 * column) = '\t';
      marks.at(members).at(2 * column + 1) =
          (members >> column & 1) != 0 ? 'x' : '-';
    }
    marks.at(members).at(kMarksSize - 1) = '\n';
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

// The rows from the highest mode down: the mode's name, then its marks.
template <std::size_t Rows, std::size_t NameWidth>
char* print_rows(const std::array<std::string_view, Rows>& names,
                 std::uint64_t members, char* at) {
  for (std::size_t row = 0; row < Rows; ++row) {
    std::size_t bit = Rows - 1 - row;
    std::memcpy(at, names[bit].data(), NameWidth);
    at = append(at + NameWidth, kRowMarks[members >> (8 * bit) & 0x7F],
                kMarksSize);
  }
  return at;
}

// Room for the largest table, the bytes its blocks copy beyond their texts
// included: at most the head's blocks, two numbers of any size and eight
// rows of a name and a block of marks.
constexpr std::size_t kMaxTableSize =
    kLocalHead[0].size() + kDistantHead[0].size() + kDistantMacs.size() +
    kOmLines.blocks[0].size() + 2 * kIntTextSize +
    8 * (kWbModeNameWidth + kRowMarks[0].size());

char* print_table(const DecisionContext& context, bool amr, char* at) {
  at = print_head(context, at);
  std::uint64_t members = row_members(context);
  return amr ? print_rows<8, kModeNameWidth>(kModeNames, members, at)
             : print_rows<5, kWbModeNameWidth>(kWbModeNames, members, at);
}

}  // namespace

void print_result_table(const DecisionContext& context, Output& output) {
  Rows rows = value_of_pair(kRowsOfPairs, context.l_Type, context.d_Type);
  if (rows == Rows::none) return;
  bool amr = rows == Rows::amr;
  // Put together right in the writer's buffer where it has the room, or
  // here and then written.
  char* at = nullptr;
  if (reserve(output, Stream::out, kMaxTableSize, at)) {
    commit(output, print_table(context, amr, at));
    return;
  }
  char table[kMaxTableSize];
  char* end = print_table(context, amr, table);
  write_out(output, {table, static_cast<std::size_t>(end - table)});
}

}  // namespace tfo
