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
# A file whose include has no file in the tree (a system header, a file of
# its own folder named without its path, a generated file) is not held here.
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
  "dialogs=model,platform/ui,ids"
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
  "bench=browsers,masters,printing/page,testdata"
)

function(korvo_check_folder_order)
  set(folders "")
  foreach(entry ${KORVO_FOLDER_ORDER})
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} folder)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${entry}" ${from} -1 deps)
    string(REPLACE "," ";" deps "${deps}")
    set(allowed ${folder})
    foreach(dep ${deps})
      if(NOT dep IN_LIST folders)
        message(FATAL_ERROR "cmake/layers.cmake: ${folder} stands on ${dep}, which is not listed before it")
      endif()
      list(APPEND allowed ${allowed_${dep}})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set(allowed_${folder} ${allowed})
    list(APPEND folders ${folder})
  endforeach()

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

  set(tops "")
  foreach(f ${folders})
    string(REGEX REPLACE "/.*$" "" top "${f}")
    list(APPEND tops ${top})
  endforeach()
  list(REMOVE_DUPLICATES tops)
  foreach(top ${tops})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
      ${PROJECT_SOURCE_DIR}/${top}/*.h ${PROJECT_SOURCE_DIR}/${top}/*.cpp)
    foreach(file ${files})
      folder_of(${file} here)
      if(here STREQUAL "")
        message(FATAL_ERROR "${file}: its folder is not in the order (cmake/layers.cmake)")
      endif()
      file(STRINGS ${PROJECT_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
      foreach(line ${includes})
        string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" inc "${line}")
        if(NOT inc MATCHES "/" OR NOT EXISTS ${PROJECT_SOURCE_DIR}/${inc})
          continue()
        endif()
        folder_of(${inc} there)
        if(there STREQUAL "" OR NOT there IN_LIST allowed_${here})
          message(FATAL_ERROR "${file}: ${here}/ may not include \"${inc}\" (${there}/ is not below it; "
                              "the order is cmake/layers.cmake)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

korvo_check_folder_order()
