// norv-cli takeoff FILE.FDR [--out PATH]: writes the takeoff data file of a saved drawing, by
// default "TAVData" + drawing name + ".dat" beside the drawing.
#include <iostream>

#include "cad/CadControl.h"
#include "cli/Verb.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "document/settings/MasterFile.h"
#include "finish/TakeoffFile.h"

namespace {

int runTakeoff(const std::vector<std::string>& args) {
  std::string path, out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--out") {
      if (i + 1 >= args.size()) return cli::fail("--out needs a path");
      out = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return cli::fail("unknown option " + a);
    } else if (path.empty()) {
      path = a;
    } else {
      return cli::fail("one drawing only");
    }
  }
  if (path.empty()) return cli::fail("usage: takeoff FILE.FDR [--out PATH]");

  cad::CadControl view;
  if (!view.doc().LoadFile(path)) return cli::fail(path + ": " + view.doc().lastError());

  const std::string folder = document::folderOf(path);
  if (out.empty()) {
    const std::string file = document::fileNameOf(path);
    const std::string name = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
    const std::string target = finish::takeoffFileName(name);
    if (target.empty()) return cli::fail(path + ": the drawing name cannot be part of a file name");
    out = (folder.empty() ? std::string("./") : folder) + target;
  }

  // The item lines take their value kinds from the master file of the drawing's folder; a folder
  // without one gets a copy of the system folder's, as opening the drawing gives it.
  std::string error;
  if (!document::prepareFolders(&error)) cli::warn(error);
  if (!document::IO_ReadMasterFile(folder.empty() ? "./" : folder, &error)) cli::warn(error);
  std::vector<std::string> unlisted;
  if (!finish::writeTakeoffData(view, document::masterLines(), out, error, &unlisted))
    return cli::fail(out + ": " + error);
  if (!unlisted.empty()) cli::warn(finish::unlistedItemsMessage(unlisted));
  std::cout << out << "\n";
  return 0;
}

cli::RegisterVerb reg({"takeoff", "FILE.FDR [--out PATH]",
                       "writes the takeoff data file (rooms and their takeoff items) of a drawing", runTakeoff});

}  // namespace
