/*
 * Turns a typed save name into the file it writes, refuses names that cannot be written, and asks
 * before replacing; it also gathers several chosen files. chooseSavePath loops through the port's
 * dialog, finalSaveName, saveNameProblem, the request's accept and confirmReplace. Any refusal
 * reopens the dialog in the folder of the name just refused. The multi-file chooser and its usable
 * test sit in one function-local static, written by setMultiFileChooser and read by chooseFiles.
 */
#include "document/files/FileChooser.h"

#include <filesystem>

#include "cad/FileExtension.h"
#include "document/lifecycle/DrawingFiles.h"
#include "document/lifecycle/OpenDrawing.h"

namespace document {

namespace {

struct Installed {
  MultiFileChooser chooser;
  std::function<bool()> usable;
};

Installed& installed() {
  static Installed i;
  return i;
}

constexpr size_t kNameMax = 255;  // bytes of one file name

}  // namespace

std::string finalSaveName(const std::string& typed, const std::vector<std::string>& extensions) {
  std::string path = typed;
  const std::string ext = cad::fileExtension(fileNameOf(path));
  bool known = false;
  for (const std::string& e : extensions)
    if (cad::fileExtension("x" + e) == ext) known = true;
  // A name whose file part is empty gets no extension, so saveNameProblem still reports it as
  // empty.
  if (!known && !extensions.empty() && !fileNameOf(path).empty()) path += extensions.front();
  return matchTypedPath(path);
}

std::string saveNameProblem(const std::string& path) {
  const std::string name = fileNameOf(path);
  if (name.empty()) return "ファイル名を入力してください。";
  if (name.size() > kNameMax)
    return name + "\nファイル名が長すぎます。拡張子を含めて" + std::to_string(kNameMax) + "バイトまでです。";
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return path + "\nフォルダーと同じ名前では保存できません。";
  return {};
}

bool confirmReplace(const std::string& path, ui::UiPort& ui, const std::string& title) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  return ui.message({path + "\n" + kReplaceQuestion, title, ui::Buttons::OkCancel, ui::Icon::Question, 0}) ==
         ui::Answer::Ok;
}

std::optional<std::string> chooseSavePath(SaveRequest r) {
  r.file.save = true;
  for (;;) {
    const auto typed = ui::port().file(r.file);
    if (!typed) return std::nullopt;
    const std::string path = finalSaveName(*typed, r.extensions);
    r.file.directory = folderOf(path);
    r.file.fileName.clear();
    if (const std::string problem = saveNameProblem(path); !problem.empty()) {
      ui::MsgBox(problem, ui::Buttons::Ok, r.title, ui::Icon::Exclamation);
      continue;
    }
    if (r.accept && !r.accept(path)) continue;
    if (!(r.replacesOwn && r.replacesOwn(path)) && !confirmReplace(path, ui::port(), r.title)) continue;
    return path;
  }
}

void setMultiFileChooser(MultiFileChooser chooser, std::function<bool()> usable) {
  installed() = {std::move(chooser), std::move(usable)};
}

std::optional<std::vector<std::string>> chooseFiles(const ui::FileRequest& r) {
  const Installed& i = installed();
  if (i.chooser && i.usable && i.usable()) return i.chooser(r);
  auto answer = ui::port().file(r);
  if (!answer) return std::nullopt;
  std::vector<std::string> paths;
  size_t start = 0;
  for (;;) {
    const size_t nl = answer->find('\n', start);
    std::string p = answer->substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!p.empty()) paths.push_back(p);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // An answer of only line breaks, such as "\n\n", yields no path and counts as cancelled.
  if (paths.empty()) return std::nullopt;
  return paths;
}

}  // namespace document
