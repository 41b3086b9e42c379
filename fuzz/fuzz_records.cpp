// libFuzzer entry point for the record readers: any user data of a group element must be read
// as a record or refused, never read past its end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/Document.h"
#include "document/records/PackedRecords.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static cad::Document* doc = [] {
    auto* d = new cad::Document;
    d->SetCurrentGroup("_R1");
    d->AddLine(0, 0, 1, 1);
    d->SetCurrentGroup("");
    return d;
  }();
  int32_t g = doc->GroupElement("_R1");
  doc->setUserData(g, std::vector<uint8_t>(data, data + size));
  document::RoomRecord room;
  document::GatherRecord gather;
  document::FitsRecord fits;
  document::DepthRecord depth;
  document::SpotRecord spot;
  document::LengthRecord length;
  (void)document::IO_GetRoomData(*doc, g, room);
  (void)document::IO_GetGatherData(*doc, g, gather);
  (void)document::IO_GetFitsData(*doc, g, fits);
  (void)document::IO_GetDepthData(*doc, g, depth);
  (void)document::IO_GetSpotData(*doc, g, spot);
  (void)document::IO_GetLengthData(*doc, g, length);
  doc->Compress();  // keep the undo history from growing over the run
  return 0;
}
