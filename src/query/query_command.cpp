/*
 * Turns the argument words of tfo-query into a QueryCommand, or into a usage error with one line
 * of explanation. The first word fixes the kind; a loop then sorts the others into options, which
 * are checked against a table of the commands that take them, and plain words. Those words get
 * their meaning, LINE or files, only after the loop, since options may follow them. Helpers report
 * trouble as a non-empty string, which the caller wraps with usage_error.
 */
#include "query/query_command.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace tfo {
namespace {

// The usage message for --limit is built from this value, but the help text spells the number out,
// so a change here has to be made there too.
constexpr std::size_t kMaxLimit = 100000;

constexpr std::string_view kHelp =
    "Usage: tfo-query explain [--json] LINE\n"
    "       tfo-query suggest [--json] [--limit=N] LINE\n"
    "       tfo-query json [--suggest [--limit=N]] [FILE]...\n"
    "       tfo-query summary [--json] [FILE]...\n"
    "       tfo-query map\n"
    "       tfo-query --help | --version\n"
    "\n"
    "Asks the TFO decision of tfo why it decided a case and what would work\n"
    "instead.\n"
    "\n"
    "  explain   the verdict, the steps of the decision and the table\n"
    "  suggest   the nearest configurations with a better outcome, best "
    "first\n"
    "  json      each configuration line of each FILE in turn (standard "
    "input\n"
    "            where there is none, and for -), read as tfo reads it, as "
    "one\n"
    "            JSON object a line, numbered from line 1 in each FILE\n"
    "  summary   the cases of all FILEs (standard input where there is none,\n"
    "            and for -), read as tfo reads them: lines by outcome,\n"
    "            verdict, codec-type pair, rejection message and command,\n"
    "            where the dialogue ended, and the changes that help most\n"
    "  map       every pair of preferred configurations as CSV\n"
    "\n"
    "  --json       explain, suggest: the line's JSON object instead of "
    "text;\n"
    "               summary: the summary as one JSON object\n"
    "  --suggest    json: each object with its suggestions\n"
    "  --limit=N    suggest, json --suggest: at most N suggestions, 1 to "
    "100000\n"
    "               (default 10); also --limit N\n"
    "\n"
    "A long option may be shortened to any beginning that no other shares:\n"
    "--js, --lim=3. LINE is a configuration line as tfo takes it, in one\n"
    "argument or in words that are joined by blanks: tfo-query explain FR_AMR "
    "12\n"
    "HR_AMR 10. A LINE over 253 characters is taken as tfo takes it, in "
    "pieces\n"
    "of at most 254 characters: its first piece is explained or suggested "
    "for,\n"
    "and a note says so. Options may come before or after its words; a word "
    "of\n"
    "eight characters x, X, - and . is a mode set of LINE, not an option, and\n"
    "every word after -- is LINE's (json: a FILE).\n"
    "\n"
    "Exit status: 0; 1 when LINE is rejected, a FILE cannot be read (the "
    "other\n"
    "FILEs are read all the same) or the output cannot be written; 2 for a "
    "usage\n"
    "error.\n";

QueryCommand usage_error(std::string error) {
  QueryCommand command;
  command.kind = QueryKind::usage_error;
  command.error = std::move(error);
  return command;
}

// Leaves `limit` as it was on failure. from_chars skips no blanks and takes no sign for an
// unsigned type, and it fails on empty text and on overflow. It stops quietly at the first foreign
// character, so "2x" yields 2 with `end` at the x; the comparison with the end of the text is what
// refuses it.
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

// The long options, and which commands take each.
enum : std::uint8_t {
  // One bit for each command, so that a set of commands fits in a byte and a single & tells
  // whether an option belongs to a command.
  kExplain = 1,
  kSuggest = 2,
  kJson = 4,
  kMap = 8,
  kSummary = 16,
  kAnyCommand = kExplain | kSuggest | kJson | kMap | kSummary,
  kNoCommand = 0,  // only in the place of the command word
};

struct QueryOption {
  LongOption option;
  std::uint8_t commands;
};

// The order here is the order of candidates in an ambiguity message. The first letters all differ,
// so one letter is enough to name an option; a new option that shares a letter makes that short
// form ambiguous. "version" belongs to no command, so "explain --version" is refused as unknown.
constexpr QueryOption kQueryOptions[] = {
    {{"help"}, kAnyCommand},
    {{"json"}, kExplain | kSuggest | kSummary},
    {{"limit", true}, kSuggest | kJson},
    {{"suggest"}, kJson},
    {{"version"}, kNoCommand},
};

// The options alone, as match_long_option wants them. Entry i must stay the option of row i in
// kQueryOptions, because commands_of goes back from one to the other by index.
constexpr std::array<LongOption, std::size(kQueryOptions)> kLongOptions = [] {
  std::array<LongOption, std::size(kQueryOptions)> options{};
  for (std::size_t i = 0; i < options.size(); ++i) {
    options[i] = kQueryOptions[i].option;
  }
  return options;
}();

// `option` must point into kLongOptions and not be null: its distance from the start is the row.
// For "limit" that is row 2, giving kSuggest | kJson, 6.
std::uint8_t commands_of(const LongOption* option) {
  return kQueryOptions[static_cast<std::size_t>(option - kLongOptions.data())]
      .commands;
}

struct CommandWord {
  std::string_view word;
  QueryKind kind;
  std::uint8_t bit;
};

// These words are compared whole; only long options may be shortened. Help, version and
// usage_error have no row, so command_bit gives 0 for them.
constexpr CommandWord kCommandWords[] = {
    {"explain", QueryKind::explain, kExplain},
    {"suggest", QueryKind::suggest, kSuggest},
    {"json", QueryKind::json, kJson},
    {"map", QueryKind::map, kMap},
    {"summary", QueryKind::summary, kSummary},
};

bool takes_line(QueryKind kind) {
  return kind == QueryKind::explain || kind == QueryKind::suggest;
}

std::string quoted_option(std::string_view name) {
  return "'--" + std::string(name) + "'";
}

// The option that `word` ("--name" or "--name=VALUE") names, or what is
// wrong with it; `value` gets what follows its '=', if anything does.
std::string find_option(std::string_view word, const LongOption*& option,
                        std::optional<std::string_view>& value) {
  std::string_view name = word.substr(2);
  // The first '=' splits the word, so "--limit=" has a value that is present but empty, which is
  // not the same as having none.
  if (std::size_t equals = name.find('='); equals != std::string_view::npos) {
    value = name.substr(equals + 1);
    name = name.substr(0, equals);
  }
  LongOptionMatch match = match_long_option(name, kLongOptions);
  // No option but some candidates means ambiguous. No option and no candidates means unknown: that
  // returns no error here and leaves `option` null, and both callers word their own message.
  if (match.option == nullptr && !match.candidates.empty()) {
    std::string error =
        "option " + quoted_option(name) + " is ambiguous; possibilities:";
    for (std::string_view candidate : match.candidates) {
      error += ' ';
      error += quoted_option(candidate);
    }
    return error;
  }
  option = match.option;
  return {};
}

// The command that the first word names, its options still to come: a
// command word, or --help or --version (shortened as any long option).
QueryCommand command_of(std::string_view word) {
  for (const CommandWord& known : kCommandWords) {
    if (known.word == word) {
      QueryCommand command;
      command.kind = known.kind;
      return command;
    }
  }
  if (word.starts_with("--")) {
    const LongOption* option = nullptr;
    std::optional<std::string_view> value;
    std::string error = find_option(word, option, value);
    if (!error.empty()) return usage_error(error);
    // A known option that is no command by itself, such as --json, falls through to the unknown
    // command error, and so does "--help=x" because it carries a value.
    if (option != nullptr && !value &&
        (option->name == "help" || option->name == "version")) {
      QueryCommand command;
      command.kind =
          option->name == "help" ? QueryKind::help : QueryKind::version;
      return command;
    }
  }
  return usage_error("unknown command '" + std::string(word) + "'");
}

// With 0 for help and version, the test in take_option fails for every option that follows them.
std::uint8_t command_bit(QueryKind kind) {
  for (const CommandWord& known : kCommandWords) {
    if (known.kind == kind) return known.bit;
  }
  return kNoCommand;
}

// A word that begins with '-' is an option, unless it is "-" alone, as
// getopt has it, or a mode set of LINE: eight characters of x, X, '-' and
// '.' ("---x-x-x").
bool is_option(std::string_view word) {
  // "-" alone stays a plain word, since json and summary read it as standard input.
  if (!word.starts_with('-') || word.size() == 1) return false;
  constexpr std::string_view kSetCharacters = "xX-.";
  // Both conditions count: "--------" is a mode set, while "--xx", with four characters, is an
  // option.
  return word.size() != 8 ||
         word.find_first_not_of(kSetCharacters) != std::string_view::npos;
}

// Takes the option at `at` (and its number) for `command` and moves `at`
// past it; returns what is wrong with it, or nothing. --help is taken
// before, wherever it stands.
std::string take_option(std::span<const std::string_view> args, std::size_t& at,
                        QueryCommand& command) {
  // `at` moves on before any check, so the next word is already in place for an option that takes
  // a number.
  std::string_view word = args[at++];
  const LongOption* option = nullptr;
  std::optional<std::string_view> value;
  if (word.starts_with("--")) {
    std::string error = find_option(word, option, value);
    if (!error.empty()) return error;
  }
  // A word with a single dash, such as "-j", was never looked up and ends here with `option` null.
  // The bits decide the rest: --suggest with explain is 4 & 1 = 0, refused; --json with summary is
  // 19 & 16 = 16, taken.
  if (option == nullptr ||
      (commands_of(option) & command_bit(command.kind)) == 0) {
    return "unknown option '" + std::string(word) + "' for " +
           std::string(args[0]);
  }
  if (!option->takes_number) {
    // Even an empty value is refused, as in "--json=".
    if (value) {
      return "option " + quoted_option(option->name) + " takes no argument";
    }
    if (option->name == "json") command.json = true;
    if (option->name == "suggest") command.suggestions = true;
    return {};
  }
  // The next word is taken as the number whatever it looks like, so "--limit --json" fails on
  // "--json" instead of setting both.
  if (!value && at < args.size()) value = args[at++];
  if (!value || !parse_limit(*value, command.limit)) {
    return "--limit needs a number from 1 to " + std::to_string(kMaxLimit);
  }
  // The limit alone could not show this, since someone may give the default number explicitly.
  command.limited = true;
  return {};
}

// Whether `word` asks for the help, as --help or shortened.
bool asks_for_help(std::string_view word) {
  // With an '=' the word is left to take_option, which answers that --help takes no argument.
  if (!word.starts_with("--") || word.find('=') != std::string_view::npos) {
    return false;
  }
  LongOptionMatch match = match_long_option(word.substr(2), kLongOptions);
  return match.option != nullptr && match.option->name == "help";
}

// The words after the options: LINE for explain and suggest, the files for
// json and summary, none for the others.
QueryCommand with_words(QueryCommand command, std::string_view name,
                        std::span<const std::string_view> words) {
  // The words are copied into strings, so the command does not depend on the caller's arguments
  // afterwards.
  if (command.kind == QueryKind::json || command.kind == QueryKind::summary) {
    command.files.assign(words.begin(), words.end());
    return command;
  }
  if (!takes_line(command.kind)) {
    if (words.empty()) return command;
    return usage_error("unexpected argument '" + std::string(words[0]) +
                       "' for " + std::string(name));
  }
  if (words.empty()) return usage_error(std::string(name) + " needs a LINE");
  for (std::string_view word : words) {
    // The blank goes in only once the line has text: "FR_AMR" and "12" give "FR_AMR 12", and an
    // empty first word leaves no leading blank.
    if (!command.line.empty()) command.line += ' ';
    command.line += word;
  }
  return command;
}

}  // namespace

std::string_view query_help_text() { return kHelp; }

// The result points into `options` and views its names, so the table must outlive the match.
LongOptionMatch match_long_option(std::string_view name,
                                  std::span<const LongOption> options) {
  LongOptionMatch match;
  // An empty name, as in "--=3", would otherwise count as a beginning of every option.
  if (name.empty()) return match;
  for (const LongOption& option : options) {
    // An exact name wins wherever it stands in the table, so beginnings collected from earlier
    // entries are dropped.
    if (option.name == name) {
      match.option = &option;
      match.candidates.clear();
      return match;
    }
    if (option.name.starts_with(name)) {
      match.candidates.push_back(option.name);
      // Provisional: this holds the latest match, which is right only if no second one turns up.
      match.option = &option;
    }
  }
  if (match.candidates.size() > 1) {
    match.option = nullptr;
  } else {
    // A single match keeps no candidates, so a filled list means ambiguity and nothing else;
    // find_option relies on that.
    match.candidates.clear();
  }
  return match;
}

QueryCommand parse_query_command(std::span<const std::string_view> args) {
  if (args.empty()) return usage_error("no command given");
  QueryCommand command = command_of(args[0]);
  if (command.kind == QueryKind::usage_error) return command;
  // Options anywhere after the command word, as getopt takes them; the
  // other words, and every word after "--", are LINE's.
  std::vector<std::string_view> words;
  std::size_t at = 1;
  while (at < args.size()) {
    // This has to come before is_option, which would take "--" for an option.
    if (args[at] == "--") {
      words.insert(words.end(), args.begin() + static_cast<long>(at) + 1,
                   args.end());
      break;
    }
    if (!is_option(args[at])) {
      words.push_back(args[at++]);
      continue;
    }
    // Help ends the parsing at once, whatever follows, but a wrong option before it has already
    // been reported.
    if (asks_for_help(args[at])) return QueryCommand{};
    std::string error = take_option(args, at, command);
    if (!error.empty()) return usage_error(error);
  }
  // Checked only after the loop, because --suggest may come after --limit, as in "json --limit 6
  // --suggest".
  if (command.kind == QueryKind::json && command.limited &&
      !command.suggestions) {
    return usage_error("--limit needs --suggest for json");
  }
  return with_words(std::move(command), args[0], words);
}

}  // namespace tfo
