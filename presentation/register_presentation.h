#pragma once
// Registers the presentation components: the intro camera and the scene effects.

namespace bolt::presentation {

void registerPresentationTypes();

}  // namespace bolt::presentation
