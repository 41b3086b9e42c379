/*
 * Builds, fills and reads the room-information fields and the finish-row list that the takeoff
 * dialog and the finish change dialog share, all through a DialogModel addressed by field name.
 * addRoomFields creates the six room fields. showRoomType dereferences the fields it looks up
 * without a check, so it expects those fields to exist. readRoomFields reads back only floor,
 * name, ceiling and skirting, so room number and count are shown but never read.
 */
#include "finish/TakeoffDialogParts.h"

#include "finish/TakeoffFile.h"

namespace finish {

std::vector<std::string> finishRowTexts(const std::vector<FinishRow>& rows) {
  std::vector<std::string> out;
  for (const FinishRow& r : rows) out.push_back(finishRowText(r));
  return out;
}

// An exact match wins first. Otherwise the text before the first tab is compared: for items
// {"0600\t床…"} and value "0600", index 0 is returned and value becomes "0600\t床…". An entry
// without a tab compares whole, which the first loop has already tried.
int findFinishRow(const std::vector<std::string>& items, std::string& value) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == value) return int(i);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].substr(0, items[i].find('\t')) == value) {
      value = items[i];
      return int(i);
    }
  return -1;
}

void addRoomFields(ui::DialogModel& d) {
  d.addField({"imtStair", "階", ui::FieldKind::Text});
  d.addField({"imnRoomNo", "部屋№", ui::FieldKind::Number});
  d.addField({"imtRoom", "部屋名", ui::FieldKind::Text});
  d.addField({"imnCeiling", "階高", ui::FieldKind::Number});
  d.addField({"imnWood", "巾木高さ", ui::FieldKind::Number});
  d.addField({"imnCount", "個所", ui::FieldKind::Number});
}

void showRoomType(ui::DialogModel& d, int roomType) {
  const bool misc = roomType == kRoomTypeMisc;
  d.field("imtRoom")->caption = misc ? "雑領域名称" : roomType != kRoomTypeRoom ? "外部名称" : "面積名称";
  d.field("imnRoomNo")->caption = roomType == kRoomTypeRoom ? "面積№" : "№";
  d.setVisible("imtStair", !misc);
  d.setVisible("cmbGather", !misc);
}

void showRoomFields(ui::DialogModel& d, const GatherRoomFields& r) {
  d.setValue("imtStair", r.stair);
  d.setValue("imnRoomNo", std::to_string(r.roomNo));
  d.setValue("imtRoom", r.name);
  d.setValue("imnCeiling", shortestNumber(r.ceiling));
  d.setValue("imnWood", shortestNumber(r.wood));
  d.setValue("imnCount", std::to_string(r.count));
}

void readRoomFields(const ui::DialogModel& d, GatherRoomFields& r) {
  r.stair = d.value("imtStair");
  r.name = d.value("imtRoom");
  r.ceiling = d.doubleValue("imnCeiling");
  r.wood = d.doubleValue("imnWood");
}

void listParts(ui::DialogModel& d, const std::vector<FinishPart>& parts) {
  std::vector<std::string> names;
  for (const FinishPart& p : parts) names.push_back(p.name);
  d.field("cmbGather")->items = names;
}

}  // namespace finish
