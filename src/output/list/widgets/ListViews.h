#pragma once
// Qt view of the measurement list window.
namespace output {

void registerListViews();

}  // namespace output
