#ifndef TFO_QUERY_QUERY_COMMAND_H
#define TFO_QUERY_QUERY_COMMAND_H

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "tfo/tfo.h"

namespace tfo {

enum class QueryKind {
  help,
  version,
  explain,  // one LINE: verdict, steps, table
  suggest,  // one LINE: the ranked suggestions
  json,     // the configuration lines of standard input as JSON Lines
  map,      // every pair of preferred configurations as CSV
  usage_error,
};

// What the command line of tfo-query asks for.
struct QueryCommand {
  QueryKind kind = QueryKind::help;
  bool json = false;         // explain, suggest: the JSON object, not text
  bool suggestions = false;  // json: each object with its suggestions
  std::size_t limit = kDefaultSuggestions;  // suggest, json --suggest
  bool limited = false;                     // --limit was given
  std::string line;   // explain, suggest: the words of LINE joined by blanks
  std::string error;  // usage_error: what is wrong, one line
};

// Reads the arguments after the program's name. Options may stand anywhere
// after the command word (a word of eight characters x, X, '-' and '.' is a
// mode set, not an option); the other words, and all after "--", are LINE.
QueryCommand parse_query_command(std::span<const std::string_view> args);

// The help text of --help.
std::string_view query_help_text();

}  // namespace tfo

#endif
