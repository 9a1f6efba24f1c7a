#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "core/worker_pool.h"

namespace orvane {

// `measure` applied to every input on a few threads; results in input order, so what is made
// of them is the same as after a run on one thread. `progress(done, total)` is told after each
// one, from the thread that finished it.
template <class Out, class In, class Measure>
std::vector<Out> parallelMap(const std::vector<In>& inputs, Measure measure,
                             const std::function<void(std::size_t, std::size_t)>& progress = {},
                             std::size_t threads = diskBoundThreadCount()) {
  std::vector<Out> results(inputs.size());
  std::atomic<std::size_t> done = 0;
  {
    WorkerPool pool(threads);
    for (std::size_t i = 0; i < inputs.size(); ++i)
      pool.start([&, i] {
        results[i] = measure(inputs[i]);
        if (progress) progress(++done, inputs.size());
      });
  }  // the pool's end waits for every job
  return results;
}

}  // namespace orvane
