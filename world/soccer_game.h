#pragma once
// SoccerGame: the goal that counts the ball, speeds up its goalie and sends the ball back.
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt::world {

/// Sits on the goal, whose trigger volume hears the ball. A point raises the goalie's clip
/// speed by 1 and writes the score on the board; the ball then fades out and drops back
/// above its start. A ball that rolls beyond `maxDistance` is fetched back the same way,
/// without a point. While a reset runs, goals and the distance watch are ignored.
class SoccerGame : public Component {
 public:
  int score = 0;
  ObjectRef goalie;      ///< "SoccerGoalie", with a clip player
  ObjectRef scoreboard;  ///< "ScoreText", a UI text or a text in the world
  ObjectRef ball;        ///< "SoccerBall": body, collider, mesh renderer, particles
  float maxDistance = 100;
  Vec3 spawn{0};
  bool resettingBall = false;

  void start() override;
  void onTriggerEnter(Component& other) override;

  static void reflect();

 private:
  void findParts();
  Sequence distanceWatch();
  Sequence resetBall();
  void scorePoint();
  void showScore();
};

}  // namespace bolt::world
