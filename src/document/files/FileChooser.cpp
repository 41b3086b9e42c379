#include "document/files/FileChooser.h"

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

}  // namespace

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
  if (paths.empty()) return std::nullopt;
  return paths;
}

}  // namespace document
