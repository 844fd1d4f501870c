# The order of the folders, held at configure time: a file may include the
# headers of its own folder and of the folders its folder stands on (the
# closure of the list below), never one above or beside it. The list is the
# link graph of the targets (each folder's DEPS) written as one order: every
# folder names only folders listed before it. A folder is a top-level folder,
# or a target's folder inside one (browsers/ui, printing/page...), and a file
# belongs to the longest folder that holds it. core/'s four layers have
# their own finer rule (core/CMakeLists.txt).
#
# Exceptions to the link graph, on purpose:
# - tools/deoglyphs includes vouprint/glyphtable.h, a table with no code,
#   which it draws; it links none of vouprint.
# - ids/ (command and control ids, header only) is below everything that
#   names a command or control.
# An include is found as the compiler finds it: a quoted one first beside
# the including file ("../shell/x.h", "ui/x.h"), then from the top of the
# tree. One that names no file of the tree (a system header, a generated
# file) is not held here.
#
# Run as a script (cmake -DKORVO_ROOT=<tree> -P cmake/layers.cmake) it
# checks another tree: the test of the rule does so on small trees.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(KORVO_FOLDER_ORDER
  "platform/sys="
  "platform/net=platform/sys"
  "platform/odbc=platform/sys"
  "platform/excel=platform/sys"
  "platform/ui=platform/sys"
  "platform/print=platform/ui"
  "ids="
  "core=platform/sys"
  "model=core"
  "script/format=platform/sys"
  "script=model,script/format,platform/odbc,platform/excel"
  "printing=model"
  "printing/page=printing,platform/print"
  "vouprint/barcode=model"
  "vouprint=printing"
  "vouprint/barcode/page=vouprint/barcode,printing/page"
  "vouprint/page=vouprint,printing/page"
  "exchange=vouprint,platform/excel"
  "browsers=script,exchange,ids"
  "dialogs=core,platform/ui,ids"
  "script/ui=script,dialogs"
  "printing/ui=printing/page,dialogs,script"
  "vouprint/ui=vouprint,vouprint/barcode/page,dialogs"
  "vouprint/design=vouprint,printing/ui"
  "exchange/ui=exchange,dialogs"
  "masters=vouprint,dialogs"
  "vouentry=masters"
  "browsers/ui=browsers,exchange/ui,printing/ui,vouprint/ui,vouentry"
  "shell=browsers/ui,script/ui,vouprint/design,vouprint/page"
  "companion=exchange,dialogs,platform/net"
  "testdata=model"
  "tools/ksc=script/format"
  "tools=tools/ksc"
  "tools/deoglyphs=vouprint"
  "tools/dlgrender=shell,companion,testdata,tools/ksc"
  "tests=shell,companion,testdata,tools/ksc"
  "bench=browsers,masters,printing/page,testdata,vouentry"
)

# The voucher store's sub-folders (model/vouchers/<sub>/), leaf first, in
# the same form: a file of one may include the headers of its own sub-folder
# and of those it stands on, never one above it. The record layouts and the
# voucher in memory are the leaf; the store, which runs every write section
# and the rebuild, is the root. A file directly in model/vouchers/ or in a
# sub-folder not listed here is refused. Includes between model/vouchers and
# the rest of the tree are held by the order above only.
set(KORVO_VOUCHER_ORDER
  "buffer="
  "numbering=buffer"
  "records=numbering"
  "posting=records"
  "checks=posting"
  "store=checks"
)

# Reads an order list into <prefix>_folders (the folders in order) and
# <prefix>_<folder> (the folders it may include: itself and the closure of
# what it stands on), refusing a folder that stands on one not listed
# before it.
macro(korvo_read_order list prefix)
  set(${prefix}_folders "")
  foreach(_entry ${${list}})
    string(FIND "${_entry}" "=" _eq)
    string(SUBSTRING "${_entry}" 0 ${_eq} _folder)
    math(EXPR _from "${_eq} + 1")
    string(SUBSTRING "${_entry}" ${_from} -1 _deps)
    string(REPLACE "," ";" _deps "${_deps}")
    set(_allowed ${_folder})
    foreach(_dep ${_deps})
      if(NOT _dep IN_LIST ${prefix}_folders)
        message(FATAL_ERROR "cmake/layers.cmake: ${list}: ${_folder} stands on ${_dep}, which is not listed before it")
      endif()
      list(APPEND _allowed ${${prefix}_${_dep}})
    endforeach()
    list(REMOVE_DUPLICATES _allowed)
    set(${prefix}_${_folder} ${_allowed})
    list(APPEND ${prefix}_folders ${_folder})
  endforeach()
endmacro()

# The include lines of one file; an include named through a macro cannot be
# followed by the check and is refused.
function(korvo_include_lines root file out)
  file(STRINGS ${root}/${file} by_macro REGEX "^[ \t]*(#|%:)[ \t]*include(_next)?[ \t]+[A-Za-z_]")
  if(by_macro)
    list(GET by_macro 0 line)
    message(FATAL_ERROR "${file}: an include named through a macro (\"${line}\"); write the path")
  endif()
  file(STRINGS ${root}/${file} lines REGEX "^[ \t]*(#|%:)[ \t]*include(_next)?[ \t]*[\"<]")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(korvo_check_folder_order root)
  korvo_read_order(KORVO_FOLDER_ORDER allowed)
  set(folders ${allowed_folders})
  korvo_read_order(KORVO_VOUCHER_ORDER vsub)
  set(vouchers "model/vouchers")

  # The folder of a path: the longest listed folder that holds it (by
  # directory, remembered).
  macro(folder_of path out)
    get_filename_component(_dir "${path}" DIRECTORY)
    if(NOT DEFINED _folder_of_${_dir})
      set(_best "")
      foreach(_f ${folders})
        string(LENGTH "${_f}" _len)
        string(LENGTH "${_best}" _best_len)
        if((_dir STREQUAL _f OR _dir MATCHES "^${_f}/") AND _len GREATER _best_len)
          set(_best ${_f})
        endif()
      endforeach()
      set(_folder_of_${_dir} "${_best}")
    endif()
    set(${out} "${_folder_of_${_dir}}")
  endmacro()

  # Every top-level folder of the tree is read, listed or not, so a folder
  # added without a place in the order is refused rather than passed over;
  # build trees (CMake's files at their top, there from the first moment of
  # a configure) and hidden folders are not sources. Every extension a C or
  # C++ compiler builds or a file includes is read.
  set(depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(depends "")
  endif()
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  set(tops "")
  foreach(top ${entries})
    if(IS_DIRECTORY ${root}/${top} AND NOT top MATCHES "^\\."
       AND NOT EXISTS ${root}/${top}/CMakeCache.txt AND NOT EXISTS ${root}/${top}/CMakeFiles)
      list(APPEND tops ${top})
    endif()
  endforeach()
  set(source_extensions h hh hpp hxx inc inl ipp tcc c cc cpp cxx)
  foreach(top ${tops})
    set(patterns "")
    foreach(ext ${source_extensions})
      list(APPEND patterns ${root}/${top}/*.${ext})
    endforeach()
    file(GLOB_RECURSE files ${depends} RELATIVE ${root} ${patterns})
    foreach(file ${files})
      folder_of(${file} here)
      if(here STREQUAL "")
        message(FATAL_ERROR "${file}: its folder is not in the order (cmake/layers.cmake)")
      endif()
      get_filename_component(file_dir "${file}" DIRECTORY)
      set(vsub_here "")
      if(file MATCHES "^${vouchers}/")
        string(REGEX MATCH "^${vouchers}/([^/]+)/" _m "${file}")
        set(vsub_here "${CMAKE_MATCH_1}")
        if(vsub_here STREQUAL "" OR NOT vsub_here IN_LIST vsub_folders)
          message(FATAL_ERROR "${file}: its folder is not in the order "
                              "(KORVO_VOUCHER_ORDER in cmake/layers.cmake)")
        endif()
      endif()
      korvo_include_lines(${root} ${file} includes)
      foreach(line ${includes})
        string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" inc "${line}")
        set(found "")
        if(line MATCHES "include[ \t]*\"" AND EXISTS ${root}/${file_dir}/${inc})
          set(found ${root}/${file_dir}/${inc})
        elseif(EXISTS ${root}/${inc})
          set(found ${root}/${inc})
        endif()
        if(found STREQUAL "" OR IS_DIRECTORY ${found})
          continue()
        endif()
        get_filename_component(found "${found}" ABSOLUTE)
        file(RELATIVE_PATH inc ${root} ${found})
        if(inc MATCHES "^\\.\\./")
          continue()  # outside the tree
        endif()
        folder_of(${inc} there)
        if(there STREQUAL "" OR NOT there IN_LIST allowed_${here})
          message(FATAL_ERROR "${file}: ${here}/ may not include \"${inc}\" (${there}/ is not below it; "
                              "the order is cmake/layers.cmake)")
        endif()
        if(NOT vsub_here STREQUAL "" AND inc MATCHES "^${vouchers}/([^/]+)/")
          set(vsub_there "${CMAKE_MATCH_1}")
          if(NOT vsub_there IN_LIST vsub_${vsub_here})
            message(FATAL_ERROR "${file}: ${vouchers}/${vsub_here}/ may not include \"${inc}\" "
                                "(${vouchers}/${vsub_there}/ is not below it; the order is "
                                "KORVO_VOUCHER_ORDER in cmake/layers.cmake)")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  korvo_check_folder_order(${KORVO_ROOT})
else()
  korvo_check_folder_order(${PROJECT_SOURCE_DIR})
endif()
