#pragma once
// Registration of the engine samples (app/samples).

namespace bolt::app {

/// Registers SampleCounter, SampleTicker and SampleButton.
void registerSampleTypes();

}  // namespace bolt::app
