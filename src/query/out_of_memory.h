#ifndef TFO_QUERY_OUT_OF_MEMORY_H
#define TFO_QUERY_OUT_OF_MEMORY_H

namespace tfo {

// "tfo-query: out of memory" on standard error, written at once and without
// allocating: what a handler of a refused allocation says before the run
// ends with status 1.
void say_out_of_memory();

}  // namespace tfo

#endif
