/*
 * Lays out decision results as aligned plain text for the console. Both public functions only
 * build and return strings from results already computed. Columns line up by counting characters,
 * so the fixed widths here must follow the labels and outcome names they are measured against.
 */
#include "query/query_text.h"

#include <algorithm>

#include "api/case_json.h"

namespace tfo {
namespace {

// A field at or beyond `width` is kept whole and gets no blanks; the comparison also keeps the
// unsigned subtraction from wrapping.
void append_padded(std::string& text, std::string_view field,
                   std::size_t width) {
  text += field;
  text.append(width > field.size() ? width - field.size() : 0, ' ');
}

}  // namespace

std::string explain_text(std::string_view line, const CaseResult& result) {
  // Nine blanks, the length of "Verdict: ", so later lines start under the first.
  constexpr std::string_view kIndent = "         ";
  std::string text = "Line:    ";
  text += line;
  text += "\nVerdict: ";
  // The verdict's later lines under its first, empty ones left empty.
  std::string_view verdict = verdict_lines(result.verdict);
  for (std::size_t end = verdict.find('\n'); end != std::string_view::npos;
       end = verdict.find('\n')) {
    text += verdict.substr(0, end + 1);
    verdict.remove_prefix(end + 1);
    // For "A\n\nB" the middle line gets no indent and B gets nine blanks.
    if (!verdict.starts_with('\n')) text += kIndent;
  }
  text += verdict;
  text += "\nOutcome: ";
  text += outcome_name(result.outcome);
  text += "\n\nSteps:\n";
  for (std::size_t i = 0; i < result.explanation.size(); ++i) {
    std::string number = std::to_string(i + 1);
    text.append(number.size() < 3 ? 3 - number.size() : 0, ' ');
    text += number;
    text += ". ";
    text += result.explanation[i];
    text += '\n';
  }
  // A table_at equal to the output's length gives an empty view, and no table is printed.
  std::string_view table =
      std::string_view(result.output).substr(result.table_at);
  if (!table.empty()) {
    text += '\n';
    text += table;
  }
  return text;
}

std::string suggestions_text(const Suggestions& suggestions) {
  if (suggestions.list.empty()) {
    return "No suggestions: " + suggestions.why_none_text + ".\n";
  }
  // The longest line must be known before the first row is written, hence a pass of its own.
  std::size_t line_width = 0;
  for (const Suggestion& suggestion : suggestions.list) {
    line_width = std::max(line_width, suggestion.line.size());
  }
  constexpr std::size_t kOutcomeWidth = 21;  // immediate_then_change
  std::string text;
  for (std::size_t i = 0; i < suggestions.list.size(); ++i) {
    const Suggestion& suggestion = suggestions.list[i];
    std::string number = std::to_string(i + 1);
    text.append(number.size() < 3 ? 3 - number.size() : 0, ' ');
    text += number;
    text += ". ";
    append_padded(text, suggestion.line, line_width + 2);
    append_padded(text, outcome_name(suggestion.outcome), kOutcomeWidth + 2);
    text += suggestion.change;
    text += '\n';
  }
  return text;
}

}  // namespace tfo
