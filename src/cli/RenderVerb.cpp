// norv-cli render FILE.FDR OUT.png [--width W --height H]: the whole sheet, zoomed to fit.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "cad/BinaryIO.h"
#include "cad/CadControl.h"
#include "cad/render/Renderer.h"
#include "cli/Verb.h"

namespace {

// Only whole numbers from 16 to 16384 are accepted, so "800px" and "" fail.
bool parseSize(const std::string& s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || !end || *end || v < 16 || v > 16384) return false;
  out = int(v);
  return true;
}

int runRender(const std::vector<std::string>& args) {
  std::string in, out;
  // The same size is used for the fitted view and for the image when no option changes it.
  int w = 1600, h = 1131;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--width" || a == "--height") {
      if (i + 1 >= args.size()) return cli::fail(a + " needs a value");
      // The option's name picks which of w and h the value goes into.
      if (!parseSize(args[++i], a == "--width" ? w : h)) return cli::fail(a + " must be a whole number from 16 to 16384");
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
  if (in.empty() || out.empty()) return cli::fail("usage: render FILE.FDR OUT.png [--width W --height H]");
  cad::CadControl ctl;
  if (!ctl.doc().LoadFile(in)) return cli::fail("cannot read " + in + ": " + ctl.doc().lastError());
  // The viewport matches the image before ZoomFit, so the whole sheet fills exactly the pixels
  // that get painted.
  ctl.setViewportSize(w, h);
  ctl.ZoomFit();
  // The image has no alpha channel, so the PNG comes out opaque.
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  cad::Renderer r;
  cad::RenderOptions o;
  o.feedback = false;
  o.smoothImages = true;
  r.paint(p, ctl, img.size(), o);
  // Painting must be finished before the image is encoded; a failed end stops here before anything
  // is written.
  if (!p.end()) return cli::fail("cannot render " + in);
  // Encoded in memory, then written beside the target, flushed and renamed over it: any failed
  // write or flush is reported and the earlier file stays.
  QByteArray png;
  QBuffer buffer(&png);
  std::string error;
  // The PNG goes into a memory buffer, so encoding fails before the target file is touched.
  if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "PNG")) return cli::fail("cannot encode " + out);
  if (!cad::atomicWriteFile(out, png.toStdString(), error)) return cli::fail(error);
  return 0;
}

cli::RegisterVerb reg({"render", "FILE.FDR OUT.png [--width W --height H]",
                       "the whole drawing, zoomed to fit, as a PNG image", runRender});

}  // namespace
