# The manager's sequences are C++20 coroutines. Some compilers build broken code for a
# coroutine that awaits inside an if condition while its body declares no variable (GCC 12.2,
# Debian 12's default: the frame is laid out wrongly and resuming it jumps to a freed address).
# Such a program crashes at run time, far from the cause, so a compiler that does this is
# refused here. Debian 12's clang builds it correctly.
include(CheckCXXSourceRuns)
set(CMAKE_REQUIRED_FLAGS "-std=c++20")
check_cxx_source_runs([=[
#include <coroutine>
struct Task {
    struct promise_type {
        Task get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
};
static std::coroutine_handle<> pending;
struct Later {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { pending = h; }
    bool await_resume() const noexcept { return true; }
};
static int* volatile scribble;
Task body(int* out) {
    if (!co_await Later{})
        co_return;
    *out = 42;
}
int main() {
    int out = 0;
    body(&out);
    for (int i = 0; i < 64; ++i)
        scribble = new int[16]{};
    pending.resume();
    return out == 42 ? 0 : 1;
}
]=] VTX_COROUTINES_SOUND)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT VTX_COROUTINES_SOUND)
  message(FATAL_ERROR
    "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} miscompiles C++20 coroutines that "
    "await inside a condition; VtxMgr would crash. Configure with clang instead, in a new "
    "build folder: cmake -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ...")
endif()
