#pragma once
// Dialogue_Box and Dialogue_Box_1: the question-and-answer speech boxes of the level intro.
#include "base/level_rules.h"
#include "platform/core/component.h"

namespace bolt::flow {

/// On the levels of its rule, shows `Question` 5 s, then `Answer` 5 s (scaled time); elsewhere
/// nothing. Each frame a set `Check_Box` (the cut-scene skip sets it) hides both and is cleared;
/// the timed sequence goes on, so a skip during the question still shows the answer later.
/// `Check_Box` is one flag per class, cleared when a box starts.
template <class Self>
class SpeechBox : public Component {
 public:
  ObjectRef Question, Answer;
  static inline bool Check_Box = false;

  void start() override;
  void update() override;

 protected:
  static void reflectAs(const char* name);

 private:
  Sequence speak();
};

class Dialogue_Box : public SpeechBox<Dialogue_Box> {
 public:
  static constexpr const base::LevelRule& rule = base::rules::QuestionBox;
  static void reflect() { reflectAs("Dialogue_Box"); }
};

class Dialogue_Box_1 : public SpeechBox<Dialogue_Box_1> {
 public:
  static constexpr const base::LevelRule& rule = base::rules::SecondQuestionBox;
  static void reflect() { reflectAs("Dialogue_Box_1"); }
};

}  // namespace bolt::flow
