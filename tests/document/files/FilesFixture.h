#pragma once
// The lifecycle shell with the file commands, and a saved drawing "1F.FDR" with three rooms in a
// project folder of its own.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/files/FileCommands.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/records/RoomRecord.h"
#include "engine/layers/UserAreaKeys.h"
#include "finish/RoomBuilder.h"
#include "document/lifecycle/LifecycleFixture.h"

struct FilesFixture : LifecycleFixture {
  void registerCommands(cmd::CommandTable& table) override {
    LifecycleFixture::registerCommands(table);
    document::registerFileCommands(table);
  }

  std::string read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The floors of the rooms _R1.._R3 of a document.
  static std::vector<std::string> floors(const cad::Document& doc) {
    std::vector<std::string> out;
    for (const char* g : {"_R1", "_R2", "_R3"}) {
      document::RoomRecord r;
      document::IO_GetRoomData(doc, doc.GroupElement(g), r);
      out.push_back(r.cStair);
    }
    return out;
  }

  // Rooms on 1F, GG (outside the floors) and 3F in a drawing saved as work/1F.FDR.
  void savedDrawing() {
    ASSERT_TRUE(document::IO_InitFileLoad(form()));
    testroom::addRoom(form().CBView, "_R1", testroom::rect(0, 0, 3600, 2400), testroom::record(1, "1F", "会議室", 8.64));
    testroom::addRoom(form().CBView, "_R2", testroom::rect(4000, 0, 1000, 1000), testroom::record(2, "GG", "外部", 1));
    testroom::addRoom(form().CBView, "_R3", testroom::rect(0, 3000, 2000, 2000), testroom::record(3, "3F", "倉庫", 4));
    plan().SetUserAreaStr(engine::ua::FDR_SYSTEM_FILENAME, "1F");
    auto& od = document::openDrawing();
    od.folder = work.file("");
    od.fileName = "1F.FDR";
    ASSERT_TRUE(plan().SaveFile(od.path()));
    form().UpdateElmInfo();
  }
};
