# The configure-time folder order (cmake/layers.cmake) run on small trees:
# each case writes an including file and the file it includes, and the check
# must refuse the upward includes however they are written (from the top of
# the tree, relative to the including file, into a folder's own subfolder)
# and let the downward ones pass.
# Usage: cmake -DLAYERS=<cmake/layers.cmake> -DWORK=<scratch folder> -P folder_order_test.cmake
cmake_minimum_required(VERSION 3.25)

# name | including file | its include line | the included file | refused?
# A refusal names the including file and the include, or, for a folder the
# order does not list, the file and that its folder is not in the order.
set(cases
  "from_the_top|model/a.h|#include \"shell/b.h\"|shell/b.h|1"
  "relative_up|model/acc/a.h|#include \"../../shell/b.h\"|shell/b.h|1"
  "own_subfolder_above|browsers/a.cpp|#include \"ui/b.h\"|browsers/ui/b.h|1"
  "angle_brackets|core/host/a.h|#include <model/b.h>|model/b.h|1"
  "tool_to_bench|tools/dlgrender/a.cpp|#include \"../../bench/b.h\"|bench/b.h|1"
  "bench_to_tool|bench/a.cpp|#include \"tools/ksc/b.h\"|tools/ksc/b.h|1"
  "platform_ui_to_core|platform/ui/a.cpp|#include \"core/company/b.h\"|core/company/b.h|1"
  "down_from_the_top|shell/a.cpp|#include \"model/b.h\"|model/b.h|0"
  "relative_down|shell/a.cpp|#include \"../model/vouchers/b.h\"|model/vouchers/b.h|0"
  "same_folder|model/acc/a.cpp|#include \"b.h\"|model/acc/b.h|0"
  "system_header|model/a.cpp|#include <vector>|-|0"
  "unlisted_top_folder|newtop/x.cpp|#include \"model/b.h\"|model/b.h|1"
  "included_fragment|model/acc/x.inc|#include \"browsers/runner.h\"|browsers/runner.h|1"
  "c_source|core/host/x.c|#include \"shell/b.h\"|shell/b.h|1"
)

set(failures "")
foreach(row ${cases})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 includer)
  list(GET row 2 line)
  list(GET row 3 included)
  list(GET row 4 refused)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${includer} "${line}\n")
  if(NOT included STREQUAL "-")
    file(WRITE ${root}/${included} "// included\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DKORVO_ROOT=${root} -P ${LAYERS}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(refused)
    if(rc EQUAL 0)
      list(APPEND failures "${name}: ${includer} including ${included} passed the check")
    elseif(NOT out MATCHES "${includer}: [a-z/]+ may not include \"${included}\""
           AND NOT out MATCHES "${includer}: its folder is not in the order")
      list(APPEND failures "${name}: refused without naming ${includer} and ${included}:\n${out}")
    endif()
  elseif(NOT rc EQUAL 0)
    list(APPEND failures "${name}: ${includer} including ${included} was refused:\n${out}")
  endif()
  file(REMOVE_RECURSE ${root})
endforeach()

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
