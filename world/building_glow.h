#pragma once
// building_glow: a building that blackens and blasts after enough blows, or one rocket.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace bolt::render {
class MeshRenderer;
}

namespace bolt::world {

/// Every 30th hit of the hero's attack collider ("E_Plane"), or any "missile", blasts it: the
/// blast effect below it, every material black for 3 s, and the count starts again.
class building_glow : public Component {
 public:
  static constexpr int kHitsToBlast = 30;

  TemplateRef Blast_particles;
  MaterialRef blackMaterial;
  int buidling_down = 0;
  int count = 0;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  struct Dressed {
    CompRef<render::MeshRenderer> renderer;
    std::vector<MaterialRef> materials;
  };
  void blast();
  void takeHit(Object& attack);
  Sequence restoreMaterials();
  std::vector<Dressed> dressed_;
  SequenceHandle restoring_;
};

}  // namespace bolt::world
