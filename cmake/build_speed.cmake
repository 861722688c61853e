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
