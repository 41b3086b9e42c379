#pragma once
// The document commands: new (1), open (2), save (3), calibration (9), underlay tilt (10), drawing
// information (11), PDF resolution (65), underlay quarter turns (74, 75); file deletion (8),
// underlay reload (54) and drawing copy (55); Ctrl+click snapping onto underlay pictures.
#include "document/files/FileCommands.h"
#include "document/lifecycle/LifecycleCommands.h"
#include "document/underlay/picture/UnderlayPicture.h"
#include "engine/cmd/PictureSnap.h"

namespace document {

inline void RegisterCommands(cmd::CommandTable& table) {
  registerLifecycleCommands(table);
  registerFileCommands(table);
  cmd::setPictureSnap(snapToPictureWalls);
}

}  // namespace document
