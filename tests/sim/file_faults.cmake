# The simulator against hostile files: FIFOs and devices in place of its
# inputs, inputs without end, and outputs that lead out of its folder or onto
# something that is not a regular file. Each case must end at once with
# status 2 and a message naming the file or line (quoting no more than the
# start of a huge word), and leave what was there.
#   cmake -DTOOL=... -DOUT=dir -P file_faults.cmake
cmake_policy(SET CMP0007 NEW)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/out ${OUT}/elsewhere)
execute_process(COMMAND mkfifo ${OUT}/fifo.sim ${OUT}/fifo.csv ${OUT}/out/pipe.png ${OUT}/out/sheet-pipe.png
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
file(WRITE ${OUT}/victim.txt "keep me\n")
file(CREATE_LINK ${OUT}/victim.txt ${OUT}/out/link.png SYMBOLIC)
file(CREATE_LINK ${OUT}/elsewhere ${OUT}/out/away SYMBOLIC)
string(REPEAT "# a scenario without end\n" 50000 huge)
file(WRITE ${OUT}/huge.sim "${huge}")
string(REPEAT "9" 100000 long_word)

# name | scenario text (empty: the file named in the message's place) | scenario file | message
set(cases
  "fifo_scenario||${OUT}/fifo.sim|fifo.sim: not a regular file"
  "device_scenario||/dev/zero|/dev/zero: not a regular file"
  "huge_scenario||${OUT}/huge.sim|huge.sim: too large \\(limit 1 MiB\\)"
  "fifo_trace|start\ntrace fifo.csv\n|trace.sim|trace.sim:2: trace: .*fifo.csv: not a regular file"
  "device_trace|start\ntrace /dev/zero\n|trace.sim|trace.sim:2: trace: /dev/zero: not a regular file"
  "up_and_out|start\nscreenshot ../../x.png\n|out.sim|out.sim:2: '../../x.png' is not inside the output folder"
  "absolute|start\nscreenshot ${OUT}/x.png\n|out.sim|out.sim:2: '.*x.png' is not inside the output folder"
  "through_a_link|start\nscreenshot away/x.png\n|out.sim|out.sim:2: 'away/x.png' is not inside the output folder"
  "onto_a_link|start\nscreenshot link.png\n|out.sim|out.sim:2: cannot write PNG .*link.png: not a regular file, left as it is"
  "onto_a_fifo|start\nscreenshot pipe.png\n|out.sim|out.sim:2: cannot write PNG .*pipe.png: not a regular file, left as it is"
  "huge_word|wait ${long_word}s\n|word.sim|word.sim:1: '9999999999999999999999999999999999999999'... \\(100001 characters\\) is not a duration"
  "sheet_onto_a_fifo|start\nsheet sheet-pipe.png every 1s\nwait 3s\n|out.sim|out.sim:2: cannot write PNG .*sheet-pipe.png: not a regular file"
)
set(failed "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 text)
  list(GET fields 2 scenario)
  list(GET fields 3 message)
  if(text)
    string(REPLACE "\\n" "\n" text "${text}")
    set(scenario ${OUT}/${scenario})
    file(WRITE ${scenario} "${text}")
  endif()
  # A hang is the fault under test, so it must fail the case, not the run.
  execute_process(COMMAND ${TOOL} --quiet --out ${OUT}/out ${scenario} TIMEOUT 30
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status STREQUAL "2" OR NOT err MATCHES "${message}")
    string(APPEND failed "${name}: status ${status}, stderr: ${err}\n  expected status 2 and '${message}'\n")
  endif()
endforeach()

file(READ ${OUT}/victim.txt victim)
if(NOT victim STREQUAL "keep me\n" OR NOT IS_SYMLINK ${OUT}/out/link.png)
  string(APPEND failed "the file behind out/link.png was written or the link replaced\n")
endif()
file(GLOB strays ${OUT}/elsewhere/* ${OUT}/x.png ${OUT}/out/.*.tmp)
if(strays)
  string(APPEND failed "files written outside the output folder or left behind: ${strays}\n")
endif()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
