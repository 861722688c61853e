/*
 * Parses the command line, then exits with the code parsing gave or runs the game.
 */
#include <variant>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  auto parsed = bolt::app::parseCommandLine(argc, argv);
  if (auto* exit = std::get_if<bolt::app::ParseExit>(&parsed)) return exit->code;
  return bolt::app::run(std::get<bolt::app::Options>(parsed));
}
