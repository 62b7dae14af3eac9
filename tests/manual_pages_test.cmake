# The test ManualPages.RenderWithoutWarnings (cmake -P, run by ctest): every manual
# page, as configured, renders with groff's man macros with all warnings on, and
# passes mandoc's lint, without a single message.
#
# -DGROFF, -DMANDOC: the two programs; -DPAGES: the configured pages, a list.

foreach(tool IN ITEMS GROFF MANDOC)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} not found (groff-base, mandoc: tools/install-deps --tests installs them)")
  endif()
endforeach()

set(messages "")
foreach(page IN LISTS PAGES)
  foreach(check IN ITEMS "${GROFF};-man;-ww;-z" "${MANDOC};-T;lint")
    execute_process(COMMAND ${check} ${page} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT "${output}${errors}" STREQUAL "")
      list(GET check 0 tool)
      string(APPEND messages "${tool} on ${page} (status ${status}):\n${output}${errors}\n")
    endif()
  endforeach()
endforeach()
if(messages)
  message(FATAL_ERROR "${messages}")
endif()
