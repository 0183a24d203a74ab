# Installs this build into a fresh prefix and runs the installed zelpc from there: it finds the
# distribution disk beside itself, not in the build tree.
# Variables: BUILD_DIR, WORK (removed and made again), VERSION, BINDIR (the build's
# CMAKE_INSTALL_BINDIR).
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/prefix
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}")
endif()

set(zelpc ${WORK}/prefix/${BINDIR}/zelpc)
file(WRITE ${WORK}/script.txt "line dir zeltsr.exe\nscreen\n")
execute_process(COMMAND ${zelpc} --workdir ${WORK}/work --script ${WORK}/script.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "A:\\\\ZELVORA>dir zeltsr.exe\n.*ZELTSR   EXE")
  message(FATAL_ERROR "the installed zelpc did not run (${status}):\n${err}\n${out}")
endif()

execute_process(COMMAND ${zelpc} --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "zelpc ${VERSION}\n")
  message(FATAL_ERROR "zelpc --version (${status}) printed: ${out}")
endif()
# Without the prefix's disk it has none: it does not fall back on the build or source tree.
file(RENAME ${WORK}/prefix/share/zelvora/dist ${WORK}/dist-away)
execute_process(COMMAND ${zelpc} --workdir ${WORK}/fresh --script ${WORK}/script.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "distribution disk ${WORK}/prefix/share/zelvora/dist is missing" at)
if(status EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "without its disk the installed zelpc gave (${status}):\n${err}\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
