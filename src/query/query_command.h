#ifndef TFO_QUERY_QUERY_COMMAND_H
#define TFO_QUERY_QUERY_COMMAND_H

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tfo/tfo.h"

namespace tfo {

enum class QueryKind {
  help,
  version,
  explain,  // one LINE: verdict, steps, table
  suggest,  // one LINE: the ranked suggestions
  json,     // the configuration lines of FILEs or standard input as JSON Lines
  map,      // every pair of preferred configurations as CSV
  summary,  // the cases of FILEs or standard input counted, in one report
  usage_error,
};

// What the command line of tfo-query asks for.
struct QueryCommand {
  QueryKind kind = QueryKind::help;
  bool json = false;  // explain, suggest, summary: the JSON object, not text
  bool suggestions = false;  // json: each object with its suggestions
  std::size_t limit = kDefaultSuggestions;  // suggest, json --suggest
  bool limited = false;                     // --limit was given
  std::string line;  // explain, suggest: the words of LINE joined by blanks
  // json, summary: the files to read in turn, "-" for standard input; none:
  // standard input alone.
  std::vector<std::string> files;
  std::string error;  // usage_error: what is wrong, one line
};

// Reads the arguments after the program's name. Options may stand anywhere
// after the command word (a word of eight characters x, X, '-' and '.' is a
// mode set, not an option); the other words, and all after "--", are LINE
// (json: the files). A long option may be shortened to any beginning that
// no other option shares, and takes its number as "--limit=N" or
// "--limit N".
QueryCommand parse_query_command(std::span<const std::string_view> args);

// A long option that a command line may give.
struct LongOption {
  std::string_view name;  // without its "--"
  bool takes_number = false;
};

// Which long option a word names (without its "--" and any "=VALUE"): the
// one of that name, else the one whose name it begins, if only one does;
// `candidates` names every option it begins where more than one does.
struct LongOptionMatch {
  const LongOption* option = nullptr;
  std::vector<std::string_view> candidates;
};
LongOptionMatch match_long_option(std::string_view name,
                                  std::span<const LongOption> options);

// The help text of --help.
std::string_view query_help_text();

}  // namespace tfo

#endif
