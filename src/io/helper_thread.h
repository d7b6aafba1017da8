#ifndef TFO_IO_HELPER_THREAD_H
#define TFO_IO_HELPER_THREAD_H

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace tfo {

// Starts run(context) on a thread of its own, with a stack of `stack_size`
// bytes (0: the system's default). Returns whether the system started it:
// a refusal is told, never thrown.
bool start_helper_thread(pthread_t& thread, void* (*run)(void* context),
                         void* context, std::size_t stack_size);

// Tells the thread to end (`ending` set under `mutex`, `changed` notified)
// and waits until it has.
void end_helper_thread(pthread_t thread, std::mutex& mutex,
                       std::condition_variable& changed, bool& ending);

}  // namespace tfo

#endif
