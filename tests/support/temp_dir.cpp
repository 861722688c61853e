/*
 * Gives each TempDir its own folder through mkdtemp.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace bolt::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "boltcity-test-XXXXXX").string();
  // Replaces the X's in place, so pattern holds the real name only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace bolt::test
