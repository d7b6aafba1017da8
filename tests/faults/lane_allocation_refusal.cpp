// Preloaded into the tool (LD_PRELOAD): every allocation on a thread other
// than the process's first is refused, as a lane would see memory refused
// if it allocated. Where TFO_FAULT_ALLOC_LOG names a file, each refusal
// adds a line to it. With TFO_FAULT_ALLOC_CHECK set, the library first
// asks for memory on a thread of its own at load, so that a test can see
// the refusal work.

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* memory, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);

namespace {

bool refused() {
  if (::gettid() == ::getpid()) return false;
  if (const char* log = std::getenv("TFO_FAULT_ALLOC_LOG")) {
    int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      static const char kLine[] = "allocation refused\n";
      [[maybe_unused]] ssize_t written = ::write(fd, kLine, sizeof kLine - 1);
      ::close(fd);
    }
  }
  errno = ENOMEM;
  return true;
}

void* ask_for_memory(void*) { return std::malloc(64); }

__attribute__((constructor)) void check_on_a_thread() {
  if (std::getenv("TFO_FAULT_ALLOC_CHECK") == nullptr) return;
  pthread_t thread;
  if (::pthread_create(&thread, nullptr, ask_for_memory, nullptr) == 0) {
    ::pthread_join(thread, nullptr);
  }
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  return refused() ? nullptr : __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
  return refused() ? nullptr : __libc_calloc(count, size);
}

extern "C" void* realloc(void* memory, std::size_t size) {
  return refused() ? nullptr : __libc_realloc(memory, size);
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return refused() ? nullptr : __libc_memalign(alignment, size);
}

extern "C" int posix_memalign(void** memory, std::size_t alignment,
                              std::size_t size) {
  if (refused()) return ENOMEM;
  *memory = __libc_memalign(alignment, size);
  return *memory == nullptr ? ENOMEM : 0;
}
