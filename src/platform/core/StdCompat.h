#pragma once
// The game builds with two standard libraries: libstdc++ natively and libc++ 13 in the browser.
// libc++ 13 keeps coroutines under std::experimental; this brings them into std, so code says
// std::coroutine_handle either way. It also lacks std::ranges algorithms and views, std::format,
// std::bit_cast, std::source_location, std::jthread and floating-point std::from_chars: use the
// classic <algorithm> forms instead (InputScript.cpp reads its decimal numbers by hand).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
