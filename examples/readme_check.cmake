# The README shows some files whole: each must appear in it verbatim, so
# that what a reader copies is what the tests build and run. And every
# relative link of the README and of the pages in LINKED leads to a file that
# exists, and every anchor to a heading of that file.
#
#   cmake -DREADME=README.md -DFILES="a,b" -P readme_check.cmake
#   cmake -DREADME=README.md -DLINKED="docs/a.md,docs/b.md" -P readme_check.cmake

cmake_policy(VERSION 3.25)

file(READ ${README} readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "," ";" files "${FILES}")
foreach(path IN LISTS files)
  file(READ ${path} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(FIND "${readme}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${README} does not show ${path} as it is")
  endif()
endforeach()

# The anchor a heading gets: lower case, spaces to dashes, punctuation dropped.
function(heading_anchors page out)
  file(STRINGS ${page} headings REGEX "^#+ ")
  set(anchors "")
  foreach(heading IN LISTS headings)
    string(REGEX REPLACE "^#+ +" "" heading "${heading}")
    string(TOLOWER "${heading}" heading)
    string(REGEX REPLACE "[^a-z0-9 _-]" "" heading "${heading}")
    string(REPLACE " " "-" heading "${heading}")
    list(APPEND anchors "${heading}")
  endforeach()
  set(${out} "${anchors}" PARENT_SCOPE)
endfunction()

if(DEFINED LINKED)
  string(REPLACE "," ";" pages "${LINKED}")
  foreach(page IN ITEMS ${README} ${pages})
    get_filename_component(page ${page} ABSOLUTE)
    file(READ ${page} text)
    get_filename_component(dir ${page} DIRECTORY)
    string(REGEX MATCHALL "\\]\\([^)]+\\)" links "${text}")
    # Stripped of their brackets at once: CMake reads a list element with an
    # open bracket in it as running on to the matching one.
    string(REGEX REPLACE "\\]\\(([^)]+)\\)" "\\1" targets "${links}")
    foreach(target IN LISTS targets)
      if(target MATCHES "^[a-z]+:")
        continue()
      endif()
      string(REGEX REPLACE "#.*$" "" file "${target}")
      string(REGEX MATCH "#.*$" anchor "${target}")
      if(file STREQUAL "")
        set(file ${page})
      else()
        set(file ${dir}/${file})
      endif()
      if(NOT EXISTS ${file})
        message(FATAL_ERROR "${page}: the link ${target} leads nowhere")
      endif()
      if(NOT anchor STREQUAL "")
        string(SUBSTRING "${anchor}" 1 -1 anchor)
        heading_anchors(${file} anchors)
        if(NOT anchor IN_LIST anchors)
          message(FATAL_ERROR "${page}: ${file} has no heading for #${anchor}")
        endif()
      endif()
    endforeach()
  endforeach()
endif()
