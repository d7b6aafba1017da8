// The summary as a report for a planner at a terminal.

#include <algorithm>
#include <string>

#include "api/batch_summary.h"
#include "api/case_json.h"
#include "api/config_line.h"
#include "api/summary_order.h"
#include "decision/verdict.h"

namespace tfo {
namespace {

constexpr std::string_view kOutcomeWords[] = {
    "Immediate TFO",
    "Immediate TFO, then a change",
    "TFO after a change",
    "TFO not possible",
};

// The width of the labels before the columns of counts.
constexpr std::size_t kLabelWidth = 44;

std::string number(std::uint64_t value) { return std::to_string(value); }

void pad_to(std::string& text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
}

void right(std::string& text, std::string_view field, std::size_t width) {
  if (field.size() < width) text.append(width - field.size(), ' ');
  text += field;
}

// "1 case line", "2 case lines".
std::string counted(std::uint64_t count, std::string_view what) {
  std::string text = number(count) + ' ';
  text += what;
  if (count != 1) text += 's';
  return text;
}

// `words` after `row`, the start of their first line, broken between words
// before column 80 where a word allows, the later lines indented by
// `indent`.
void wrapped(std::string& text, std::string row, std::string_view words,
             std::size_t indent) {
  constexpr std::size_t kColumns = 80;
  std::size_t start = row.size();
  while (!words.empty()) {
    std::size_t space = words.find(' ', 1);
    std::string_view word = words.substr(0, space);
    if (row.size() > start && row.size() + word.size() > kColumns) {
      text += row + '\n';
      row.assign(indent, ' ');
      start = row.size();
      if (word.starts_with(' ')) word.remove_prefix(1);
    }
    row += word;
    if (space == std::string_view::npos) break;
    words.remove_prefix(space);
  }
  text += row + '\n';
}

// The share of `part` in `whole` in per cent with one decimal, rounded
// half up: "72.7"; "-" of nothing.
std::string percent(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return "-";
  std::uint64_t tenths = (part * 1000 + whole / 2) / whole;
  return number(tenths / 10) + '.' + static_cast<char>('0' + tenths % 10);
}

// "  label ...   count   share\n"
void count_row(std::string& text, std::string_view label, std::uint64_t count,
               std::uint64_t whole) {
  std::string row = "  ";
  row += label;
  pad_to(row, kLabelWidth);
  right(row, number(count), 10);
  right(row, percent(count, whole), 8);
  text += row + '\n';
}

void heading(std::string& text, std::string_view title,
             std::string_view counted) {
  std::string row(title);
  pad_to(row, kLabelWidth);
  right(row, counted, 10);
  right(row, "%", 8);
  text += row + '\n';
}

// "line 12", "line 12 piece 2", with the file's name where there are
// several.
std::string where(const BatchSummary& summary, const SummaryRef& ref) {
  std::string text;
  if (summary.files.size() > 1) text += summary.files[ref.file].name + ':';
  text += number(ref.line);
  if (ref.piece > 1) text += '.' + number(ref.piece);
  return text;
}

// The first lines of a list, "lines 3, 9, 12 and 40 more".
std::string first_lines(const BatchSummary& summary, const RefList& list,
                        std::size_t shown = 5) {
  std::string text = list.count == 1 ? "line " : "lines ";
  std::size_t count = std::min(shown, list.first.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += where(summary, list.first[i]);
  }
  if (list.count > count)
    text += " and " + number(list.count - count) + " more";
  return text;
}

void write_files(std::string& text, const BatchSummary& summary) {
  std::size_t rejected = summary.rejected.count;
  text += "Summary of " + number(summary.files.size()) +
          (summary.files.size() == 1 ? " file: " : " files: ") +
          counted(summary.lines, "line") + " read, " +
          counted(summary.cases, "case") + ", " + number(rejected) +
          " rejected\n";
  for (const SummaryFile& file : summary.files) {
    text += "  " + file.name + ": " + counted(file.lines, "line") + " read\n";
    if (!file.ended) continue;
    text += "    e at line " + number(file.ended->line);
    if (file.ended->piece > 1) text += '.' + number(file.ended->piece);
    text += " ended the dialogue; ";
    if (file.unread_counted) {
      text += counted(file.unread_lines, "line") + " (" +
              counted(file.unread_bytes, "byte") + ") after it not read\n";
    } else {
      text += "what followed it was not read\n";
    }
  }
}

void write_outcomes(std::string& text, const BatchSummary& summary) {
  heading(text, "Outcomes", "cases");
  for (std::size_t i = 0; i < summary.by_outcome.size(); ++i) {
    count_row(text, kOutcomeWords[i], summary.by_outcome[i].count,
              summary.cases);
  }
}

// Each verdict by its name and counts, then its text's lines as the console
// prints them.
void write_verdicts(std::string& text, const BatchSummary& summary) {
  heading(text, "Verdicts", "cases");
  for (Verdict verdict : verdicts_by_lines(summary)) {
    count_row(text, verdict_name(verdict),
              summary.by_verdict[static_cast<std::size_t>(verdict)].count,
              summary.cases);
    std::string_view words = verdict_lines(verdict_entry(verdict).text);
    while (!words.empty()) {
      std::size_t end = words.find('\n');
      std::string_view line = words.substr(0, end);
      if (!line.empty()) wrapped(text, "      ", line, 8);
      if (end == std::string_view::npos) break;
      words.remove_prefix(end + 1);
    }
  }
}

// "(3)" for the column of index 2, put together by appending.
std::string column_label(std::size_t index) {
  std::string label = "(";
  label += number(index + 1);
  label += ')';
  return label;
}

// Where each grid of columns of these widths ends, after `labels`
// columns of row labels, in lines of at most 80 columns: as few grids as
// the widths allow (each at least one column), of as even a number of
// columns as fits.
std::vector<std::size_t> grid_ends(const std::vector<std::size_t>& widths,
                                   std::size_t labels) {
  constexpr std::size_t kColumns = 80;
  auto fits = [&](std::size_t first, std::size_t end) {
    std::size_t used = labels;
    for (std::size_t i = first; i < end; ++i) used += widths[i];
    return end == first + 1 || used <= kColumns;
  };
  std::vector<std::size_t> greedy;
  for (std::size_t first = 0; first < widths.size();) {
    std::size_t end = first + 1;
    while (end < widths.size() && fits(first, end + 1)) ++end;
    greedy.push_back(end);
    first = end;
  }
  std::size_t each = (widths.size() + greedy.size() - 1) /
                     std::max<std::size_t>(greedy.size(), 1);
  std::vector<std::size_t> even;
  for (std::size_t first = 0; first < widths.size(); first += each) {
    std::size_t end = std::min(first + each, widths.size());
    if (!fits(first, end)) return greedy;
    even.push_back(end);
  }
  return even.size() == greedy.size() ? even : greedy;
}

// The grid of case lines by codec-type pair: a row for each local type and
// a column for each distant type that occur, the columns numbered as the
// types are listed below the grid; "." for a pair that does not occur. A
// grid wider than 80 columns is cut into grids of the columns that fit.
// The local types (rows) and distant types (columns) that occur, each in
// the order of the types.
struct TypeGrid {
  std::vector<std::size_t> rows;
  std::vector<std::size_t> columns;
};

TypeGrid type_grid(const BatchSummary& summary) {
  TypeGrid grid;
  for (std::size_t pair : type_pairs_met(summary)) {
    std::size_t local = pair / kCodecTypeCount;
    std::size_t distant = pair % kCodecTypeCount;
    if (std::find(grid.rows.begin(), grid.rows.end(), local) == grid.rows.end())
      grid.rows.push_back(local);
    if (std::find(grid.columns.begin(), grid.columns.end(), distant) ==
        grid.columns.end())
      grid.columns.push_back(distant);
  }
  std::sort(grid.rows.begin(), grid.rows.end());
  std::sort(grid.columns.begin(), grid.columns.end());
  return grid;
}

std::uint64_t pair_lines(const BatchSummary& summary, std::size_t local,
                         std::size_t distant) {
  return summary.by_type_pair[local * kCodecTypeCount + distant].lines.count;
}

// The numbers of the columns and the types they stand for, in lines that
// fit 80 columns.
void write_type_legend(std::string& text, const TypeGrid& grid) {
  std::string row = "  ";
  for (std::size_t i = 0; i < grid.columns.size(); ++i) {
    std::string name = column_label(i);
    name += ' ';
    name += type_name(grid.columns[i]);
    if (row.size() > 2 && row.size() + name.size() + 2 > 80) {
      text += row + '\n';
      row = "  ";
    }
    if (row.size() > 2) row += "  ";
    row += name;
  }
  text += row + '\n';
}

void write_type_pairs(std::string& text, const BatchSummary& summary) {
  TypeGrid grid = type_grid(summary);
  // Each column as wide as its label or its largest count, and a blank.
  std::vector<std::size_t> widths;
  for (std::size_t i = 0; i < grid.columns.size(); ++i) {
    std::size_t width = column_label(i).size();
    for (std::size_t local : grid.rows) {
      width = std::max(
          width, number(pair_lines(summary, local, grid.columns[i])).size());
    }
    widths.push_back(width + 1);
  }
  text +=
      "Cases by codec-type pair (rows: local type; columns: distant "
      "type)\n";
  // The columns in as many grids, one under the other, as 80 columns take,
  // as many columns in each as may be.
  constexpr std::size_t kLabels = 13;
  std::vector<std::size_t> ends = grid_ends(widths, kLabels);
  std::string row;
  for (std::size_t part = 0, first = 0; part < ends.size();
       first = ends[part++]) {
    row.assign(kLabels, ' ');
    for (std::size_t i = first; i < ends[part]; ++i)
      right(row, column_label(i), widths[i]);
    text += row + '\n';
    for (std::size_t local : grid.rows) {
      row = "  ";
      row += type_name(local);
      pad_to(row, kLabels);
      for (std::size_t i = first; i < ends[part]; ++i) {
        std::uint64_t count = pair_lines(summary, local, grid.columns[i]);
        right(row, count == 0 ? "." : number(count), widths[i]);
      }
      text += row + '\n';
    }
  }
  write_type_legend(text, grid);
}

// Each message after its count of lines, and where the first of them are.
void write_rejections(std::string& text, const BatchSummary& summary) {
  text += "Rejected lines by message\n";
  for (std::size_t index : messages_by_lines(summary)) {
    const MessageCount& message = summary.by_message[index];
    std::string row;
    right(row, number(message.lines.count), 8);
    wrapped(text, row + "  ", plain_message(message.message), 10);
    wrapped(text, "          ", first_lines(summary, message.lines, 3), 12);
  }
}

void write_commands(std::string& text, const BatchSummary& summary) {
  text += "Commands: " + counted(summary.comments, "comment") + ", " +
          number(summary.help) + " h, " + number(summary.exits) + " e\n";
}

// The four counts by outcome under the outcomes' short names.
constexpr std::string_view kOutcomeColumns[] = {"immediate", "then change",
                                                "after change", "not possible"};

void outcome_columns(std::string& text, std::string_view label,
                     const std::array<std::uint64_t, 4>& counts) {
  std::string row = "       ";
  row += label;
  pad_to(row, 20);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    right(row, number(counts[i]), kOutcomeColumns[i].size() + 2);
  }
  text += row + '\n';
}

// Each change: the side configuration and its case lines, the replacement
// in words, the case lines by outcome before and after it, and the lines it
// makes better and worse.
void write_changes(std::string& text, const BatchSummary& summary) {
  text += "The changes that help most\n";
  if (summary.changes.empty()) {
    text += "  none: no case line is short of immediate TFO\n";
    return;
  }
  for (std::size_t i = 0; i < summary.changes.size(); ++i) {
    const SummaryChange& entry = summary.changes[i];
    const HelpfulChange& change = entry.change;
    std::string head = i + 1 < 10 ? "   " : "  ";
    head += number(i + 1) + ". ";
    head += change.side == Side::local ? "local " : "distant ";
    head += side_text(change.config) + '\n';
    text += head;
    text += "       " + counted(change.cases, "case line") + ", " +
            number(change.short_of_immediate) + " short of immediate TFO\n";
    if (!change.found) {
      text += "       no single replacement betters any of them\n";
      continue;
    }
    wrapped(text, "       change: ", change.change, 15);
    std::string columns = "       ";
    pad_to(columns, 20);
    for (std::string_view name : kOutcomeColumns)
      right(columns, name, name.size() + 2);
    text += columns + '\n';
    outcome_columns(text, "before", change.before);
    outcome_columns(text, "after", change.after);
    for (auto [name, lines] : {std::pair{"better: ", &entry.better},
                               std::pair{"worse: ", &entry.worse}}) {
      std::string words = number(lines->count);
      if (lines->count > 0) words += " (" + first_lines(summary, *lines) + ")";
      wrapped(text, std::string("       ") + name, words, 9);
    }
  }
  if (summary.changes_bounded) wrapped(text, "  ", summary.changes_bound, 4);
}

}  // namespace

std::string summary_text(const BatchSummary& summary) {
  std::string text;
  write_files(text, summary);
  text += '\n';
  write_outcomes(text, summary);
  if (summary.cases > 0) {
    text += '\n';
    write_verdicts(text, summary);
    text += '\n';
    write_type_pairs(text, summary);
  }
  if (summary.rejected.count > 0) {
    text += '\n';
    write_rejections(text, summary);
  }
  text += '\n';
  write_commands(text, summary);
  text += '\n';
  write_changes(text, summary);
  return text;
}

}  // namespace tfo
