#include "document/files/FileDelete.h"

#include <filesystem>

#include "document/files/DrawingFiles.h"
#include "document/files/FileChooser.h"
#include "document/lifecycle/OpenDrawing.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace fs = std::filesystem;

namespace {

// The name up to its last "." (the whole name when it has none).
std::string stem(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string deleteQuestion(const std::vector<std::string>& names) {
  std::string q;
  for (const std::string& n : names) q += n + "\r\n";
  return q + "\r\n以上のファイルを削除します｡\r\nよろしいですか?";
}

bool clsCmdFileDelete::Execute(cmd::ViewWindowModel&) {
  const OpenDrawing& od = openDrawing();
  ui::FileRequest req;
  req.title = "削除ファイル選択";
  req.filter = "図面ファイル(*.FDR) (*.fdr *.FDR)";
  req.directory = od.folder;
  auto chosen = chooseFiles(req);
  if (!chosen) return true;

  // Only existing files are deleted; the open drawing's file stays with a word why.
  std::vector<std::string> paths, names;
  for (const std::string& p : *chosen) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) {
      ui::MsgBox(p + " 指定したファイルは存在しません", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
      continue;
    }
    if (!od.fileName.empty() && samePath(p, od.path())) {
      ui::MsgBox(fileNameOf(p) + " は現在開いている図面のため削除できません。", ui::Buttons::Ok, {},
                 ui::Icon::Exclamation);
      continue;
    }
    paths.push_back(p);
    names.push_back(fileNameOf(p));
  }
  if (paths.empty()) return true;
  if (ui::MsgBox(deleteQuestion(names), ui::Buttons::OkCancel, {}, ui::Icon::Question) != ui::Answer::Ok) return true;

  std::string failures;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::error_code ec;
    if (!fs::remove(paths[i], ec) || ec) {
      failures += names[i] + "\r\n";
      continue;
    }
    // Exactly the drawing's own data file: "TAVDataplan.dat" belongs to another drawing than "Plan.FDR".
    const std::string data = folderOf(paths[i]) + takeoffDataFileName(stem(names[i]));
    if (fs::is_regular_file(data, ec) && (!fs::remove(data, ec) || ec)) failures += fileNameOf(data) + "\r\n";
  }
  if (!failures.empty())
    ui::MsgBox("次のファイルを削除できませんでした。\r\n" + failures, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  return true;
}

}  // namespace document
