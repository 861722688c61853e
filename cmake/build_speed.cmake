# What keeps a clean build of every configuration short (docs/build.md has the figures).

# Unity batches: a file's compile time goes mostly to the headers and templates it shares with
# its neighbours, so eight files compiled as one cost little more than one of them. Folders
# switch it on with set(CMAKE_UNITY_BUILD ${BOLT_UNITY}) before their targets; a file that
# cannot share a batch is marked with SKIP_UNITY_BUILD_INCLUSION where it is listed.
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# lld links the test executables in a fraction of ld.bfd's time (scripts/setup installs it).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld BOLT_HAVE_LLD)
if(BOLT_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The headers nearly every game file starts with; precompiled once per target they spare each
# file their parsing.
set(BOLT_PRECOMPILED_HEADERS
  <algorithm> <functional> <memory> <optional> <string> <string_view> <unordered_map> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
  [["platform/core/component.h"]] [["platform/core/engine.h"]] [["platform/core/object.h"]]
  [["platform/core/registry.h"]])

# A precompiled header pays for itself from about this many files compiled on their own.
set(BOLT_PRECOMPILE_MIN_SOURCES 8)

function(_bolt_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _bolt_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether a target builds on bolt_core, directly or through the libraries it links.
function(_bolt_uses_core target out)
  set(todo ${target})
  set(seen "")
  while(todo)
    list(POP_FRONT todo t)
    if(t STREQUAL "bolt_core")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS links interface)
      if(TARGET ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives each engine-based target that compiles file by file (outside unity batches) and has
# enough files a precompiled header of its own. Its own, because a shared one is only valid for
# targets with exactly the same macros, and SDL's flags (_REENTRANT ...) differ between targets.
# Called once, at the end of the top-level CMakeLists, so that it sees targets defined anywhere;
# a target opts out with the DISABLE_PRECOMPILE_HEADERS property.
function(bolt_precompile_file_by_file_targets)
  _bolt_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(unity ${t} UNITY_BUILD)
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(disabled ${t} DISABLE_PRECOMPILE_HEADERS)
    if(unity OR own OR disabled)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS BOLT_PRECOMPILE_MIN_SOURCES)
      continue()
    endif()
    _bolt_uses_core(${t} uses_core)
    if(uses_core)
      target_precompile_headers(${t} PRIVATE ${BOLT_PRECOMPILED_HEADERS})
    endif()
  endforeach()
endfunction()
