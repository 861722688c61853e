// content_check [CONTENT_DIR]: loads every content file as the game would and lists what is
// wrong, one line per problem; exits 1 when anything is.
#include <cstdio>
#include <exception>

#include "app/register_types.h"
#include "tools/content_checker.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: content_check [CONTENT_DIR]   (default: %s)\n", BOLT_CONTENT_DIR);
    return 2;
  }
  try {
    bolt::app::registerAllTypes();
    const bolt::tools::ContentReport report = bolt::tools::checkContent(argc == 2 ? argv[1] : BOLT_CONTENT_DIR);
    for (const std::string& p : report.problems) std::printf("%s\n", p.c_str());
    if (report.problems.empty()) {
      std::printf("content_check: %d files, OK\n", report.files);
      return 0;
    }
    std::printf("content_check: %d files, %zu problem(s)\n", report.files, report.problems.size());
  } catch (const std::exception& e) {
    std::printf("content_check: %s\n", e.what());
  }
  return 1;
}
