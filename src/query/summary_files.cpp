#include "query/summary_files.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "api/batch_summary.h"
#include "io/thread_plan.h"
#include "query/file_operand.h"

#if !defined(__wasi__)
#include "io/helper_thread.h"
#endif

namespace tfo {
namespace {

// Feeds every block `source` gives, until its end or a failed read.
void feed_source(BatchSummary& summary, InputSource source,
                 std::vector<char>& block) {
  for (;;) {
    long got = source.read(source.context, block.data(), block.size());
    if (got <= 0) return;
    summary_feed(summary,
                 std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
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
  feed_source(summary, operand_source(file), block);
  summary_end_file(summary);
  ::close(file.fd);
  if (file.error != 0) {
    report_operand(output, name, file.error);
    return false;
  }
  return true;
}

void summarise_standard_input(BatchSummary& summary, Input& input,
                              std::vector<char>& block) {
  summary_start_file(summary, "-");
  feed_source(summary, input.source, block);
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
  if (files.empty()) summarise_standard_input(*summary, standard_input, block);
  for (const std::string& file : files) {
    if (file == "-") {
      summarise_standard_input(*summary, standard_input, block);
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
