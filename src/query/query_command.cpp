/*
 * Turns the argument list into one QueryCommand without printing or deciding anything itself. The
 * first word fixes the kind, and that kind then governs which options are accepted and whether
 * further words are allowed. A problem found on the way travels back as a command of kind
 * usage_error with its message, so the caller has one result type to handle. Options are consumed
 * in one pass while the other words are collected, and the words are judged only after that pass.
 */
#include "query/query_command.h"

#include <charconv>
#include <vector>

namespace tfo {
namespace {

constexpr std::size_t kMaxLimit = 100000;

constexpr std::string_view kHelp =
    "Usage: tfo-query explain [--json] LINE\n"
    "       tfo-query suggest [--json] [--limit N] LINE\n"
    "       tfo-query json [--suggest] [--limit N] < CASES\n"
    "       tfo-query map\n"
    "       tfo-query --help | --version\n"
    "\n"
    "Asks the TFO decision of tfo why it decided a case and what would work\n"
    "instead.\n"
    "\n"
    "  explain   the verdict, the steps of the decision and the table\n"
    "  suggest   the nearest configurations with a better outcome, best "
    "first\n"
    "  json      each configuration line of standard input, read as tfo "
    "reads\n"
    "            it, as one JSON object a line\n"
    "  map       every pair of preferred configurations as CSV\n"
    "\n"
    "  --json      explain, suggest: the line's JSON object instead of text\n"
    "  --suggest   json: each object with its suggestions\n"
    "  --limit N   suggest, json --suggest: at most N suggestions (default "
    "10)\n"
    "\n"
    "LINE is a configuration line as tfo takes it, at most 253 characters, "
    "in one\n"
    "argument or in words that are joined by blanks: tfo-query explain FR_AMR "
    "12\n"
    "HR_AMR 10. Options may come before or after its words; a word of eight\n"
    "characters x, X, - and . is a mode set of LINE, not an option, and every "
    "word\n"
    "after -- is LINE's.\n"
    "\n"
    "Exit status: 0; 1 when LINE is rejected; 2 for a usage error.\n";

QueryCommand usage_error(std::string error) {
  QueryCommand command;
  command.kind = QueryKind::usage_error;
  command.error = std::move(error);
  return command;
}

// The whole text must be a number: "10x" stops at the x and fails the end check, and "-1" fails
// because from_chars takes no minus sign for an unsigned type. On failure `limit` keeps its former
// value.
bool parse_limit(std::string_view text, std::size_t& limit) {
  std::size_t value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > kMaxLimit) {
    return false;
  }
  limit = value;
  return true;
}

struct CommandWord {
  std::string_view word;
  QueryKind kind;
};

// --help and --version stand here as command words, so they are matched as the first argument
// before any option handling.
constexpr CommandWord kCommandWords[] = {
    {"explain", QueryKind::explain}, {"suggest", QueryKind::suggest},
    {"json", QueryKind::json},       {"map", QueryKind::map},
    {"--help", QueryKind::help},     {"--version", QueryKind::version},
};

bool takes_line(QueryKind kind) {
  return kind == QueryKind::explain || kind == QueryKind::suggest;
}

// The command that the first word names, its options still to come.
QueryCommand command_of(std::string_view word) {
  for (const CommandWord& known : kCommandWords) {
    if (known.word == word) {
      QueryCommand command;
      command.kind = known.kind;
      return command;
    }
  }
  return usage_error("unknown command '" + std::string(word) + "'");
}

// A word that begins with '-' is an option, unless it is "-" alone, as
// getopt has it, or a mode set of LINE: eight characters of x, X, '-' and
// '.' ("---x-x-x").
bool is_option(std::string_view word) {
  if (!word.starts_with('-') || word.size() == 1) return false;
  constexpr std::string_view kSetCharacters = "xX-.";
  // The length decides first: "--limit" has seven characters and is an option, while eight dashes
  // in a row are a mode set. A new option of eight characters is safe from this only if it holds
  // some other character.
  return word.size() != 8 ||
         word.find_first_not_of(kSetCharacters) != std::string_view::npos;
}

// Takes the option at `at` (and its number) for `command` and moves `at`
// past it; returns what is wrong with it, or nothing.
std::string take_option(std::span<const std::string_view> args, std::size_t& at,
                        QueryCommand& command) {
  // `at` moves past the option at once, so below it already points at the number that --limit
  // takes.
  std::string_view option = args[at++];
  bool suggests =
      command.kind == QueryKind::suggest || command.kind == QueryKind::json;
  if (option == "--json" && takes_line(command.kind)) {
    command.json = true;
  } else if (option == "--suggest" && command.kind == QueryKind::json) {
    command.suggestions = true;
  } else if (option == "--limit" && suggests) {
    // The bounds test must come first, since --limit may be the last argument and args[at] would
    // then lie past the end.
    if (at == args.size() || !parse_limit(args[at], command.limit)) {
      return "--limit needs a number from 1 to " + std::to_string(kMaxLimit);
    }
    // The limit's value can't show whether it was given, as the default may be typed too; the
    // check for json needs this flag.
    command.limited = true;
    ++at;
  } else {
    return "unknown option '" + std::string(option) + "' for " +
           std::string(args[0]);
  }
  return {};
}

// The words after the options: LINE for explain and suggest, none for the
// others.
QueryCommand with_words(QueryCommand command, std::string_view name,
                        std::span<const std::string_view> words) {
  if (!takes_line(command.kind)) {
    if (words.empty()) return command;
    return usage_error("unexpected argument '" + std::string(words[0]) +
                       "' for " + std::string(name));
  }
  if (words.empty()) return usage_error(std::string(name) + " needs a LINE");
  for (std::string_view word : words) {
    // A blank goes only between words: "FR_AMR" and "12" give "FR_AMR 12", and a line quoted as
    // one argument passes unchanged.
    if (!command.line.empty()) command.line += ' ';
    command.line += word;
  }
  return command;
}

}  // namespace

std::string_view query_help_text() { return kHelp; }

QueryCommand parse_query_command(std::span<const std::string_view> args) {
  if (args.empty()) return usage_error("no command given");
  QueryCommand command = command_of(args[0]);
  // An unknown command ends here, so its message wins over whatever the later arguments hold.
  if (command.kind == QueryKind::usage_error) return command;
  // Options anywhere after the command word, as getopt takes them; the
  // other words, and every word after "--", are LINE's.
  std::vector<std::string_view> words;
  std::size_t at = 1;
  while (at < args.size()) {
    if (args[at] == "--") {
      // The + 1 leaves out the "--" itself. Everything behind it is copied unexamined, so even
      // "--help" becomes a word there.
      words.insert(words.end(), args.begin() + static_cast<long>(at) + 1,
                   args.end());
      break;
    }
    if (!is_option(args[at])) {
      words.push_back(args[at++]);
      continue;
    }
    // A default QueryCommand has the kind help. The arguments are read from left to right, so an
    // option error before --help is reported instead, while one after it is never seen.
    if (args[at] == "--help") return QueryCommand{};
    std::string error = take_option(args, at, command);
    if (!error.empty()) return usage_error(error);
  }
  // This waits until all options are read, so that "--limit 5 --suggest" and "--suggest --limit 5"
  // are both accepted.
  if (command.kind == QueryKind::json && command.limited &&
      !command.suggestions) {
    return usage_error("--limit needs --suggest for json");
  }
  return with_words(std::move(command), args[0], words);
}

}  // namespace tfo
