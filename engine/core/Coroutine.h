#pragma once

// The coroutine library types under their standard names. The web toolchain's libc++
// (clang 14) ships them only as <experimental/coroutine>; the compiler then takes the
// traits from std::experimental and the rest is aliased here.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
