#include "query/query_command.h"

#include <charconv>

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
    "LINE is a configuration line as tfo takes it, in one argument or in "
    "words\n"
    "that are joined by blanks: tfo-query explain FR_AMR 12 HR_AMR 10\n"
    "\n"
    "Exit status: 0; 1 when LINE is rejected; 2 for a usage error.\n";

QueryCommand usage_error(std::string error) {
  QueryCommand command;
  command.kind = QueryKind::usage_error;
  command.error = std::move(error);
  return command;
}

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

constexpr CommandWord kCommandWords[] = {
    {"explain", QueryKind::explain}, {"suggest", QueryKind::suggest},
    {"json", QueryKind::json},       {"map", QueryKind::map},
    {"--help", QueryKind::help},     {"--version", QueryKind::version},
};

}  // namespace

std::string_view query_help_text() { return kHelp; }

QueryCommand parse_query_command(std::span<const std::string_view> args) {
  if (args.empty()) return usage_error("no command given");
  QueryCommand command;
  command.kind = QueryKind::usage_error;
  for (const CommandWord& known : kCommandWords) {
    if (known.word == args[0]) command.kind = known.kind;
  }
  if (command.kind == QueryKind::usage_error) {
    return usage_error("unknown command '" + std::string(args[0]) + "'");
  }
  std::size_t at = 1;
  for (; at < args.size() && args[at].starts_with("--"); ++at) {
    std::string_view option = args[at];
    bool takes_line = command.kind == QueryKind::explain ||
                      command.kind == QueryKind::suggest;
    if (option == "--") {
      ++at;
      break;
    }
    if (option == "--help") return QueryCommand{};
    if (option == "--json" && takes_line) {
      command.json = true;
    } else if (option == "--suggest" && command.kind == QueryKind::json) {
      command.suggestions = true;
    } else if (option == "--limit" && (command.kind == QueryKind::suggest ||
                                       command.kind == QueryKind::json)) {
      if (at + 1 == args.size() || !parse_limit(args[at + 1], command.limit)) {
        return usage_error("--limit needs a number from 1 to " +
                           std::to_string(kMaxLimit));
      }
      ++at;
    } else {
      return usage_error("unknown option '" + std::string(option) + "' for " +
                         std::string(args[0]));
    }
  }
  std::span<const std::string_view> words = args.subspan(at);
  switch (command.kind) {
    case QueryKind::explain:
    case QueryKind::suggest:
      if (words.empty()) {
        return usage_error(std::string(args[0]) + " needs a LINE");
      }
      for (std::string_view word : words) {
        if (!command.line.empty()) command.line += ' ';
        command.line += word;
      }
      return command;
    default:
      if (!words.empty()) {
        return usage_error("unexpected argument '" + std::string(words[0]) +
                           "' for " + std::string(args[0]));
      }
      return command;
  }
}

}  // namespace tfo
