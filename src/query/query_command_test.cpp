/*
 * Checks the parsing of tfo-query's command line through tables of rows, each holding the words
 * and the expected result. The first test compares the fields of accepted commands, the second the
 * exact text of usage errors. The third calls match_long_option directly with a table of its own,
 * because the tool's options all begin with different letters and could not show an ambiguity.
 */
#include "query/query_command.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tfo {
namespace {

// The vector lives only for this call; the returned command keeps its text in strings of its own,
// so it can be used afterwards.
QueryCommand parsed(std::vector<std::string_view> args) {
  return parse_query_command(args);
}

// Command lines as getopt_long users write them, and what each asks for.
TEST(QueryCommand, OptionsAsGetoptLongTakesThem) {
  struct Row {
    const char* name;
    std::vector<std::string_view> args;
    QueryKind kind;
    bool json;
    bool suggestions;
    std::size_t limit;
    std::string line;
    std::vector<std::string> files;
  };
  // Rows that give no limit expect kDefaultSuggestions, also where the command has no use for one.
  // The two rows with "--" differ in kind: a bare "--" turns "--suggest" into a file, while eight
  // dashes are themselves a word of LINE.
  const Row rows[] = {
      {"--limit=N",
       {"suggest", "--limit=3", "FR_AMR 1 FR_AMR 3"},
       QueryKind::suggest,
       false,
       false,
       3,
       "FR_AMR 1 FR_AMR 3",
       {}},
      {"--limit N",
       {"suggest", "--limit", "4", "FR_AMR", "1"},
       QueryKind::suggest,
       false,
       false,
       4,
       "FR_AMR 1",
       {}},
      {"shortened, with =",
       {"suggest", "--lim=5", "--js", "x"},
       QueryKind::suggest,
       true,
       false,
       5,
       "x",
       {}},
      {"shortened to a letter",
       {"json", "--s", "--l", "6"},
       QueryKind::json,
       false,
       true,
       6,
       "",
       {}},
      {"the whole name is no abbreviation",
       {"explain", "--json", "x"},
       QueryKind::explain,
       true,
       false,
       kDefaultSuggestions,
       "x",
       {}},
      {"--help shortened after a command",
       {"suggest", "--he"},
       QueryKind::help,
       false,
       false,
       kDefaultSuggestions,
       "",
       {}},
      {"--version shortened",
       {"--vers"},
       QueryKind::version,
       false,
       false,
       kDefaultSuggestions,
       "",
       {}},
      {"json FILEs and -",
       {"json", "a.txt", "-", "--suggest", "b"},
       QueryKind::json,
       false,
       true,
       kDefaultSuggestions,
       "",
       {"a.txt", "-", "b"}},
      {"a FILE after --",
       {"json", "--", "--suggest"},
       QueryKind::json,
       false,
       false,
       kDefaultSuggestions,
       "",
       {"--suggest"}},
      {"a mode set is a word of LINE",
       {"explain", "FR_AMR", "--------"},
       QueryKind::explain,
       false,
       false,
       kDefaultSuggestions,
       "FR_AMR --------",
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QueryCommand command = parsed(row.args);
    // Compared first, so that a row refused by mistake shows its message ahead of the fields that
    // differ.
    EXPECT_EQ(command.error, "");
    EXPECT_EQ(command.kind, row.kind);
    EXPECT_EQ(command.json, row.json);
    EXPECT_EQ(command.suggestions, row.suggestions);
    EXPECT_EQ(command.limit, row.limit);
    EXPECT_EQ(command.line, row.line);
    EXPECT_EQ(command.files, row.files);
  }
}

TEST(QueryCommand, UsageErrorsNameWhatIsWrong) {
  struct Row {
    std::vector<std::string_view> args;
    const char* error;
  };
  // The messages do not all quote alike: an unknown option appears as typed, with its value
  // ("--l=2"), while a known one is given by its full name. "json --lim 2" parses without trouble
  // and is refused only after all words are read.
  const Row rows[] = {
      {{"suggest", "--limit="}, "--limit needs a number from 1 to 100000"},
      {{"suggest", "--limit=0", "x"},
       "--limit needs a number from 1 to 100000"},
      {{"suggest", "--limit=2x", "x"},
       "--limit needs a number from 1 to 100000"},
      {{"explain", "--json=yes", "x"}, "option '--json' takes no argument"},
      {{"explain", "--sug", "x"}, "unknown option '--sug' for explain"},
      {{"explain", "--bogus", "x"}, "unknown option '--bogus' for explain"},
      {{"explain", "--version", "x"}, "unknown option '--version' for explain"},
      {{"map", "--l=2"}, "unknown option '--l=2' for map"},
      {{"json", "--lim", "2"}, "--limit needs --suggest for json"},
      {{"--json"}, "unknown command '--json'"},
      {{"--help=x"}, "unknown command '--help=x'"},
  };
  for (const Row& row : rows) {
    QueryCommand command = parsed(row.args);
    // These rows have no name, so the expected message identifies the row in a failure.
    EXPECT_EQ(command.kind, QueryKind::usage_error) << row.error;
    EXPECT_EQ(command.error, row.error);
  }
}

// Abbreviations over a table with shared beginnings: the exact name wins,
// a beginning of one name is that option, one of several is ambiguous and
// names them all, in the table's order.
TEST(QueryCommand, LongOptionAbbreviations) {
  // "lim" stands after "limit" on purpose for the exact match: by the time it is reached, "limit"
  // is already a candidate and has to be dropped.
  constexpr LongOption kOptions[] = {
      {"line", true}, {"limit", true}, {"lim"}, {"json"}};
  struct Row {
    std::string_view word;
    const char* option;  // nullptr: none
    std::vector<std::string_view> candidates;
  };
  // "limi" fits only "limit", and "lin" only "line". "jsonx" is longer than any name it resembles,
  // so it names nothing and has no candidates, unlike "li".
  const Row rows[] = {
      {"json", "json", {}},
      {"j", "json", {}},
      {"lim", "lim", {}},
      {"limi", "limit", {}},
      {"lin", "line", {}},
      {"li", nullptr, {"line", "limit", "lim"}},
      {"l", nullptr, {"line", "limit", "lim"}},
      {"jsonx", nullptr, {}},
      {"", nullptr, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    LongOptionMatch match = match_long_option(row.word, kOptions);
    if (row.option == nullptr) {
      EXPECT_EQ(match.option, nullptr);
    } else {
      // ASSERT stops the test here, since the next line would dereference a null pointer.
      ASSERT_NE(match.option, nullptr);
      EXPECT_EQ(match.option->name, row.option);
    }
    // Checked for matches too: a word that names one option must leave the list empty.
    EXPECT_EQ(match.candidates, row.candidates);
  }
}

}  // namespace
}  // namespace tfo
