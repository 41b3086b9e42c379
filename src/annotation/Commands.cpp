/*
 * Registers the comment and label-size commands and, when the room data edit dialog is built in,
 * hands it two choosers that open this subsystem's palette and hatch dialogs.
 */
#include "annotation/Commands.h"

#include "annotation/ColorDialog.h"
#include "annotation/RoomHatchInfoDialog.h"
#include "annotation/comments/StringCommands.h"
#include "annotation/comments/StringSize.h"

#if __has_include("area/edit/RoomDataEditDialog.h")
#include "area/edit/RoomDataEditDialog.h"
#define NORV_HAS_ROOM_DIALOG 1
#endif

namespace annotation {

void registerAnnotationCommands(cmd::CommandTable& table) {
  registerStringCommands(table);
  registerStringSizeCommand(table);
#ifdef NORV_HAS_ROOM_DIALOG
  // Compiled only when the room dialog header exists; otherwise no choosers are set here.
  area::setRoomDialogChoosers(
      [](const cad::Document& palette, int16_t& color, ui::UiPort& ui) { return chooseColor(palette, color, ui); },
      [](int16_t& angle, int16_t& scaleCode, std::string& name, ui::UiPort& ui) {
        // The room dialog passes no frame width, so it enters as 0 and the frame the dialog
        // returns is dropped.
        HatchValues v{angle, 0, scaleCode, name};
        if (!chooseHatch(v, ui)) return false;
        // Values are written back only after OK, so the caller keeps its own on cancel.
        angle = v.angle, scaleCode = v.scaleCode, name = v.name;
        return true;
      });
#endif
}

}  // namespace annotation
