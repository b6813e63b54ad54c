# vtx_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [NETNS [NETNS_OPTIONS o ...]] [GUI]
#              [TSAN [DEPENDS target ...]] [WRAPPER command ...] [LABELS l ...] [TIMEOUT s])
#   Builds one QtTest executable and registers it with ctest.
#   GUI:   runs on the offscreen platform.
#   NETNS: runs inside a private network namespace made by scripts/netns-run.sh (needs root);
#          the test then may broadcast and bind 161/162 without touching the host's network.
#          NETNS_OPTIONS go to the script (--remote: units behind a router).
#   TSAN:  the test also runs in the ThreadSanitizer configuration (VTX_TSAN: label tsan; that
#          configuration builds only these, target tsan_tests); DEPENDS names the programs it
#          starts (vtxsim), built with it there.
#   WRAPPER: a command the test runs under, inside the namespace (it starts the simulated units
#          around the test).
# How every test runs under ThreadSanitizer: the first report fails it.
set(VTX_TSAN_OPTIONS "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")

function(vtx_add_test)
  cmake_parse_arguments(T "NETNS;GUI;TSAN" "NAME;TIMEOUT"
    "SOURCES;LIBS;LABELS;ARGS;NETNS_OPTIONS;DEPENDS;WRAPPER" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_TSAN)
    list(APPEND T_LABELS tsan)
    set_property(GLOBAL APPEND PROPERTY VTX_TSAN_TESTS ${T_NAME} ${T_DEPENDS})
  endif()
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  vtx_warnings(${T_NAME})
  if(T_NETNS)
    add_test(NAME ${T_NAME}
      COMMAND ${VTX_SCRIPTS_DIR}/netns-run.sh ${T_NETNS_OPTIONS} -- ${T_WRAPPER}
        $<TARGET_FILE:${T_NAME}> ${T_ARGS})
    list(APPEND T_LABELS netns)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
  endif()
  # Settings and data files (trap history, remembered answers) go to a folder of the test's
  # own in the build tree, never into the home of whoever runs the tests.
  set(home ${CMAKE_BINARY_DIR}/test-home/${T_NAME})
  set(env "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
    "XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache"
    "${VTX_TSAN_OPTIONS}")
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  if(T_NETNS)
    # netns-run.sh exits 77 where it cannot make a namespace (not root): a skip.
    set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# The ThreadSanitizer configuration builds only what its tests need: `cmake --build <dir>
# --target tsan_tests`.
function(vtx_add_tsan_target)
  get_property(tests GLOBAL PROPERTY VTX_TSAN_TESTS)
  add_custom_target(tsan_tests DEPENDS ${tests})
endfunction()
