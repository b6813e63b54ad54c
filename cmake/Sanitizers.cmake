# ASan + UBSan for the whole test build; every target picks them up.
if(VTX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

# ThreadSanitizer for the code that runs on more than one thread; a configuration of its own
# (./test builds it as build/tsan and runs the tests marked TSAN there).
option(VTX_TSAN "Build with ThreadSanitizer (build target tsan_tests, run ctest -L tsan)" OFF)
if(VTX_TSAN)
  if(VTX_SANITIZE)
    message(FATAL_ERROR "VTX_TSAN and VTX_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
