#pragma once
// The UI component types and records, registered by name for scene files and the driver.

namespace bolt::ui {

void registerUiTypes();

}  // namespace bolt::ui
