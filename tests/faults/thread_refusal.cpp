// Preloaded into the tool (LD_PRELOAD): the system refuses every new thread
// with EAGAIN, as it does past a limit of memory or of processes. Where
// TFO_FAULT_THREAD_LOG names a file, each refusal adds a line to it, so
// that a test can tell that the tool asked for a thread.

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*,
                              void* (*)(void*), void*) {
  if (const char* log = std::getenv("TFO_FAULT_THREAD_LOG")) {
    int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      static const char kLine[] = "pthread_create refused\n";
      [[maybe_unused]] ssize_t written = ::write(fd, kLine, sizeof kLine - 1);
      ::close(fd);
    }
  }
  return EAGAIN;
}
