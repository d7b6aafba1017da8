/*
 * Checks the printed table byte by byte through a writer whose output lands in memory.
 * Hand-written texts fix the layout, a second, plainer printer is the measure for a large grid of
 * records, and a separate list of type pairs says which pairs get a table at all. Each test fills
 * in a record, derived sets included, prints it, flushes and only then reads the captured text. No
 * decision runs here, so the sets in a record need not fit together.
 */
#include "report/result_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "decision_expectations.h"
#include "decision_records.h"
#include "memory_io.h"
#include "result_table_reference.h"

namespace tfo {
namespace {

// The writer is new for each call, so nothing of an earlier table can get in. The flush has to
// come before the reads, because the table may still lie in the writer's buffer.
std::string table_of(const DecisionContext& context, std::string* err) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  print_result_table(context, *output);
  flush_output(*output);
  *err = captured.err;
  return captured.out;
}

// The record is taken by value, so the caller's own stays as it was. The printer only reads the
// three derived sets, which is why they can be set by hand.
DecisionContext with_derived(DecisionContext context, ModeSet iACS,
                             ModeSet oACS, ModeSet cSCS) {
  context.iACS = iACS;
  context.oACS = oACS;
  context.cSCS = cSCS;
  return context;
}

TEST(ResultTable, ExactBytes) {
  struct Case {
    const char* name;
    DecisionContext context;
    std::string table;
  };
  // Each side is given as type, ACS, SCS, MACS and OM, while the table shows SCS before ACS on the
  // local side and after it on the distant side. A set holds the lowest mode in bit 0: 0x4D has
  // bits 6, 3, 2 and 0, so 10.2, 6.70, 5.90 and 4.75 are marked.
  const Case cases[] = {
      {"FR_AMR 12 against HR_AMR 10",
       with_derived(testing::record_of({FR_AMR, 0x4D, 0x4D, 4, 0},
                                       {HR_AMR, 0x1D, 0x1D, 4, 0}),
                    0x0D, 0x0D, 0x0D),
       "\n\tFR_AMR     \t\t\t\tHR_AMR     \n"
       "\tMACS = 4\t\t\t\tMACS = 4\n"
       "\tOM   = no\t\t\t\tOM   = no\n"
       "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n"
       "12.2\t-\t-\t-\t-\t-\t-\t-\n"
       "10.2\tx\tx\t-\t-\t-\t-\t-\n"
       "7.95\t-\t-\t-\t-\t-\t-\t-\n"
       "7.40\t-\t-\t-\t-\t-\tx\tx\n"
       "6.70\tx\tx\tx\tx\tx\tx\tx\n"
       "5.90\tx\tx\tx\tx\tx\tx\tx\n"
       "5.15\t-\t-\t-\t-\t-\t-\t-\n"
       "4.75\tx\tx\tx\tx\tx\tx\tx\n"},
      // One set per column, each holding only the mode of its own row.
      {"column order, yes and MACS 8",
       with_derived(testing::record_of({UMTS_AMR, 0x40, 0x80, 8, 1},
                                       {UMTS_AMR, 0x04, 0x02, 1, 0}),
                    0x20, 0x10, 0x08),
       "\n\tUMTS_AMR   \t\t\t\tUMTS_AMR   \n"
       "\tMACS = 8\t\t\t\tMACS = 1\n"
       "\tOM   = yes\t\t\t\tOM   = no\n"
       "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n"
       "12.2\tx\t-\t-\t-\t-\t-\t-\n"
       "10.2\t-\tx\t-\t-\t-\t-\t-\n"
       "7.95\t-\t-\tx\t-\t-\t-\t-\n"
       "7.40\t-\t-\t-\tx\t-\t-\t-\n"
       "6.70\t-\t-\t-\t-\tx\t-\t-\n"
       "5.90\t-\t-\t-\t-\t-\tx\t-\n"
       "5.15\t-\t-\t-\t-\t-\t-\tx\n"
       "4.75\t-\t-\t-\t-\t-\t-\t-\n"},
      {"OHR_AMR_WB 0 against UMTS_AMR_WB 5",
       with_derived(testing::record_of({OHR_AMR_WB, 0x07, 0x07, 3, 0},
                                       {UMTS_AMR_WB, 0x17, 0x1F, 4, 1}),
                    0x07, 0x07, 0x07),
       "\n\tOHR_AMR-WB \t\t\t\tUMTS_AMR-WB\n"
       "\tMACS = 3\t\t\t\tMACS = 4\n"
       "\tOM   = no\t\t\t\tOM   = yes\n"
       "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n"
       "23.85\t-\t-\t-\t-\t-\tx\tx\n"
       "15.85\t-\t-\t-\t-\t-\t-\tx\n"
       "12.65\tx\tx\tx\tx\tx\tx\tx\n"
       " 8.85\tx\tx\tx\tx\tx\tx\tx\n"
       " 6.60\tx\tx\tx\tx\tx\tx\tx\n"},
      // Numbers the input never gives, so that the whole decimal form shows.
      {"MACS of several digits and negative",
       with_derived(testing::record_of({OFR_AMR_WB, 0x01, 0x03, 12, 1},
                                       {FR_AMR_WB, 0x02, 0x03, -305, 0}),
                    0x01, 0x02, 0x03),
       "\n\tOFR_AMR-WB \t\t\t\tFR_AMR-WB  \n"
       "\tMACS = 12\t\t\t\tMACS = -305\n"
       "\tOM   = yes\t\t\t\tOM   = no\n"
       "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n"
       "23.85\t-\t-\t-\t-\t-\t-\t-\n"
       "15.85\t-\t-\t-\t-\t-\t-\t-\n"
       "12.65\t-\t-\t-\t-\t-\t-\t-\n"
       " 8.85\tx\t-\t-\tx\tx\tx\tx\n"
       " 6.60\tx\tx\tx\t-\tx\t-\tx\n"},
      {"empty oACS",
       with_derived(testing::record_of({FR_AMR, 0x01, 0x01, 1, 0},
                                       {FR_AMR, 0x04, 0x04, 1, 0}),
                    0, 0, 0),
       "\n\tFR_AMR     \t\t\t\tFR_AMR     \n"
       "\tMACS = 1\t\t\t\tMACS = 1\n"
       "\tOM   = no\t\t\t\tOM   = no\n"
       "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n"
       "12.2\t-\t-\t-\t-\t-\t-\t-\n"
       "10.2\t-\t-\t-\t-\t-\t-\t-\n"
       "7.95\t-\t-\t-\t-\t-\t-\t-\n"
       "7.40\t-\t-\t-\t-\t-\t-\t-\n"
       "6.70\t-\t-\t-\t-\t-\t-\t-\n"
       "5.90\t-\t-\t-\t-\t-\tx\tx\n"
       "5.15\t-\t-\t-\t-\t-\t-\t-\n"
       "4.75\tx\tx\t-\t-\t-\t-\t-\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    // This call also fills err, so err is compared in a statement of its own afterwards.
    EXPECT_EQ(table_of(c.context, &err), c.table);
    EXPECT_EQ(err, "");
  }
}

// The table is put together in the writer's buffer where that has the room,
// and elsewhere where it has not or holds standard error: the bytes are the
// same.
TEST(ResultTable, SameBytesWhereverTheTableIsPutTogether) {
  DecisionContext context =
      with_derived(testing::record_of({FR_AMR, 0x4D, 0x4D, 4, 1},
                                      {HR_AMR, 0x1D, 0x1D, 4, 0}),
                   0x0D, 0x0D, 0x0D);
  std::string err;
  const std::string table = table_of(context, &err);
  // Measured against kOutputBufferSize, these fills leave all of it, 400, 100 and 1 bytes. The
  // eight rows alone count for 8 * (5 + 16) = 168 bytes of the room the printer asks for, so 100
  // bytes cannot meet the request.
  for (std::size_t before : {std::size_t{0}, kOutputBufferSize - 400,
                             kOutputBufferSize - 100, kOutputBufferSize - 1}) {
    SCOPED_TRACE(before);
    for (bool error_first : {false, true}) {
      testing::Captured captured;
      auto output = testing::capture_output(captured);
      write_out(*output, std::string(before, 'o'));
      // The single byte goes to the other stream between the filling and the table. It must be
      // missing from captured.out and stand exactly between the two in captured.both.
      if (error_first) write_err(*output, "e");
      print_result_table(context, *output);
      testing::flushed(*output, captured);
      EXPECT_EQ(captured.out, std::string(before, 'o') + table);
      EXPECT_EQ(captured.both,
                std::string(before, 'o') + (error_first ? "e" : "") + table);
    }
  }
}

// What a printer wrote for one record, both streams, its writer kept for
// the next record.
struct Printed {
  // Must stay declared before output: members are initialised in this order, and the writer is
  // made from captured.
  testing::Captured captured;
  std::unique_ptr<Output> output = testing::capture_output(captured);
};

void print_with(void (*print)(const DecisionContext&, Output&),
                const DecisionContext& context, Printed& printed) {
  // Emptied in place, since the writer kept in the same Printed goes on delivering to this object.
  printed.captured = {};
  print(context, *printed.output);
  flush_output(*printed.output);
}

// Names the failing record in an assertion message. Sets appear in decimal, 0x4D as 77, and in the
// order of the table's columns.
std::string record_text(const DecisionContext& c) {
  return "types " + std::to_string(c.l_Type) + " " + std::to_string(c.d_Type) +
         ", MACS " + std::to_string(c.l_MACS) + " " + std::to_string(c.d_MACS) +
         ", OM " + std::to_string(c.l_OM) + " " + std::to_string(c.d_OM) +
         ", sets l " + std::to_string(c.l_SCS) + "/" + std::to_string(c.l_ACS) +
         " i " + std::to_string(c.iACS) + " o " + std::to_string(c.oACS) +
         " c " + std::to_string(c.cSCS) + " d " + std::to_string(c.d_ACS) +
         "/" + std::to_string(c.d_SCS);
}

// The block printer against the row-by-row reference: every pair of types
// (and a type on either side of the twelve), every pair of OM flags, MACS at
// its limits 1 and 8, and the seven sets drawn at random, all eight bits of
// each, from a generator of fixed seed.
TEST(ResultTable, BlocksPrintWhatTheRowByRowReferencePrints) {
  constexpr int kSetsPerCase = 8;
  // The generator's numbers are the same on every standard library.
  std::mt19937 random(20261224);
  // Wideband tables have five rows, so there bits 5 to 7 of a set must leave no trace in the
  // output.
  auto set = [&] { return static_cast<ModeSet>(random() & 0xFF); };
  Printed fast;
  Printed plain;
  const struct {
    std::int32_t l, d;
  } macs_pairs[] = {{1, 1}, {1, 8}, {8, 1}, {8, 8}};
  // Two printers that both print nothing would compare equal, so the tables that hold text are
  // counted. The total must be 35 pairs * 4 OM pairs * 4 MACS pairs * 8 draws = 4480.
  int tables = 0;
  // Both loops run one step past either end of the types, 14 * 14 pairs in all. The count at the
  // end leaves no room for a table from an outside value.
  for (int l = -1; l <= kCodecTypeCount; ++l) {
    for (int d = -1; d <= kCodecTypeCount; ++d) {
      for (std::int32_t l_OM : {0, 1}) {
        for (std::int32_t d_OM : {0, 1}) {
          for (const auto& macs : macs_pairs) {
            for (int draw = 0; draw < kSetsPerCase; ++draw) {
              DecisionContext c = testing::record_of(
                  {static_cast<CodecType>(l), set(), set(), macs.l, l_OM},
                  {static_cast<CodecType>(d), set(), set(), macs.d, d_OM});
              // The order in which the arguments draw their sets is up to the compiler. The
              // comparison does not depend on it, as both printers get the same finished record.
              c = with_derived(c, set(), set(), set());
              print_with(print_result_table, c, fast);
              print_with(testing::print_result_table_reference, c, plain);
              // An assertion rather than an expectation, so the test ends at the first record that
              // differs instead of reporting thousands.
              ASSERT_EQ(fast.captured.out, plain.captured.out)
                  << record_text(c);
              ASSERT_EQ(fast.captured.err, plain.captured.err)
                  << record_text(c);
              tables += fast.captured.out.empty() ? 0 : 1;
            }
          }
        }
      }
    }
  }
  // The 19 AMR and 16 AMR-WB pairs printed a table in every case, so both
  // blocks were compared.
  EXPECT_EQ(tables, (19 + 16) * 4 * 4 * kSetsPerCase);
}

// Checks the tests' own list of pairs, not the printer. The total in the test above is built from
// the same two numbers.
TEST(ResultTable, BlockTableCountsThePairsOfEachBlock) {
  int amr = 0;
  int wideband = 0;
  for (int l = 0; l < kCodecTypeCount; ++l) {
    for (int d = 0; d < kCodecTypeCount; ++d) {
      testing::TableBlock block = testing::expected_table(
          static_cast<CodecType>(l), static_cast<CodecType>(d));
      amr += block == testing::TableBlock::amr ? 1 : 0;
      wideband += block == testing::TableBlock::wideband ? 1 : 0;
    }
  }
  EXPECT_EQ(amr, 19);
  // The four AMR-WB types, each against each: 4 * 4.
  EXPECT_EQ(wideband, 16);
}

TEST(ResultTable, BlockOfEveryTypePair) {
  for (int l = 0; l < kCodecTypeCount; ++l) {
    for (int d = 0; d < kCodecTypeCount; ++d) {
      SCOPED_TRACE(std::to_string(l) + " against " + std::to_string(d));
      auto l_Type = static_cast<CodecType>(l);
      auto d_Type = static_cast<CodecType>(d);
      std::string err;
      // 0x07 holds the three lowest modes, so the bottom row is marked and the top row is not. The
      // derived sets are left as record_of gives them, and their columns show '-'.
      std::string table =
          table_of(testing::record_of({l_Type, 0x07, 0x07, 3, 0},
                                      {d_Type, 0x07, 0x07, 3, 0}),
                   &err);
      EXPECT_EQ(err, "");
      std::string head = "\n\t" + std::string(testing::kPrintedNames[l]) +
                         "\t\t\t\t" + std::string(testing::kPrintedNames[d]) +
                         "\n";
      switch (testing::expected_table(l_Type, d_Type)) {
        case testing::TableBlock::none:
          // Not even the head is printed for such a pair.
          EXPECT_EQ(table, "");
          break;
        case testing::TableBlock::amr:
          EXPECT_EQ(table.substr(0, head.size()), head);
          // Six line ends belong to the head: one each before the names, MACS and OM, two before
          // the column heads and one after them. Eight rows bring it to 14, and the five wideband
          // rows to 11.
          EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 14);
          // The leading line end ties the mode's name to the start of a row.
          EXPECT_NE(table.find("\n12.2\t-\t-\t"), std::string::npos);
          EXPECT_TRUE(table.ends_with("\n4.75\tx\tx\t-\t-\t-\tx\tx\n"));
          break;
        case testing::TableBlock::wideband:
          EXPECT_EQ(table.substr(0, head.size()), head);
          EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 11);
          EXPECT_NE(table.find("\n23.85\t-\t-\t"), std::string::npos);
          // The space is part of the name, which is padded to the five characters of "23.85".
          EXPECT_TRUE(table.ends_with("\n 6.60\tx\tx\t-\t-\t-\tx\tx\n"));
          break;
      }
    }
  }
}

}  // namespace
}  // namespace tfo
