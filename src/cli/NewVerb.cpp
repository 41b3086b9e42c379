// norv-cli new OUT.FDR [--underlay FILE [--page N]]: a new drawing, empty or with an underlay.
#include <filesystem>
#include <iostream>

#include "cli/Verb.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/DocumentRecords.h"
#include "document/settings/SystemIni.h"
#include "document/settings/Folders.h"
#include "document/underlay/Import.h"
#include "document/underlay/PageSource.h"
#include "engine/cmd/ViewWindowModel.h"
#include "cad/TextCodec.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/ScriptedUi.h"

namespace {

// Checks every argument before it touches any folder or file. Then it routes messages, imports the
// underlay if there is one, stamps the drawing name into the header and saves. It returns 0 on
// success and 1 through cli::fail on any failure.
int runNew(const std::vector<std::string>& args) {
  std::string out, underlay;
  // -1 means --page was not given. Otherwise the page is kept zero-based, so "--page 3" becomes 2.
  int page = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--underlay" && i + 1 < args.size()) {
      underlay = args[++i];
    } else if (args[i] == "--page" && i + 1 < args.size()) {
      char* end = nullptr;
      long p = std::strtol(args[++i].c_str(), &end, 10);
      // strtol must use up the whole text, so "3x" and an empty value are rejected, and the value
      // must lie from 1 to 100000.
      if (!end || *end || p < 1 || p > 100000) return cli::fail("--page needs a page number from 1");
      page = int(p) - 1;
    } else if (!args[i].empty() && args[i][0] == '-') {
      return cli::fail("unknown option " + args[i]);
    } else if (out.empty()) {
      out = args[i];
    } else {
      return cli::fail("one output file only");
    }
  }
  if (out.empty()) return cli::fail("usage: new OUT.FDR [--underlay FILE [--page N]]");
  if (!underlay.empty() && !std::filesystem::is_regular_file(underlay)) return cli::fail(underlay + ": no such file");
  // --page only means something with an underlay, so it is rejected on its own instead of being
  // ignored.
  if (underlay.empty() && page >= 0) return cli::fail("--page needs --underlay");
  // The drawing name is kept in a field of the drawing header: it must fit it whole.
  std::string name = std::filesystem::path(out).stem().string();
  // A negative length means the name cannot be encoded as Shift_JIS.
  int nameBytes = cad::sjisLength(name);
  // One byte of the field is held back, so a field of N bytes takes names of at most N-1 bytes.
  if (nameBytes < 0 || nameBytes + 1 > engine::ua::kFileNameBytes)
    return cli::fail(out + ": the drawing name must be Shift_JIS text of at most " +
                     std::to_string(engine::ua::kFileNameBytes - 1) + " bytes");
  std::string err;
  // Folders are prepared before the settings are read and the underlay is imported below.
  if (!document::prepareFolders(&err)) return cli::fail(err);

  // Messages are printed; the only questions are OK-only messages, answered as read.
  ui::ScriptedUi port;
  port.onMessage = [](const ui::MessageRequest& r) { std::cerr << "message: " << r.text << "\n"; };
  // A message with any other buttons gets no automatic answer.
  port.autoAnswer = [](const ui::MessageRequest& r) -> std::optional<ui::Answer> {
    if (r.buttons == ui::Buttons::Ok) return ui::Answer::Ok;
    return std::nullopt;
  };
  // The scope is declared after `port`, so it is destroyed before `port` on every return path.
  ui::PortScope scope(port);
  // This listener is removed by the destructor, so the early cli::fail returns below also
  // unregister it.
  struct DiagToStderr {
    int id = diag::addListener([](const std::string& t) { std::cerr << "diag: " << t << "\n"; });
    ~DiagToStderr() { diag::removeListener(id); }
  } diagOut;

  int pages = 0;
  if (!underlay.empty()) {
    // The kind is checked first, so an unknown file type gets the list of accepted endings rather
    // than a read error.
    if (document::underlayKind(underlay) == document::UnderlayKind::Unknown)
      return cli::fail(underlay + ": not a kind of underlay (the name must end in .bmp, .tif, .tiff, .jpg, "
                                  ".jpeg, .pdf, .dxf, .jww, .jwc, .sfc or .p21)");
    pages = document::underlayPageCount(underlay);
    if (pages <= 0) return cli::fail(underlay + ": this file cannot be read");
    // A single-page file needs no --page, but a multi-page file requires one.
    if (page < 0 && pages > 1)
      return cli::fail(underlay + " has " + std::to_string(pages) + " pages; choose one with --page N");
    // page is zero-based: with 3 pages, "--page 4" gives page 3, which is ≥ 3, and the message
    // prints 4.
    if (page >= pages)
      return cli::fail(underlay + " has " + std::to_string(pages) + " pages; there is no page " +
                       std::to_string(page + 1));
  }

  cmd::ViewWindowModel form;
  // The check runs before IO_InitFileLoad. When the file is missing, the built-in defaults are
  // written into the document after that load.
  const bool haveIni = document::fileExists(document::programFolder(), document::kSystemIni);
  if (!haveIni) {
    std::cerr << "norv-cli: " << document::kSystemIni << " not found in " << document::programFolder()
              << "; the built-in defaults are used\n";
  }
  document::IO_InitFileLoad(form);
  cad::Document& doc = form.CBView.doc();
  if (!haveIni) document::readIniDefaultsInto(doc);
  if (!underlay.empty()) {
    bool ok = false;
    try {
      // The page is passed only for multi-page files; a single-page file gets -1 even when "--page
      // 1" was given.
      ok = document::IO_ImportFile(form, std::filesystem::absolute(underlay).string(), pages > 1 ? page : -1);
    } catch (const std::exception& e) {
      return cli::fail(e.what());
    }
    if (!ok) return cli::fail("the underlay " + underlay + " could not be placed");
  }
  // The name is set after the import, just before saving, so it is the value that gets written.
  document::setHeaderText(doc, engine::ua::FDR_SYSTEM_FILENAME, name);
  if (!doc.SaveFile(out)) return cli::fail("cannot save " + out + ": " + doc.lastError());
  return 0;
}

cli::RegisterVerb reg({"new", "OUT.FDR [--underlay FILE [--page N]]",
                       "a new drawing: empty, or with the underlay (page N, from 1, of a multi-page file)", runNew});

}  // namespace
