# xm_add_test(NAME sources... LIBS libs...)
# One GoogleTest program per unit; ctest runs it (under Wine for the Windows build) and the
# test script counts its cases from the XML report it writes.
function(xm_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest gtest_main)
  target_compile_definitions(${name} PRIVATE XM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" XM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
