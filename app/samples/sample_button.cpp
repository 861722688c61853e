#include "app/samples/sample_button.h"

#include <fmt/format.h>

#include "app/samples/sample_counter.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"

namespace bolt::app {

void SampleButton::Press() {
  ++presses;
  ++totalPresses;
  // A removed or unset counter reads as null: the press still counts here.
  if (Object* o = counter.get())
    if (auto* c = o->get<SampleCounter>()) c->count += 1;
}

void SampleButton::Add(int n) { presses += n; }

void SampleButton::Link(Object* counterObject) { counter = counterObject ? counterObject->ref() : ObjectRef{}; }

std::string SampleButton::Describe() const {
  return fmt::format("pressed {} time{}", presses, presses == 1 ? "" : "s");
}

Object* SampleButton::Spark() {
  // The seeded random service keeps sparks where they were in a rerun with the same seed.
  const Vec3 at = object().position() + engine().random().insideUnitSphere() * 0.5f;
  Object* copy = data::spawn(engine(), spark, at, object().rotation());
  if (!copy) return nullptr;  // spawn logged why
  engine().destroyAfter(copy, sparkLife);
  lastSpark = copy->ref();
  return copy;
}

void SampleButton::ResetTotal() { totalPresses = 0; }

void SampleButton::reflect() {
  Registry::get()
      .type<SampleButton>("SampleButton")
      .field("label", &SampleButton::label)
      .field("presses", &SampleButton::presses)
      .field("counter", &SampleButton::counter)
      .field("spark", &SampleButton::spark)
      .field("sparkLife", &SampleButton::sparkLife)
      .field("lastSpark", &SampleButton::lastSpark)
      .op("Press", &SampleButton::Press)
      .op("Add", &SampleButton::Add)
      .op("Link", &SampleButton::Link)
      .op("Describe", &SampleButton::Describe)
      .op("Spark", &SampleButton::Spark)
      .staticField("totalPresses", &SampleButton::totalPresses)
      .staticOp("ResetTotal", &SampleButton::ResetTotal);
}

}  // namespace bolt::app
