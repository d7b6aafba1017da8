#include "io/helper_thread.h"

namespace tfo {

bool start_helper_thread(pthread_t& thread, void* (*run)(void* context),
                         void* context, std::size_t stack_size) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  if (stack_size != 0) ::pthread_attr_setstacksize(&attributes, stack_size);
  bool started = ::pthread_create(&thread, &attributes, run, context) == 0;
  ::pthread_attr_destroy(&attributes);
  return started;
}

void end_helper_thread(pthread_t thread, std::mutex& mutex,
                       std::condition_variable& changed, bool& ending) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    ending = true;
  }
  changed.notify_all();
  ::pthread_join(thread, nullptr);
}

}  // namespace tfo
