// Fuzzes the automation driver's command lines: every line of the input, whatever its bytes,
// gets exactly one answer, a one-line JSON object that says whether it went well, and the
// driver answers the next line after it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/driver/driver.h"
#include "platform/core/engine.h"
#include "tests/support/game_services.h"

namespace {

void checkAnswer(const std::string& answer) {
  if (answer.find('\n') != std::string::npos) std::abort();
  const bolt::data::Json j = bolt::data::Json::parse(answer, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("ok") || !j["ok"].is_boolean()) std::abort();
  if (!j["ok"].get<bool>() && !j.contains("error")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bolt::Engine engine;
  engine.log().echo = false;
  bolt::test::GameServices services(engine);
  bolt::app::Driver driver(engine, 1.0f / 60.0f);
  engine.create("Counter");
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty() && !driver.quitRequested()) {
    const std::size_t end = rest.find('\n');
    checkAnswer(driver.answerLine(rest.substr(0, end)));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return 0;
}
