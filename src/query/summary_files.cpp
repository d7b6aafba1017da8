#include "query/summary_files.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "api/batch_summary.h"
#include "io/thread_plan.h"
#include "query/file_operand.h"
#include "query/out_of_memory.h"

#if !defined(__wasi__)
#include "io/helper_thread.h"
#endif

namespace tfo {
namespace {

bool regular_file(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// What follows an `e` on a pipe is read on and counted while it comes
// without a pause of a second, up to 64 MiB: a pipe that stays open after
// the `e` (a program that goes on writing, or waits), or that goes on past
// that, is read no further, as the console reads nothing after the `e`,
// and its rest is then not counted; a terminal is read no further at once.
constexpr int kUnreadPauseMs = 1000;
constexpr std::uint64_t kUnreadBytes = std::uint64_t{64} << 20;

// Whether the summary reads on after the `e` of a file read from `fd`.
bool reads_on_after_exit(const BatchSummary& summary, int fd, bool regular) {
  if (regular) return true;
  if (::isatty(fd) != 0) return false;
  if (summary.files.back().unread_bytes >= kUnreadBytes) return false;
  pollfd entry{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&entry, 1, kUnreadPauseMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// Feeds every block `source` gives, until its end or a failed read, and
// ends the file; after an `e`, only while reads_on_after_exit, else the
// file ends there, its rest not counted.
void feed_source(BatchSummary& summary, InputSource source,
                 std::vector<char>& block, int fd) {
  bool regular = regular_file(fd);
  for (;;) {
    if (summary.after_exit && !reads_on_after_exit(summary, fd, regular)) {
      summary_stop_at_exit(summary);
      return;
    }
    long got = source.read(source.context, block.data(), block.size());
    if (got <= 0) break;
    summary_feed(summary,
                 std::string_view(block.data(), static_cast<std::size_t>(got)));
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
  feed_source(summary, operand_source(file), block, file.fd);
  ::close(file.fd);
  if (file.error != 0) {
    report_operand(output, name, file.error);
    return false;
  }
  return true;
}

// Standard input, read in its reader's own block, as a FILE is read; where
// a later "-" reads on, no further than the block of an `e`, as json reads
// on there: what that block held after the `e` stays in the reader for the
// later "-".
void summarise_standard_input(BatchSummary& summary, Input& input,
                              bool read_on_later) {
  bool regular = regular_file(STDIN_FILENO);
  summary_start_file(summary, "-");
  for (;;) {
    if (summary.after_exit &&
        (read_on_later ||
         !reads_on_after_exit(summary, STDIN_FILENO, regular))) {
      std::size_t rest = summary_stop_at_exit(summary);
      if (read_on_later) input.start = input.end - rest;
      return;
    }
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
  }
  summary_end_file(summary);
}

// Where the memory for the summary is refused, the run ends with a message
// and status 1; nothing of the summary has been written then.
void out_of_memory() {
  say_out_of_memory();
  ::_exit(1);
}

// The lanes that parse beside the reading thread: as the processors allow,
// where the tools have threads.
int summary_lanes() {
#if !defined(__wasi__)
  if (TFO_QUERY_THREADS != 0) return plan_threads(usable_processors()).lanes;
#endif
  return 0;
}

}  // namespace

int write_summary_files(std::span<const std::string> files,
                        Input& standard_input, Output& output, bool json) {
  std::new_handler before = std::set_new_handler(out_of_memory);
  auto summary = std::make_unique<BatchSummary>();
  summary->lanes_wanted = summary_lanes();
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
