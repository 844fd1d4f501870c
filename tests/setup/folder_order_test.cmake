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
  "relative_down|shell/a.cpp|#include \"../model/vouchers/buffer/b.h\"|model/vouchers/buffer/b.h|0"
  "same_folder|model/acc/a.cpp|#include \"b.h\"|model/acc/b.h|0"
  "system_header|model/a.cpp|#include <vector>|-|0"
  "unlisted_top_folder|newtop/x.cpp|#include \"model/b.h\"|model/b.h|1"
  "included_fragment|model/acc/x.inc|#include \"browsers/runner.h\"|browsers/runner.h|1"
  "c_source|core/host/x.c|#include \"shell/b.h\"|shell/b.h|1"
  # The voucher store's sub-folders keep an order of their own.
  "voucher_records_to_store|model/vouchers/records/a.h|#include \"model/vouchers/store/b.h\"|model/vouchers/store/b.h|1"
  "voucher_relative_up|model/vouchers/buffer/a.h|#include \"../records/b.h\"|model/vouchers/records/b.h|1"
  "voucher_angle_up|model/vouchers/checks/a.cpp|#include <model/vouchers/store/b.h>|model/vouchers/store/b.h|1"
  "voucher_numbering_to_records|model/vouchers/numbering/a.cpp|#include \"model/vouchers/records/b.h\"|model/vouchers/records/b.h|1"
  "voucher_posting_to_checks|model/vouchers/posting/a.cpp|#include \"../checks/b.h\"|model/vouchers/checks/b.h|1"
  "voucher_unlisted_subfolder|model/vouchers/extra/a.cpp|#include \"model/vouchers/buffer/b.h\"|model/vouchers/buffer/b.h|1"
  "voucher_file_outside_subfolders|model/vouchers/a.cpp|#include \"model/vouchers/buffer/b.h\"|model/vouchers/buffer/b.h|1"
  "voucher_store_to_buffer|model/vouchers/store/a.cpp|#include \"model/vouchers/buffer/b.h\"|model/vouchers/buffer/b.h|0"
  "voucher_relative_down|model/vouchers/checks/a.cpp|#include \"../records/b.h\"|model/vouchers/records/b.h|0"
  "voucher_same_subfolder|model/vouchers/posting/a.cpp|#include \"b.h\"|model/vouchers/posting/b.h|0"
  "voucher_to_rest_of_model|model/vouchers/buffer/a.h|#include \"model/accounts/b.h\"|model/accounts/b.h|0"
  "include_next|model/vouchers/records/a.h|#include_next \"model/vouchers/store/b.h\"|model/vouchers/store/b.h|1"
  "digraph_spelling|model/vouchers/records/a.h|%:include \"model/vouchers/store/b.h\"|model/vouchers/store/b.h|1"
  "through_a_macro|model/vouchers/records/a.h|#include KV_H|model/vouchers/store/b.h|1"
  "model_into_voucher_store|model/bills/a.cpp|#include \"model/vouchers/store/b.h\"|model/vouchers/store/b.h|0"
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
    # CMake wraps a long message at spaces: read it as one line.
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
    if(rc EQUAL 0)
      list(APPEND failures "${name}: ${includer} including ${included} passed the check")
    elseif(NOT flat MATCHES "${includer}: [a-z/]+ may not include \"${included}\""
           AND NOT flat MATCHES "${includer}: its folder is not in the order"
           AND NOT flat MATCHES "${includer}: an include named through a macro")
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
