// norv-cli convert IN OUT: a CAD drawing (.dxf, .jww, .jwc, .sfc, .p21) or a drawing file (.fdr) to
// the format chosen by OUT's extension (.dxf, .jwc, .sfc, .fdr).
#include <iostream>

#include "cad/Document.h"
#include "cad/FileExtension.h"
#include "cad/formats/CadFiles.h"
#include "cli/Verb.h"

namespace {

int runConvert(const std::vector<std::string>& args) {
  if (args.size() != 2) return cli::fail("usage: convert IN OUT");
  const std::string& in = args[0];
  const std::string& out = args[1];
  const std::string oe = cad::fileExtension(out);
  if (oe != ".dxf" && oe != ".jwc" && oe != ".sfc" && oe != ".fdr")
    return cli::fail("cannot write " + out + ": the output must end in .dxf, .jwc, .sfc or .fdr");
  cad::Document doc;
  cad::formats::CadFiles files(doc);
  if (cad::hasExtension(in, {".fdr"})) {
    if (!doc.LoadFile(in)) return cli::fail("cannot read " + in + ": " + doc.lastError());
  } else if (!files.LoadCadFile(in)) {
    return cli::fail(files.lastError());
  }
  for (const auto& w : files.warnings()) std::cerr << "norv-cli: warning: " << w << "\n";
  if (oe == ".fdr") {
    if (!doc.SaveFile(out)) return cli::fail("cannot write " + out + ": " + doc.lastError());
    return 0;
  }
  if (!files.SaveCadFile(out)) return cli::fail(files.lastError());
  for (const auto& w : files.warnings()) std::cerr << "norv-cli: warning: " << w << "\n";
  return 0;
}

cli::RegisterVerb reg({"convert", "IN OUT",
                       "a CAD drawing (.dxf .jww .jwc .sfc .p21) or .fdr to the format of OUT's extension "
                       "(.dxf .jwc .sfc .fdr)",
                       runConvert});

}  // namespace
