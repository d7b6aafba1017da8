#include "query/run_query.h"

#include <string>

#include "api/case_json.h"
#include "query/json_files.h"
#include "query/map_csv.h"
#include "query/query_command.h"
#include "query/query_text.h"
#include "query/summary_files.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

constexpr int kRejected = 1;  // also a FILE of json that failed
constexpr int kUsageError = 2;
constexpr std::string_view kProgram = "tfo-query";

// The library names itself "tfo" in the messages of its own (a LINE too
// long, a line feed in it); tfo-query says them in its own name. The
// console's messages for a rejected line stay as they are.
void in_own_name(CaseResult& result) {
  constexpr std::string_view kLibrary = "tfo: ";
  if (result.errors.starts_with(kLibrary)) {
    result.errors.replace(0, kLibrary.size() - 2, kProgram);
  }
}

// explain and suggest: the one object or the text for LINE; a rejected LINE
// gives its message on standard error (after its object, with --json). Of
// a LINE that the console reads in pieces, the first piece is answered, as
// the first object of json answers it, and the library's note says so on
// standard error first.
int answer_line(const QueryCommand& command, Output& output) {
  CaseResult result = decide_case(command.line);
  in_own_name(result);
  std::string_view text = command.line;
  if (result.pieces > 1) {
    text = text.substr(0, kMaxLineLength + 1);
    write_err(output, std::string(kProgram) + ": " + result.note + '\n');
  }
  bool suggesting = command.kind == QueryKind::suggest;
  Suggestions suggestions;
  if (suggesting && result.accepted) {
    suggestions = suggest(command.line, command.limit);
  }
  if (command.json) {
    write_out(output,
              case_json(text, result, {}, suggesting ? &suggestions : nullptr) +
                  '\n');
  }
  if (!result.accepted) {
    write_err(output, plain_message(result.errors) + '\n');
    return kRejected;
  }
  if (!command.json) {
    write_out(output, suggesting ? suggestions_text(suggestions)
                                 : explain_text(text, result));
  }
  return 0;
}

int carry_out(const QueryCommand& command, std::string_view version,
              Input& input, Output& output) {
  switch (command.kind) {
    case QueryKind::help:
      write_out(output, query_help_text());
      return 0;
    case QueryKind::version:
      write_out(output, "tfo-query ");
      write_out(output, version);
      write_out(output, "\n");
      return 0;
    case QueryKind::explain:
    case QueryKind::suggest:
      return answer_line(command, output);
    case QueryKind::json:
      return write_json_files(
          command.files, input, output,
          {.suggestions = command.suggestions, .limit = command.limit});
    case QueryKind::summary:
      return write_summary_files(command.files, input, output, command.json);
    case QueryKind::map:
      write_out(output, map_csv());
      return 0;
    case QueryKind::usage_error:
      break;
  }
  write_err(output, std::string(kProgram) + ": " + command.error +
                        "\nTry 'tfo-query --help'.\n");
  return kUsageError;
}

}  // namespace

int run_query(std::span<const std::string_view> args, std::string_view version,
              Input& input, Output& output) {
  int status = carry_out(parse_query_command(args), version, input, output);
  // A failed write makes the status 1 whatever the command found.
  int written = finish_output(output, kProgram);
  return written != 0 ? written : status;
}

}  // namespace tfo
