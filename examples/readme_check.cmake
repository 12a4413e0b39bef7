# The README shows some files whole: each must appear in it verbatim, so
# that what a reader copies is what the tests build and run. And every
# relative link of the README and of the pages in LINKED leads to a file that
# exists, and every anchor to a heading of that file.
#
#   cmake -DREADME=README.md -DFILES="a,b" -P readme_check.cmake
#   cmake -DREADME=README.md -DLINKED="docs/a.md,docs/b.md" -P readme_check.cmake
#
# And the README's `apt-get install` line names exactly the packages of one
# section of the package list (.ci/packages), so the two cannot drift:
#
#   cmake -DREADME=README.md -DPACKAGES=.ci/packages -DSECTION=base -P readme_check.cmake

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

if(DEFINED PACKAGES)
  file(STRINGS ${PACKAGES} lines)
  set(inside FALSE)
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line MATCHES "^\\[(.*)\\]$")
      if(CMAKE_MATCH_1 STREQUAL SECTION)
        set(inside TRUE)
      else()
        set(inside FALSE)
      endif()
    elseif(inside AND NOT line STREQUAL "")
      list(APPEND names ${line})
    endif()
  endforeach()
  if(names STREQUAL "")
    message(FATAL_ERROR "${PACKAGES} has no section [${SECTION}]")
  endif()
  list(JOIN names " " names)
  set(command "apt-get install --no-install-recommends ${names}\n")
  string(FIND "${readme}" "${command}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${README} does not show the [${SECTION}] packages of ${PACKAGES} "
                        "as its install line: ${command}")
  endif()
endif()
