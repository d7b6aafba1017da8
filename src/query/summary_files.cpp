#include "query/summary_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "api/batch_summary.h"
#include "query/file_operand.h"

namespace tfo {
namespace {

bool regular_file(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Feeds every block `source` gives, until its end or a failed read, and
// ends the file. Where `stops_at_exit` (a pipe or a terminal, which may
// never end), no further than the block in which an `e` ended the
// dialogue, as the console reads: the rest is then not counted.
void feed_source(BatchSummary& summary, InputSource source,
                 std::vector<char>& block, bool stops_at_exit) {
  for (;;) {
    long got = source.read(source.context, block.data(), block.size());
    if (got <= 0) break;
    summary_feed(summary,
                 std::string_view(block.data(), static_cast<std::size_t>(got)));
    if (stops_at_exit && summary.after_exit) {
      summary_stop_at_exit(summary);
      return;
    }
  }
  summary_end_file(summary);
}

// Reads one named file into the summary; false where it could not be
// opened or read.
bool summarise_file(BatchSummary& summary, const std::string& name,
                    Output& output, std::vector<char>& block) {
  FileReader file;
  file.fd = open_operand(name);
  if (file.fd < 0) {
    report_operand(output, name, errno);
    return false;
  }
  summary_start_file(summary, name);
  feed_source(summary, operand_source(file), block, !regular_file(file.fd));
  ::close(file.fd);
  if (file.error != 0) {
    report_operand(output, name, file.error);
    return false;
  }
  return true;
}

// Standard input, read in its reader's own block, as a FILE is read, and
// no further than an `e` where a later "-" reads on, as json reads on
// there. What the last block held after the `e` stays in
// the reader for that later "-".
void summarise_standard_input(BatchSummary& summary, Input& input,
                              bool read_on_later) {
  bool stops_at_exit = read_on_later || !regular_file(STDIN_FILENO);
  summary_start_file(summary, "-");
  for (;;) {
    if (input.start == input.end) {
      if (input.ended) break;
      long got = input.source.read(input.source.context, input.block,
                                   sizeof input.block);
      if (got <= 0) {
        input.ended = true;
        break;
      }
      input.start = 0;
      input.end = static_cast<std::size_t>(got);
    }
    summary_feed(summary, std::string_view(input.block + input.start,
                                           input.end - input.start));
    input.start = input.end;
    if (stops_at_exit && summary.after_exit) {
      input.start = input.end - summary_stop_at_exit(summary);
      return;
    }
  }
  summary_end_file(summary);
}

// Where the memory for the summary is refused, the run ends with a message
// and status 1; nothing of the summary has been written then.
void out_of_memory() {
  constexpr std::string_view kMessage = "tfo-query: out of memory\n";
  ssize_t written = ::write(STDERR_FILENO, kMessage.data(), kMessage.size());
  (void)written;
  ::_exit(1);
}

}  // namespace

int write_summary_files(std::span<const std::string> files,
                        Input& standard_input, Output& output, bool json) {
  std::new_handler before = std::set_new_handler(out_of_memory);
  auto summary = std::make_unique<BatchSummary>();
  std::vector<char> block(kInputBlockSize);
  int status = 0;
  if (files.empty()) summarise_standard_input(*summary, standard_input, false);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    if (file == "-") {
      std::span<const std::string> later = files.subspan(i + 1);
      bool read_on_later =
          std::find(later.begin(), later.end(), "-") != later.end();
      summarise_standard_input(*summary, standard_input, read_on_later);
    } else if (!summarise_file(*summary, file, output, block)) {
      status = 1;
    }
  }
  summary_finish(*summary);
  if (json) {
    write_out(output, summary_json(*summary) + '\n');
  } else {
    write_out(output, summary_text(*summary));
  }
  std::set_new_handler(before);
  return status;
}

}  // namespace tfo
