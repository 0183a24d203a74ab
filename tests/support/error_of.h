#pragma once
// The run-time error a piece of code stops with, for tests.
#include "pc/runtime_error.h"

namespace testsupport {

// The error number `f` ends with: 0 when it returns, -1 for any other exception.
template <typename F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const pc::RuntimeError& e) {
    return e.number();
  } catch (...) {
    return -1;
  }
  return 0;
}

}  // namespace testsupport
