#pragma once
// The export command (5): asks for a file name and a format in "外部出力" and writes the visible
// layers of the plan view as DXF, Jw_cad (.JWC) or SXF (.SFC).
#include <string>
#include <vector>

#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "output/export/ExportDialog.h"

namespace cad {
class Document;
}

namespace output {

inline constexpr int16_t kCmdExport = 5;
inline constexpr const char* kPromptExport = "出力するフォーマットを選んでOKボタンを押してください。";
inline constexpr const char* kExportDone = "ファイルへの出力が完了しました。";
inline constexpr const char* kExportTitle = "外部出力";
inline constexpr const char* kExportChanged = "出力形式に合わせて次の点を変更しました:";

// The names of the visible layers in layer order (unnamed layers have no name to give).
std::vector<std::string> visibleLayerNames(const cad::Document& doc);

// Writes the visible layers of the document to `path` in the format. The file appears whole or
// not at all; false with the reason in `error`. What the format changed goes to `warnings`.
bool writeExport(cad::Document& doc, const std::string& path, ExportFormat format, std::string& error,
                 std::vector<std::string>* warnings = nullptr);

class clsCmdExport : public cmd::InstantCommand {
 public:
  clsCmdExport();
  bool Execute(cmd::ViewWindowModel& form) override;
};

void registerExportCommand(cmd::CommandTable& table);

}  // namespace output
