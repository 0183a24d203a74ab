# Configures and builds zelpc with CMAKE_INSTALL_BINDIR=lib/zelvora/bin: the build tree's zelpc
# finds its copy of the distribution disk inside the build tree, and the installed one (see
# installed_zelpc.cmake) the disk in its prefix.
# Variables: SOURCE_DIR, WORK (removed and made again), VERSION, GENERATOR, CXX.
set(bindir lib/zelvora/bin)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF
    -DCMAKE_INSTALL_BINDIR=${bindir}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring with a deep bin directory failed (${status}):\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target zelpc --parallel 4
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building zelpc failed (${status}):\n${out}")
endif()

file(WRITE ${WORK}/script.txt "line dir zeltsr.exe\nscreen\n")
execute_process(COMMAND ${WORK}/build/${bindir}/zelpc --workdir ${WORK}/work --script ${WORK}/script.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "ZELTSR   EXE")
  message(FATAL_ERROR "the build tree's zelpc did not run (${status}):\n${err}\n${out}")
endif()
if(NOT IS_DIRECTORY ${WORK}/build/share/zelvora/dist/ZELVORA)
  message(FATAL_ERROR "the build tree's copy of the disk is not at share/zelvora/dist")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${WORK}/build -DWORK=${WORK}/installed
    -DVERSION=${VERSION} -DBINDIR=${bindir} -P ${CMAKE_CURRENT_LIST_DIR}/installed_zelpc.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed zelpc failed:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
