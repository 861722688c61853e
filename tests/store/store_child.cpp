// A game-like process for the crash test: opens the store in the folder given, prints
// "open <Score>" (or "damaged <Score>" when the open had to move a file aside), then adds 1 to
// "Score" every frame and prints each value once its frame's commit has returned.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/progress_keys.h"
#include "platform/store/progress_service.h"

namespace {

void say(const std::string& line) {
  const std::string text = line + "\n";
  // One write per line, unbuffered: whatever the kill interrupts, a line read was sent whole.
  if (::write(1, text.data(), text.size()) < 0) _exit(4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: store_child DATA_DIR\n");
    return 2;
  }
  bolt::Engine engine;
  engine.log().echo = false;
  auto store = bolt::store::installProgressStore(engine, argv[1], {});
  if (!store) {
    say("error " + store.error());
    return 3;
  }
  bool damaged = false;
  for (const std::string& line : engine.log().lines()) damaged = damaged || line.find("is damaged") != std::string::npos;
  say((damaged ? "damaged " : "open ") + std::to_string(bolt::base::keys::Score.get()));
  // Bounded, in case the test that should kill it dies first.
  for (int frame = 0; frame < 100000; ++frame) {
    const int32_t value = bolt::base::keys::Score.add(1);
    engine.frame(1.0f / 60);
    if ((*store)->pendingCount() == 0) say(std::to_string(value));
  }
  return 0;
}
