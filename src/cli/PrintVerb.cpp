// norv-cli print FILE.FDR OUT.pdf [--scale N --origin X,Y | --fit] [--paper A3|A4|...] [--landscape]
// [--mono] [--no-underlay]: the page that the print command sends to a printer, as a PDF file.
#include <cstdlib>

#include "cad/CadControl.h"
#include "cli/RegionJson.h"
#include "cli/Verb.h"
#include "output/print/PrintOut.h"

namespace {

// Reads the options, loads the drawing into a view fitted to the whole sheet, and prints it
// through a PDF device.
int runPrint(const std::vector<std::string>& args) {
  namespace pr = output::print;
  std::string in, out, paper = "A4";
  pr::PrintMode mode;
  // mode 1 is the setting unless --mono sets 0.
  mode.mode = 1;
  mode.scaleMode = false;
  bool landscape = false, scaleGiven = false, originGiven = false, fit = false;
  double ox = 0, oy = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--scale") {
      if (!next(v) || !cli::parseNumber(v, mode.scale) || mode.scale <= 0 || mode.scale > 1e6)
        return cli::fail("--scale needs a positive number");
      scaleGiven = true;
    } else if (a == "--origin") {
      const auto comma = next(v) ? v.find(',') : std::string::npos;
      if (comma == std::string::npos || !cli::parseNumber(v.substr(0, comma), ox) || !cli::parseNumber(v.substr(comma + 1), oy))
        return cli::fail("--origin needs X,Y");
      originGiven = true;
    } else if (a == "--fit") {
      // --fit is only checked for conflicts. Fitting happens anyway whenever scaleMode stays
      // false.
      fit = true;
    } else if (a == "--paper") {
      if (!next(paper)) return cli::fail("--paper needs a size such as A4");
    } else if (a == "--landscape") {
      landscape = true;
    } else if (a == "--mono") {
      mode.mode = 0;
    } else if (a == "--no-underlay") {
      // Without this option, mode.underlay keeps the default that PrintMode gives it.
      mode.underlay = false;
    } else if (!a.empty() && a[0] == '-') {
      return cli::fail("unknown option " + a);
    } else if (in.empty()) {
      in = a;
    } else if (out.empty()) {
      out = a;
    } else {
      return cli::fail("too many arguments");
    }
  }
  if (in.empty() || out.empty())
    return cli::fail("usage: print FILE.FDR OUT.pdf [--scale N --origin X,Y | --fit] [--paper A4] [--landscape] "
                     "[--mono] [--no-underlay]");
  // The options may come in any order, so they are compared only once every argument has been
  // read.
  if (fit && (scaleGiven || originGiven)) return cli::fail("--fit cannot be combined with --scale or --origin");
  if (originGiven && !scaleGiven) return cli::fail("--origin needs --scale");
  // Only an explicit --scale switches off fitting to the paper.
  mode.scaleMode = scaleGiven;
  cad::CadControl ctl;
  if (!ctl.doc().LoadFile(in)) return cli::fail("cannot read " + in + ": " + ctl.doc().lastError());
  // "表示領域" of a view that shows the whole drawing.
  ctl.setViewportSize(1600, 1131);
  ctl.ZoomFit();
  std::string error;
  auto dev = pr::pdfDevice(out, paper, landscape, error);
  // When pdfDevice returns nothing, its own error text is reported and printOn is never called.
  if (!dev || !pr::printOn(*dev, ctl, mode, ox, oy, error)) return cli::fail(error);
  return 0;
}

cli::RegisterVerb reg({"print", "FILE.FDR OUT.pdf [--scale N --origin X,Y | --fit] [--paper A4] [--landscape] [--mono] "
                                "[--no-underlay]",
                       "the printed page as a PDF file (fitted to the paper unless a scale is given)", runPrint});

}  // namespace
