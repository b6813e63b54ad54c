# Warnings for our own targets: call vtx_warnings(target).
function(vtx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wformat=2 -Wimplicit-fallthrough)
  if(VTX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
