# Installation: `cmake --install` lays the program folder out under <prefix>/lib/scribo/ exactly as
# the build lays it out under build/bin/, and adds what a desktop program needs around it (see
# dist/). Components say what ships with the two functions below; a test compares the installed
# program folder with the built one, so a forgotten file shows up.
set(SCRIBO_INSTALL_PROGRAM_DIR "lib/scribo" CACHE STRING "Program folder, relative to the install prefix")

# The sub-folder of the program folder that a built file sits in ("" for the folder itself).
function(scribo_program_subfolder path out)
  file(RELATIVE_PATH relative ${SCRIBO_PROGRAM_DIR} ${path})
  if(relative STREQUAL "" OR relative STREQUAL ".")
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} "/${relative}" PARENT_SCOPE)
  endif()
endfunction()

# scribo_install_programs(target ...): installs each executable or library that exists in this
# build into the same place of the installed program folder as in the built one. Targets that do
# not exist (yet) are skipped, so the list can name programs still being written.
function(scribo_install_programs)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    else()
      get_target_property(folder ${target} LIBRARY_OUTPUT_DIRECTORY)
    endif()
    if(NOT folder)
      set(folder ${SCRIBO_PROGRAM_DIR})
    endif()
    scribo_program_subfolder(${folder} sub)
    install(TARGETS ${target}
      RUNTIME DESTINATION ${SCRIBO_INSTALL_PROGRAM_DIR}${sub}
      LIBRARY DESTINATION ${SCRIBO_INSTALL_PROGRAM_DIR}${sub}
      NAMELINK_SKIP)
  endforeach()
endfunction()

# scribo_install_data(file ...): installs files that the build put into the program folder
# (generated or copied) at the same place of the installed one.
function(scribo_install_data)
  foreach(file IN LISTS ARGN)
    get_filename_component(folder ${file} DIRECTORY)
    scribo_program_subfolder(${folder} sub)
    install(FILES ${file} DESTINATION ${SCRIBO_INSTALL_PROGRAM_DIR}${sub})
  endforeach()
endfunction()
