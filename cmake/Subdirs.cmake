# Adds every direct subfolder of the current source folder that has a CMakeLists.txt,
# so each area of the program owns its own build file.
macro(zvt_add_subdirectories)
  file(GLOB _zvt_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _zvt_children)
  foreach(_zvt_child IN LISTS _zvt_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_zvt_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_zvt_child}/CMakeLists.txt)
      add_subdirectory(${_zvt_child})
    endif()
  endforeach()
endmacro()
